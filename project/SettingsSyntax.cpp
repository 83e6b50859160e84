#include "project/SettingsSyntax.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tarvo::SettingsSyntax
{
namespace
{
constexpr std::string_view kDocumentType = "<!DOCTYPE";
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf", kDeclaration = "<?xml", kInstruction = "<?";

// The entities both parsers read alike, after the '&', and what each stands for.
struct Named
{
    std::string_view written;
    char character;
};
constexpr Named kNamed[] { { "amp;", '&' }, { "lt;", '<' }, { "gt;", '>' }, { "quot;", '"' }, { "apos;", '\'' } };
constexpr int kMostDecimalDigits = 7, kMostHexDigits = 6;
constexpr juce::juce_wchar kLastCharacter = 0x10ffff, kFirstSurrogate = 0xd800, kLastSurrogate = 0xdfff;

// An entity that starts after an '&': the character and how many bytes it takes after
// the '&'; no bytes when it is none both parsers read alike.
struct Entity
{
    juce::juce_wchar character = 0;
    std::size_t length = 0;
};

Entity numberAt (std::string_view rest)
{
    const bool hex = rest.substr (0, 1) == "x";
    const std::size_t first = hex ? 1 : 0;
    const auto end = rest.find_first_not_of (hex ? "0123456789abcdefABCDEF" : "0123456789", first);
    const auto digits = end == std::string_view::npos ? 0 : end - first;
    if (digits < 1 || digits > (std::size_t) (hex ? kMostHexDigits : kMostDecimalDigits) || rest[end] != ';')
        return {};
    const auto value = std::stoul (std::string (rest.substr (first, digits)), nullptr, hex ? 16 : 10);
    return { (juce::juce_wchar) value, end + 1 };
}

Entity entityAt (std::string_view rest)
{
    for (const auto& named : kNamed)
        if (rest.substr (0, named.written.size()) == named.written)
            return { (juce::juce_wchar) named.character, named.written.size() };
    if (rest.substr (0, 1) != "#")
        return {};
    auto number = numberAt (rest.substr (1));
    number.length += number.length > 0 ? 1 : 0;
    return number;
}

bool isControl (juce::juce_wchar c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7f && c <= 0x9f);
}

bool isCharacter (juce::juce_wchar c)
{
    return c != 0 && c <= kLastCharacter && (c < kFirstSurrogate || c > kLastSurrogate);
}

void appendUtf8 (std::string& out, juce::juce_wchar c)
{
    char bytes[8] = {};
    juce::CharPointer_UTF8 p (bytes);
    p.write (c);
    out.append (bytes, (std::size_t) (p.getAddress() - bytes));
}

// The lead bytes of well-formed characters beyond ASCII: their length, the bits the lead
// gives and the least character of that length.
struct Lead
{
    unsigned char first, last;
    std::size_t length;
    unsigned char bits;
    juce::juce_wchar least;
};
constexpr Lead kLeads[] { { 0xc2, 0xdf, 2, 0x1f, 0x80 }, { 0xe0, 0xef, 3, 0x0f, 0x800 }, { 0xf0, 0xf4, 4, 0x07, 0x10000 } };
constexpr const char* kReplacement = "\xef\xbf\xbd"; // U+FFFD

// The length of the well-formed character that starts `bytes`; none when there is none.
std::size_t wellFormedLength (std::string_view bytes)
{
    const auto lead = (unsigned char) bytes[0];
    if (lead < 0x80)
        return 1;
    for (const auto& l : kLeads)
    {
        if (lead < l.first || lead > l.last || bytes.size() < l.length)
            continue;
        auto c = (juce::juce_wchar) (lead & l.bits);
        for (std::size_t i = 1; i < l.length; ++i)
        {
            if (((unsigned char) bytes[i] & 0xc0) != 0x80)
                return 0;
            c = (c << 6) | ((unsigned char) bytes[i] & 0x3f);
        }
        return c >= l.least && isCharacter (c) ? l.length : 0;
    }
    return 0;
}

// Appends the bytes made well-formed; true when a byte was not.
bool appendWellFormed (std::string& out, std::string_view bytes)
{
    bool replaced = false;
    for (std::size_t i = 0; i < bytes.size();)
    {
        const auto ascii = std::find_if (bytes.begin() + (std::ptrdiff_t) i, bytes.end(), [] (char c) { return (unsigned char) c >= 0x80; });
        const auto run = (std::size_t) (ascii - bytes.begin()) - i;
        out.append (bytes.substr (i, run));
        i += run;
        if (i == bytes.size())
            break;
        const auto length = wellFormedLength (bytes.substr (i));
        replaced = replaced || length == 0;
        out.append (length == 0 ? std::string_view (kReplacement) : bytes.substr (i, length));
        i += std::max (length, (std::size_t) 1);
    }
    return replaced;
}

bool hasDocumentType (std::string_view text) { return text.find (kDocumentType) != std::string_view::npos; }

// The framework's parser passes over an instruction where it looks for an element, then
// goes back before it to read text: an instruction that text follows holds it there for
// good. Only the declaration at the start, which it reads first, is left to it.
bool hasInstructionInside (std::string_view text)
{
    if (text.substr (0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix (kByteOrderMark.size());
    text.remove_prefix (std::min (text.size(), text.find_first_not_of (" \t\r\n")));
    if (text.substr (0, kDeclaration.size()) == kDeclaration)
    {
        const auto end = text.find ("?>");
        text.remove_prefix (end == std::string_view::npos ? text.size() : end + 2);
    }
    return text.find (kInstruction) != std::string_view::npos;
}

// The framework's parser reads any other '&' up to the next ';' anywhere further on,
// markup and all ("&LT;" as '<'), where the project's reader keeps it as text.
bool hasLooseAmpersand (std::string_view text)
{
    for (auto at = text.find ('&'); at != std::string_view::npos; at = text.find ('&', at + 1))
        if (entityAt (text.substr (at + 1)).length == 0)
            return true;
    return false;
}
} // namespace

Decoded wellFormed (std::string_view bytes)
{
    std::string out;
    out.reserve (bytes.size());
    const bool replaced = appendWellFormed (out, bytes);
    return { juce::String::fromUTF8 (out.data(), (int) out.size()), replaced };
}

Decoded decode (std::string_view written, Place place)
{
    std::string out;
    out.reserve (written.size());
    bool damaged = false;
    for (std::size_t i = 0; i < written.size();)
    {
        const auto at = std::min (written.find ('&', i), written.size());
        damaged = appendWellFormed (out, written.substr (i, at - i)) || damaged;
        if (at == written.size())
            break;
        const auto entity = entityAt (written.substr (at + 1));
        if (entity.length == 0)
        {
            damaged = true;
            out += '&';
            i = at + 1;
            continue;
        }
        i = at + 1 + entity.length;
        const auto c = entity.character;
        damaged = damaged || ! isCharacter (c) || isControl (c) || (place == Place::text && c == '\r');
        if (isCharacter (c))
            appendUtf8 (out, c);
    }
    auto text = juce::String::fromUTF8 (out.data(), (int) out.size());
    const bool control = hasControl (text);
    return { std::move (text), damaged || control };
}

bool hasControl (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (isControl (p.getAndAdvance()))
            return true;
    return false;
}

bool isPlainName (const char* name)
{
    if (*name == 0)
        return false;
    for (; *name != 0; ++name)
    {
        const auto c = *name;
        if (! ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr ("_-:.", c) != nullptr))
            return false;
    }
    return true;
}

bool trapsTheFramework (std::string_view text)
{
    return hasDocumentType (text) || hasInstructionInside (text) || hasLooseAmpersand (text);
}

bool hasElementAfterText (const juce::XmlElement& top)
{
    std::vector<const juce::XmlElement*> pending { &top };
    while (! pending.empty())
    {
        const auto* e = pending.back();
        pending.pop_back();
        bool afterText = false;
        for (const auto* child : e->getChildIterator())
        {
            if (! child->isTextElement() && afterText)
                return true;
            afterText = afterText || child->isTextElement();
            pending.push_back (child);
        }
    }
    return false;
}
} // namespace tarvo::SettingsSyntax
