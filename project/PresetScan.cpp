#include "project/PresetScan.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>

namespace tarvo::PresetScan
{
namespace
{
constexpr auto npos = std::string_view::npos;

// What the parser takes for a name character (letters and digits beyond ASCII included).
bool nameChar (unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':'
           || c == '.' || c >= 0x80;
}

// The parser's blanks in ASCII: space, tab, line feed, vertical tab, form feed, return.
bool space (char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Tag names compare as the parser's element lookups do: ASCII letters in any case.
bool sameName (std::string_view a, const char* b)
{
    const auto n = std::strlen (b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower ((unsigned char) a[i]) != b[i])
            return false;
    return true;
}

// A quoted attribute value (its quotes included) as text; entities go through the parser.
juce::String decoded (std::string_view quoted)
{
    const auto inner = quoted.substr (1, quoted.size() - 2);
    if (inner.find ('&') == npos)
        return juce::String::fromUTF8 (inner.data(), (int) inner.size());
    const auto element = juce::parseXML ("<a v=" + juce::String::fromUTF8 (quoted.data(), (int) quoted.size()) + "/>");
    return element != nullptr ? element->getStringAttribute ("v") : juce::String();
}

// One piece of markup.
struct Token
{
    enum class Kind { text, start, empty, end, instruction, other, incomplete };
    Kind kind = Kind::incomplete;
    size_t begin = 0, end = 0;
    std::string_view name; // start and empty tags
    std::string_view tag;  // start and empty tags: the bytes between the name and '>'
};

class Tokens
{
public:
    explicit Tokens (std::string_view text) : s (text) {}

    Token at (size_t pos) const
    {
        Token t;
        t.begin = pos;
        if (s[pos] != '<')
            return finish (t, Token::Kind::text, std::min (s.find ('<', pos), s.size()));
        switch (pos + 1 < s.size() ? s[pos + 1] : 0) // most tokens are tags: one look decides
        {
            case '!':
                if (startsWith (pos, "<!--"))
                    return finish (t, Token::Kind::other, past (pos + 4, "-->"));
                if (startsWith (pos, "<![CDATA["))
                    return finish (t, Token::Kind::other, past (pos + 9, "]]>"));
                return finish (t, Token::Kind::other, past (pos + 1, ">"));
            case '?':
                return finish (t, Token::Kind::instruction, past (pos + 2, "?>"));
            case '/':
                return finish (t, Token::Kind::end, past (pos + 1, ">"));
            default:
                return startTag (t);
        }
    }

private:
    bool startsWith (size_t pos, std::string_view prefix) const { return s.compare (pos, prefix.size(), prefix) == 0; }

    size_t past (size_t from, std::string_view end) const
    {
        const auto found = s.find (end, std::min (from, s.size()));
        return found == npos ? npos : found + end.size();
    }

    static Token finish (Token t, Token::Kind kind, size_t end)
    {
        t.kind = end == npos ? Token::Kind::incomplete : kind;
        t.end = end;
        return t;
    }

    // A start tag: its name (after any blanks), then to the '>' that no quote holds.
    Token startTag (Token t) const
    {
        size_t p = t.begin + 1;
        while (p < s.size() && space (s[p]))
            ++p;
        const size_t nameBegin = p;
        while (p < s.size() && nameChar ((unsigned char) s[p]))
            ++p;
        t.name = s.substr (nameBegin, p - nameBegin);
        const size_t tagBegin = p;
        p = tagEnd (s, p);
        if (p >= s.size())
            return finish (t, Token::Kind::incomplete, npos);
        t.tag = s.substr (tagBegin, p - tagBegin);
        return finish (t, p > tagBegin && s[p - 1] == '/' ? Token::Kind::empty : Token::Kind::start, p + 1);
    }

    std::string_view s;
};

// The value of an attribute of a tag, entities decoded, as the parser gives it; none when
// the tag does not carry it.
std::optional<juce::String> attribute (std::string_view tag, std::string_view name)
{
    size_t p = 0;
    for (;;)
    {
        while (p < tag.size() && space (tag[p]))
            ++p;
        const size_t nameBegin = p;
        while (p < tag.size() && nameChar ((unsigned char) tag[p]))
            ++p;
        const auto found = tag.substr (nameBegin, p - nameBegin);
        while (p < tag.size() && space (tag[p]))
            ++p;
        if (found.empty() || p >= tag.size() || tag[p] != '=')
            return std::nullopt;
        ++p;
        while (p < tag.size() && space (tag[p]))
            ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\''))
            return std::nullopt;
        const auto close = tag.find (tag[p], p + 1);
        if (close == npos)
            return std::nullopt;
        if (found == name)
            return decoded (tag.substr (p, close - p + 1));
        p = close + 1;
    }
}

// The walk: the depth of each tag, the root's children, and in the patterns the
// "pat" > "trk" > "st" chain of the tracks that have steps.
class Walk
{
public:
    Walk (std::string_view text, Stop s) : tokens (text), begin (text.data()), size (text.size()), stop (s) {}

