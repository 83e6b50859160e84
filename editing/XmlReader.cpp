#include "editing/XmlReader.h"

#include "editing/XmlNames.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace tarvo::XmlReader
{
namespace
{
// Entities and CDATA are read; line ends and blanks in values are kept as written, as the
// framework's parser keeps them; declarations, instructions and comments are passed over.
constexpr unsigned kOptions = pugi::parse_cdata | pugi::parse_escapes;

std::size_t textLength (const char* bytes, std::size_t size)
{
    const auto* nul = static_cast<const char*> (std::memchr (bytes, 0, size));
    return nul != nullptr ? (std::size_t) (nul - bytes) : size;
}

// The bytes of a character that starts with this byte; 0 for a byte no character starts with.
int characterBytes (unsigned char lead)
{
    return lead < 0x80 ? 1 : lead < 0xc0 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf8 ? 4 : 0;
}

// Whether any element lies more than `limit` levels below the document, walked by a loop.
bool nestsDeeperThan (const pugi::xml_node& document, int limit)
{
    int depth = 1;
    for (auto n = document.first_child(); n;)
    {
        if (depth > limit && n.type() == pugi::node_element)
            return true;
        if (n.first_child())
        {
            n = n.first_child();
            ++depth;
            continue;
        }
        while (! n.next_sibling())
        {
            n = n.parent();
            if (--depth == 0)
                return false;
        }
        n = n.next_sibling();
    }
    return false;
}

bool isAscii (const char* s)
{
    for (; *s != 0; ++s)
        if ((unsigned char) *s >= 0x80)
            return false;
    return true;
}

// Text beyond ASCII is decoded and encoded again character by character: the framework
// copies a string by the bytes its characters need, so an overlong sequence kept as it
// stands (two bytes for a '{') overruns the copy that a substring or a file name makes.
juce::String text (const char* utf8)
{
    const auto length = std::strlen (utf8);
    if (isAscii (utf8))
        return juce::String::fromUTF8 (utf8, (int) length);
    std::vector<juce::juce_wchar> chars;
    chars.reserve (length + 1);
    for (juce::CharPointer_UTF8 p (utf8); ! p.isEmpty();)
        chars.push_back (p.getAndAdvance());
    chars.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (chars.data()));
}

// Text outside CDATA: "\r\n" and a lone "\r" become "\n".
juce::String withLineFeeds (const juce::String& s)
{
    return s.containsChar ('\r') ? s.replace ("\r\n", "\n").replaceCharacter ('\r', '\n') : s;
}

// A name as the framework pools it: ASCII straight from the bytes, anything else decoded.
juce::Identifier nameOf (const char* utf8) { return isAscii (utf8) ? juce::Identifier (utf8) : juce::Identifier (text (utf8)); }

// The names one element has kept, each found in constant time: open addressing over the
// framework's pooled names (equal names share one text), reused from element to element
// by a new generation rather than cleared.
class KeptNames
{
public:
    void startElement()
    {
        if (++generation == 0) // wrapped: every slot may look current again
        {
            slots.fill ({});
            generation = 1;
        }
    }

    // False when the element has kept this name already; else keeps it.
    bool keep (const juce::Identifier& name)
    {
        const auto* key = name.getCharPointer().getAddress();
        for (auto i = slotOf (key);; i = (i + 1) % kSlots)
        {
            auto& slot = slots[i];
            if (slot.generation != generation)
            {
                slot = { generation, key };
                return true;
            }
            if (slot.key == key)
                return false;
        }
    }

private:
    static constexpr std::size_t kSlots = 2 * (std::size_t) kMaxAttributes; // never more than half full

    static std::size_t slotOf (const char* key)
    {
        return (std::size_t) (((std::uint64_t) (std::uintptr_t) key * 0x9e3779b97f4a7c15ull) >> 32) % kSlots;
    }

    struct Slot
    {
        std::uint32_t generation = 0;
        const char* key = nullptr;
    };
    std::array<Slot, kSlots> slots {};
    std::uint32_t generation = 0;
};

// The element with its first kMaxAttributes attributes, the first of each name.
std::unique_ptr<juce::XmlElement> bareElement (pugi::xml_node node, KeptNames& names)
{
    auto e = std::make_unique<juce::XmlElement> (nameOf (node.name()));
    names.startElement();
    int n = 0;
    for (auto a = node.first_attribute(); a && n < kMaxAttributes; a = a.next_attribute(), ++n)
        if (const auto name = nameOf (a.name()); names.keep (name))
            e->setAttribute (name, text (a.value()));
    return e;
}

struct Building
{
    pugi::xml_node node;
    juce::XmlElement* element;
    int depth;
};
using Pending = std::vector<Building>;

// The children of `b`'s node into its element, last to first (prepending is constant
// time); the elements among them are left in `pending` for their own children. False
// when they would stand deeper than kMaxDepth.
bool buildChildren (const Building& b, pugi::xml_node skip, Pending& pending, KeptNames& names)
{
    auto& e = *b.element;
    std::vector<const char*> run; // adjacent text, last piece first
    const auto endRun = [&] {
        if (run.empty())
            return;
        juce::String joined;
        for (auto it = run.rbegin(); it != run.rend(); ++it)
            joined += text (*it);
        run.clear();
        e.prependChildElement (juce::XmlElement::createTextElement (withLineFeeds (joined)));
    };
    for (auto c = b.node.last_child(); c; c = c.previous_sibling())
    {
        if (c.type() == pugi::node_pcdata)
        {
            run.push_back (c.value());
            continue;
        }
        endRun();
        if (c.type() == pugi::node_cdata)
            e.prependChildElement (juce::XmlElement::createTextElement (text (c.value())));
        else if (c.type() == pugi::node_element && c != skip)
        {
            if (b.depth >= kMaxDepth)
                return false;
            auto* child = bareElement (c, names).release();
            e.prependChildElement (child);
            pending.push_back ({ c, child, b.depth + 1 });
        }
    }
    endRun();
    return true;
}
} // namespace

