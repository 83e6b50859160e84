#include "project/SettingsCheck.h"

#include "editing/XmlReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

namespace tarvo::SettingsCheck
{
namespace
{
// What the framework's settings file holds: VALUE elements under PROPERTIES, each with
// a name and either a "val" attribute or an XML child.
constexpr const char* kFileTag = "PROPERTIES";
constexpr const char* kValueTag = "VALUE";
const juce::Identifier kName ("name");
const juce::Identifier kValue ("val");
// The value the framework decodes as base64 before the processor reads it.
constexpr const char* kStateName = "filterState";
// The framework's own base64 digits, in order; its size is a decimal int.
constexpr const char* kBase64Digits = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
constexpr int kMostSizeDigits = 10;
// Where the framework's parser meets one, it reads other files and expands entities
// into entities without end.
constexpr std::string_view kDocumentType = "<!DOCTYPE";
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf", kDeclaration = "<?xml", kInstruction = "<?";

Result unreadable (const juce::String& why) { return { Verdict::unreadable, why, {}, {} }; }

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

// Whether an entity both parsers read alike starts here (after its '&'): the five named
// ones as written, a decimal or "x" hexadecimal character number.
bool entityAt (std::string_view rest)
{
    for (const std::string_view named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        if (rest.substr (0, named.size()) == named)
            return true;
    if (rest.substr (0, 1) != "#")
        return false;
    rest.remove_prefix (1);
    const bool hex = rest.substr (0, 1) == "x";
    rest.remove_prefix (hex ? 1 : 0);
    const auto digits = rest.find_first_not_of (hex ? "0123456789abcdefABCDEF" : "0123456789");
    return digits != std::string_view::npos && digits >= 1 && digits <= (hex ? 6u : 7u) && rest[digits] == ';';
}

// The framework's parser reads any other '&' up to the next ';' anywhere further on,
// markup and all ("&LT;" as '<'), where the project's reader keeps it as text.
bool hasLooseAmpersand (std::string_view text)
{
    for (auto at = text.find ('&'); at != std::string_view::npos; at = text.find ('&', at + 1))
        if (! entityAt (text.substr (at + 1)))
            return true;
    return false;
}

// What the framework's parser cannot read safely, or reads otherwise than the project's reader.
bool trapsTheFramework (std::string_view text)
{
    return hasDocumentType (text) || hasInstructionInside (text) || hasLooseAmpersand (text);
}

// The next node after `n` in document order, walked by a loop.
pugi::xml_node following (pugi::xml_node n)
{
    if (n.first_child())
        return n.first_child();
    while (n && ! n.next_sibling())
        n = n.parent();
    return n ? n.next_sibling() : n;
}

// The framework reads every attribute; the project's reader keeps the first 256.
bool hasCrowdedElement (const pugi::xml_document& tree)
{
    for (auto n = tree.first_child(); n; n = following (n))
    {
        int count = 0;
        for (auto a = n.first_attribute(); a && count <= XmlReader::kMaxAttributes; a = a.next_attribute())
            ++count;
        if (count > XmlReader::kMaxAttributes)
            return true;
    }
    return false;
}

// A value as the framework's loader takes it from its element.
juce::String valueOf (const juce::XmlElement& e)
{
    if (const auto* child = e.getFirstChildElement())
        return child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return e.getStringAttribute (kValue);
}

// Written on one line, an element that follows text is written as if lines were kept,
// and the framework writes its missing line end: a null text (it crashes).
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

// The framework parses a text as XML only where it starts with '<' after blanks.
bool xmlIsSound (const juce::String& value)
{
    if (! value.trimStart().startsWithChar ('<'))
        return true;
    const auto* utf8 = value.toRawUTF8();
    const auto size = std::strlen (utf8);
    return ! trapsTheFramework ({ utf8, size }) && XmlReader::parse (utf8, size)->ok();
}

// The framework sizes its block by the number before the dot, whatever the text holds.
bool stateIsSound (const juce::String& text)
{
    if (text.isEmpty())
        return true; // nothing decoded
    const int dot = text.indexOfChar ('.');
    if (dot < 1 || dot > kMostSizeDigits)
        return false;
    const auto size = text.substring (0, dot), digits = text.substring (dot + 1);
    if (! size.containsOnly ("0123456789") || ! digits.containsOnly (kBase64Digits))
        return false;
    const auto claimed = size.getLargeIntValue();
    return claimed <= INT_MAX && (claimed * 8 + 5) / 6 == digits.length();
}
// The names of the values the framework cannot read safely: it writes each value's element
// as text, keeps the last value of a name, then reads them.
juce::StringArray damagedNames (const juce::XmlElement& root)
{
    juce::StringArray damaged;
    juce::StringPairArray values (false);
    for (const auto* e : root.getChildWithTagNameIterator (kValueTag))
    {
        const auto name = e->getStringAttribute (kName);
        if (name.isEmpty())
            continue; // passed over
        if (const auto* child = e->getFirstChildElement(); child != nullptr && hasElementAfterText (*child))
            damaged.addIfNotAlreadyThere (name);
        else
            values.set (name, valueOf (*e));
    }
    for (int i = 0; i < values.size(); ++i)
        if (! valueIsSound (values.getAllKeys()[i], values.getAllValues()[i]))
            damaged.addIfNotAlreadyThere (values.getAllKeys()[i]);
    return damaged;
}
} // namespace

bool valueIsSound (const juce::String& name, const juce::String& value)
{
    return xmlIsSound (value) && (name != kStateName || stateIsSound (value));
}

Result check (const void* bytes, std::size_t size)
{
    if (size > kMaxBytes)
        return unreadable ("larger than " + juce::String ((int) (kMaxBytes >> 20)) + " MB");
    const auto parsed = XmlReader::parse (bytes, size);
    if (! parsed->ok())
        return unreadable (parsed->outcome.text);
    if (trapsTheFramework ({ static_cast<const char*> (bytes), size }))
        return unreadable ("a document type, an instruction inside or a loose '&'");
    if (hasCrowdedElement (parsed->tree))
        return unreadable ("an element with more than " + juce::String (XmlReader::kMaxAttributes) + " attributes");
    const auto root = XmlReader::toElement (parsed->root());
    if (root == nullptr || ! root->hasTagName (kFileTag))
        return unreadable ("not a settings file");
    if (root->getNumChildElements() > kMaxValues) // kept in a list searched by name: the square of their number
        return unreadable ("more than " + juce::String (kMaxValues) + " values");

    Result result { Verdict::sound, {}, damagedNames (*root), {} };
    if (result.dropped.isEmpty())
        return result;

    juce::Array<juce::XmlElement*> damaged;
    for (auto* e : root->getChildWithTagNameIterator (kValueTag))
        if (result.dropped.contains (e->getStringAttribute (kName)))
            damaged.add (e);
    for (auto* e : damaged)
        root->removeChildElement (e, true);
    result.verdict = Verdict::cleaned;
    result.cleanText = root->toString();
    return result;
}
} // namespace tarvo::SettingsCheck