    Outline run()
    {
        for (size_t pos = 0; pos < size;)
        {
            const auto t = tokens.at (pos);
            if (t.kind == Token::Kind::incomplete)
            {
                out.cut = true;
                break;
            }
            if (! take (t) || out.rootClosed)
                break;
            pos = t.end;
        }
        return std::move (out);
    }

private:
    // False where the walk ends.
    bool take (const Token& t)
    {
        switch (t.kind)
        {
            case Token::Kind::start:
            case Token::Kind::empty:
                return element (t);
            case Token::Kind::end:
                return close (t);
            case Token::Kind::instruction:
                out.instruction = out.instruction || inPatterns;
                return true;
            case Token::Kind::text:
            case Token::Kind::other:
            case Token::Kind::incomplete:
                break;
        }
        return true;
    }

    bool element (const Token& t)
    {
        if (depth == 0)
            out.rootName = std::string (t.name);
        else if (depth == 1)
            rootChild (t);
        else if (inPatterns)
            patternChild (t);
        out.deepest = std::max (out.deepest, depth + 1);
        if (t.kind == Token::Kind::start)
            ++depth;
        else if (depth == 0)
            out.rootClosed = true;
        else if (depth == 1)
            return closeRootChild (t.end);
        return true;
    }

    // A child of the root: the first mapping and the first patterns are marked, and
    // every samples counted.
    void rootChild (const Token& t)
    {
        if (t.name == "samples" && out.samplesCount++ == 0)
        {
            out.samplesTagBegin = (size_t) (t.tag.data() - begin);
            out.samplesTagEnd = out.samplesTagBegin + t.tag.size();
        }
        inPatterns = ! out.patternsFound && sameName (t.name, "patterns");
        inMapping = ! mappingFound && sameName (t.name, "mapping");
        if (inPatterns)
        {
            out.patternsFound = true;
            out.patternsBegin = t.begin;
        }
        if (inMapping)
        {
            mappingFound = true;
            out.mappingBegin = t.begin;
        }
    }

    // The end of a child of the root; false when the walk stops there.
    bool closeRootChild (size_t end)
    {
        if (inPatterns)
        {
            out.patternsClosed = true;
            out.patternsEnd = end;
        }
        if (inMapping)
        {
            out.mappingClosed = true;
            out.mappingEnd = end;
        }
        inPatterns = inMapping = false;
        return ! (out.mappingClosed && stop == Stop::afterMapping);
    }

    void patternChild (const Token& t)
    {
        if (depth == 2)
            inPat = sameName (t.name, "pat");
        else if (depth == 3)
        {
            inTrack = inPat && sameName (t.name, "trk");
            if (inTrack)
                track = attribute (t.tag, "i").value_or ("-1").getIntValue();
        }
        else if (depth == 4 && inTrack && track >= 0 && track < 32 && sameName (t.name, "st"))
            out.stepTracks |= 1u << track;
    }

    bool close (const Token& t)
    {
        if (depth == 0)
            return true; // a stray end tag before the root
        --depth;
        if (depth == 0)
            out.rootClosed = true;
        return depth != 1 || closeRootChild (t.end);
    }

    Tokens tokens;
    const char* begin;
    size_t size;
    Stop stop;
    Outline out;
    int depth = 0;
    bool mappingFound = false;
    bool inPatterns = false, inMapping = false, inPat = false, inTrack = false;
    int track = -1;
};
} // namespace

std::size_t textLength (const char* bytes, std::size_t size)
{
    const auto* nul = static_cast<const char*> (std::memchr (bytes, 0, size));
    return nul != nullptr ? (size_t) (nul - bytes) : size;
}

std::string_view::size_type tagEnd (std::string_view text, std::string_view::size_type from)
{
    char quote = 0;
    for (auto i = from; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quote != 0)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return i;
    }
    return std::string_view::npos;
}

Outline scan (const char* bytes, std::size_t size, Stop stop)
{
    return Walk (std::string_view (bytes, size), stop).run();
}
} // namespace tarvo::PresetScan