std::unique_ptr<Parsed> parse (const void* bytes, std::size_t size, int maxDepth, Entities entities, Bytes accepted)
{
    auto parsed = std::make_unique<Parsed>();
    const auto* data = static_cast<const char*> (bytes);
    const auto length = data != nullptr ? textLength (data, size) : 0;
    auto& outcome = parsed->outcome;
    if (length == 0 || (accepted == Bytes::utf8 && ! juce::CharPointer_UTF8::isValidString (data, (int) length)))
    {
        outcome = { Refusal::notText, length == 0 ? "no text" : "not UTF-8 text" };
        return parsed;
    }
    const auto options = entities == Entities::decoded ? kOptions : kOptions & ~pugi::parse_escapes;
    const auto result = parsed->tree.load_buffer (data, length, options, pugi::encoding_utf8);
    if (nestsDeeperThan (parsed->tree, maxDepth))
    {
        parsed->tree.reset();
        outcome = { Refusal::tooDeep, "nested deeper than " + juce::String (maxDepth) + " elements" };
    }
    else if (XmlNames::moreThan (parsed->tree))
    {
        parsed->tree.reset();
        outcome = { Refusal::tooManyNames, "more than " + juce::String ((int) XmlNames::kMaxNames) + " different names" };
    }
    else if (! result)
    {
        outcome = { Refusal::notXml, "not XML: " + juce::String (result.description()).toLowerCase() + " at byte "
                                         + juce::String ((juce::int64) result.offset) };
    }
    return parsed;
}

std::unique_ptr<juce::XmlElement> toElement (pugi::xml_node node, pugi::xml_node skip)
{
    if (node.type() != pugi::node_element)
        return nullptr;
    const auto names = std::make_unique<KeptNames>();
    auto top = bareElement (node, *names);
    Pending pending { { node, top.get(), 1 } };
    while (! pending.empty())
    {
        const auto b = pending.back();
        pending.pop_back();
        if (! buildChildren (b, b.node == node ? skip : pugi::xml_node(), pending, *names))
            return nullptr;
    }
    return top;
}

std::size_t validTextLength (const void* bytes, std::size_t size)
{
    const auto* data = static_cast<const char*> (bytes);
    std::size_t i = 0;
    while (i < size && data[i] != 0)
    {
        const auto n = (std::size_t) characterBytes ((unsigned char) data[i]);
        if (n == 0 || n > size - i || ! juce::CharPointer_UTF8::isValidString (data + i, (int) n))
            break;
        i += n;
    }
    return i;
}

std::unique_ptr<juce::XmlElement> parseElement (const void* bytes, std::size_t size, int maxDepth, Outcome* outcome)
{
    const auto parsed = parse (bytes, size, maxDepth);
    if (outcome != nullptr)
        *outcome = parsed->outcome;
    return parsed->ok() ? toElement (parsed->root()) : nullptr;
}

bool hasTag (pugi::xml_node node, const char* tag)
{
    if (node.type() != pugi::node_element)
        return false;
    const auto lower = [] (unsigned char c) { return c >= 'A' && c <= 'Z' ? (unsigned char) (c + 32) : c; };
    const char* name = node.name();
    bool wide = false;
    std::size_t i = 0;
    for (; name[i] != 0 && tag[i] != 0; ++i)
    {
        wide = wide || (unsigned char) name[i] >= 0x80;
        if (lower ((unsigned char) name[i]) != lower ((unsigned char) tag[i]))
            break;
    }
    if (name[i] == 0 && tag[i] == 0)
        return true;
    for (; ! wide && name[i] != 0; ++i)
        wide = (unsigned char) name[i] >= 0x80;
    // Beyond ASCII the framework's comparison folds case by the wide-character tables.
    return wide && text (name).equalsIgnoreCase (tag);
}

pugi::xml_node childByName (pugi::xml_node node, const char* tag)
{
    for (auto c = node.first_child(); c; c = c.next_sibling())
        if (hasTag (c, tag))
            return c;
    return {};
}

const char* attributeValue (pugi::xml_node node, const char* name)
{
    // A name beyond ASCII is compared as toElement writes it: an overlong 'a' is an 'a'.
    const auto isNamed = [name] (const char* own) {
        return isAscii (own) ? std::strcmp (own, name) == 0 : text (own) == juce::String::fromUTF8 (name);
    };
    int n = 0;
    for (auto a = node.first_attribute(); a && n < kMaxAttributes; a = a.next_attribute(), ++n)
        if (isNamed (a.name()))
            return a.value();
    return nullptr;
}
} // namespace tarvo::XmlReader
