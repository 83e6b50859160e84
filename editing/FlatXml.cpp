/*
 * Parses a small subset of XML from a UTF-8 string into a tree of juce::XmlElement. Reader's
 * methods share one position in the string: element reads a tag and its attributes, then content
 * collects the children by calling element one level deeper. A failure inside any element passes
 * up and makes the whole result null, so no partial tree comes back. Text between tags is dropped,
 * and reading stops at the end of the root element.
 */
#include "editing/FlatXml.h"

#include <cstring>
#include <vector>

namespace tarvo
{
namespace
{
// The root is depth 0, so five levels are accepted; a sixth fails the whole parse.
constexpr int kMaxDepth = 4;

struct Entity
{
    const char* name;
    juce::juce_wchar c;
};
// The ampersand is missing because value has already stepped past it. The semicolon is part of the
// name, so "lt" without it does not match.
constexpr Entity kEntities[] = { { "lt;", '<' }, { "gt;", '>' }, { "amp;", '&' }, { "quot;", '"' }, { "apos;", '\'' } };

class Reader
{
public:
    explicit Reader (const std::string& t) : s (t) {}

    std::unique_ptr<juce::XmlElement> document()
    {
        skipMisc();
        return element (0);
    }

private:
    // Needs i to be at most s.size(), as compare throws beyond that; at the very end it simply
    // answers false.
    bool at (const char* text) const { return s.compare (i, std::strlen (text), text) == 0; }
    bool more() const { return i < s.size(); }
    void skipSpace()
    {
        while (more() && juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) (unsigned char) s[i]))
            ++i;
    }
    // When the end text is not found, the position goes to the end of the input.
    bool skipPast (const char* end)
    {
        const auto found = s.find (end, i);
        i = found == std::string::npos ? s.size() : found + std::strlen (end);
        return found != std::string::npos;
    }
    // Declarations, processing instructions and comments before the root.
    void skipMisc()
    {
        // Comments are told apart so that a '>' inside one does not end it early.
        for (skipSpace(); more() && (at ("<?") || at ("<!")); skipSpace())
            skipPast (at ("<!--") ? "-->" : ">");
    }
    // Bytes from 0x80 up count as name characters, which keeps multi-byte UTF-8 letters whole.
    static bool isNameChar (char c) { return juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) (unsigned char) c) || c == '_' || c == ':' || c == '.' || c == '-' || (unsigned char) c >= 0x80; }
    juce::String name()
    {
        const auto start = i;
        while (more() && isNameChar (s[i]))
            ++i;
        return juce::String::fromUTF8 (s.data() + start, (int) (i - start));
    }

    // Starts just after the '&'. When it returns false the position has not moved, so value can go
    // on from there.
    bool entity (juce::String& out)
    {
        for (const auto& e : kEntities)
            if (at (e.name))
            {
                out += juce::String::charToString (e.c);
                i += std::strlen (e.name);
                return true;
            }
        if (! at ("#"))
            return false;
        const bool hex = at ("#x");
        const auto end = s.find (';', i);
        // Keeps the search for ';' from taking in distant text; "#x10FFFF;" has 8 characters
        // before it and passes.
        if (end == std::string::npos || end - i > 10)
            return false;
        // For "#x41;" two characters are skipped, leaving "41", which is 65 in hex and gives 'A';
        // "#65;" skips one and gives the same.
        const auto digits = juce::String (s.data() + i + (hex ? 2 : 1), end - i - (hex ? 2 : 1));
        const auto code = hex ? digits.getHexValue64() : digits.getLargeIntValue();
        // Zero, surrogates and codes above 0x10ffff are not characters and become '?'.
        out += code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff) ? juce::String::charToString ((juce::juce_wchar) code) : juce::String ("?");
        i = end + 1;
        return true;
    }

    // Starts on the opening quote, and only the same quote character closes the value. A '<' or
    // the end of the input before that is a failure.
    bool value (juce::String& out)
    {
        const char quote = s[i++];
        for (auto start = i; more(); start = i)
        {
            while (more() && s[i] != quote && s[i] != '&' && s[i] != '<')
                ++i;
            out += juce::String::fromUTF8 (s.data() + start, (int) (i - start));
            if (! more() || s[i] == '<')
                return false;
            // Steps past the quote or the '&', whichever stopped the run.
            if (s[i++] == quote)
                return true;
            // An unknown entity is kept as written: "a&b" stays "a&b", because the rest is read as
            // plain text.
            if (! entity (out))
                out += "&";
        }
        return false;
    }

    // The attributes of an open tag; true with `closed` set for "/>".
    bool attributes (juce::XmlElement& e, bool& closed)
    {
        for (;;)
        {
            skipSpace();
            if (at ("/>") || at (">"))
            {
                closed = at ("/>");
                i += closed ? 2 : 1;
                return true;
            }
            const auto attribute = name();
            skipSpace();
            // Also ends the loop at the end of the input, where name returns an empty string.
            if (attribute.isEmpty() || ! at ("="))
                return false;
            ++i;
            skipSpace();
            juce::String text;
            if (! more() || (s[i] != '"' && s[i] != '\'') || ! value (text))
                return false;
            e.setAttribute (attribute, text);
        }
    }

    std::unique_ptr<juce::XmlElement> element (int depth)
    {
        if (depth > kMaxDepth || ! at ("<"))
            return nullptr;
        ++i;
        const auto tag = name();
        if (tag.isEmpty())
            return nullptr;
        auto e = std::make_unique<juce::XmlElement> (tag);
        bool closed = false;
        if (! attributes (*e, closed))
            return nullptr;
        // A self-closing tag has no content to read.
        return closed || content (*e, tag, depth) ? std::move (e) : nullptr;
    }

    // Children up to the closing tag; text between them is skipped. The framework appends
    // a child by walking the whole list, so they are prepended in reverse at the end.
    bool content (juce::XmlElement& e, const juce::String& tag, int depth)
    {
        std::vector<std::unique_ptr<juce::XmlElement>> children;
        if (! readChildren (children, tag, depth))
            return false;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            e.prependChildElement (it->release());
        return true;
    }

    bool readChildren (std::vector<std::unique_ptr<juce::XmlElement>>& children, const juce::String& tag, int depth)
    {
        while (skipPast ("<"))
        {
            // Steps back onto the '<', which the checks below and element expect to find.
            --i;
            if (at ("<!--"))
            {
                if (! skipPast ("-->"))
                    return false;
                continue;
            }
            if (at ("</"))
            {
                i += 2;
                // A closing tag must match the element being read, so crossed tags fail the parse.
                const bool same = name() == tag;
                skipSpace();
                if (! same || ! at (">"))
                    return false;
                ++i;
                return true;
            }
            auto child = element (depth + 1);
            if (child == nullptr)
                return false;
            children.push_back (std::move (child));
        }
        // The input ended before the closing tag.
        return false;
    }

    // A reference, so the string must outlive the Reader.
    const std::string& s;
    size_t i = 0;
};
} // namespace

std::unique_ptr<juce::XmlElement> parseFlatXml (const std::string& utf8)
{
    return Reader (utf8).document();
}
} // namespace tarvo
