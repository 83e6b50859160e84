#include "project/SettingsForms.h"

#include "editing/XmlReader.h"
#include "project/SettingsCheck.h"
#include "project/SettingsSyntax.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace tarvo::SettingsForms
{
namespace
{
using SettingsSyntax::Decoded;

constexpr auto kBinaryMark = (int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P');
constexpr auto kCompressedMark = (int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P');
constexpr std::size_t kMarkBytes = 4;
constexpr int kInflateChunk = 1 << 16;
constexpr const char* kFileTag = "PROPERTIES";
constexpr const char* kValueTag = "VALUE";
constexpr const char* kName = "name";
constexpr const char* kValue = "val";

Reading unreadable (const juce::String& why) { return { false, why, {} }; }

Reading tooManyValues() { return unreadable ("more than " + juce::String (SettingsCheck::kMaxValues) + " values"); }

// The values in the framework's order, a later one of a name in the earlier one's place;
// one whose name is damaged stands apart.
class Entries
{
public:
    void put (Entry e)
    {
        if (e.nameDamaged)
        {
            list.push_back (std::move (e));
            return;
        }
        const auto [at, fresh] = index.emplace (e.name, list.size());
        if (fresh)
            list.push_back (std::move (e));
        else
            list[at->second] = std::move (e);
    }

    Reading reading() { return { true, {}, std::move (list) }; }

private:
    std::vector<Entry> list;
    std::unordered_map<juce::String, std::size_t> index;
};

// A string of the binary form from `at`, up to its NUL or the end of the bytes.
struct Piece
{
    std::string_view bytes;
    bool whole = false; // ended by its NUL
};

Piece nextString (std::string_view body, std::size_t& at)
{
    const auto nul = body.find ('\0', at);
    const auto end = nul == std::string_view::npos ? body.size() : nul;
    const Piece piece { body.substr (at, end - at), nul != std::string_view::npos };
    at = piece.whole ? end + 1 : end;
    return piece;
}

// A name or value of the binary form: damaged when cut short or not well-formed UTF-8.
Decoded textOf (const Piece& p)
{
    auto text = SettingsSyntax::wellFormed (p.bytes);
    text.damaged = text.damaged || ! p.whole;
    return text;
}

// As the framework reads the binary form: as many pairs as the count says while bytes
// are left; a pair without a name passed over.
Reading readPairs (std::string_view body)
{
    std::size_t at = std::min (kMarkBytes, body.size());
    auto count = body.size() >= kMarkBytes ? (juce::int64) (int) juce::ByteOrder::littleEndianInt (body.data()) : 0;
    Entries entries;
    int named = 0;
    while (--count >= 0 && at < body.size())
    {
        const auto name = textOf (nextString (body, at));
        const auto value = textOf (nextString (body, at));
        auto entry = Entry { name.text, value.text, name.damaged || value.damaged, name.damaged };
        if (entry.name.isEmpty())
            continue;
        if (++named > SettingsCheck::kMaxValues)
            return tooManyValues();
        entries.put (std::move (entry));
    }
    return entries.reading();
}

// What the compressed form holds, decompressed no further than the file's bound.
bool inflate (std::string_view compressed, juce::MemoryOutputStream& out)
{
    juce::MemoryInputStream source (compressed.data(), compressed.size(), false);
    juce::GZIPDecompressorInputStream gzip (source);
    juce::HeapBlock<char> buffer (kInflateChunk);
    for (;;)
    {
        const auto got = gzip.read (buffer, kInflateChunk);
        if (got <= 0)
            return true;
        if (out.getDataSize() + (std::size_t) got > SettingsCheck::kMaxBytes)
            return false;
        out.write (buffer, (std::size_t) got);
    }
}

Reading readBinary (std::string_view bytes)
{
    const auto rest = bytes.substr (kMarkBytes);
    if ((int) juce::ByteOrder::littleEndianInt (bytes.data()) == kBinaryMark)
        return readPairs (rest);
    juce::MemoryOutputStream inflated;
    if (! inflate (rest, inflated))
        return unreadable ("compressed beyond " + juce::String ((int) (SettingsCheck::kMaxBytes >> 20)) + " MB");
    return readPairs ({ static_cast<const char*> (inflated.getData()), inflated.getDataSize() });
}

bool isBinary (std::string_view bytes)
{
    if (bytes.size() < kMarkBytes)
        return false;
    const auto mark = (int) juce::ByteOrder::littleEndianInt (bytes.data());
    return mark == kBinaryMark || mark == kCompressedMark;
}

// The framework reads every attribute; the project's reader keeps the first 256.
bool hasCrowdedElement (pugi::xml_document& tree)
{
    struct Count : pugi::xml_tree_walker
    {
        bool crowded = false;
        bool for_each (pugi::xml_node& n) override
        {
            int count = 0;
            for (auto a = n.first_attribute(); a && count <= XmlReader::kMaxAttributes; a = a.next_attribute())
                ++count;
            crowded = count > XmlReader::kMaxAttributes;
            return ! crowded;
        }
    } count;
    tree.traverse (count);
    return count.crowded;
}

// The first attribute of this name, decoded in place.
Decoded decodeAttribute (pugi::xml_node node, const char* name)
{
    for (auto a = node.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp (a.name(), name) == 0)
        {
            auto decoded = SettingsSyntax::decode (a.value());
            a.set_value (decoded.text.toRawUTF8());
            return decoded;
        }
    return {};
}

// The node after `n` in document order, within `top`, walked by a loop.
pugi::xml_node following (pugi::xml_node n, pugi::xml_node top)
{
    if (n.first_child())
        return n.first_child();
    while (n != top && ! n.next_sibling())
        n = n.parent();
    return n == top ? pugi::xml_node() : n.next_sibling();
}

bool decodeText (pugi::xml_node text, std::vector<pugi::xml_node>& blanks)
{
    const auto decoded = SettingsSyntax::decode (text.value(), SettingsSyntax::Place::text);
    text.set_value (decoded.text.toRawUTF8());
    const auto alone = text.previous_sibling().type() != pugi::node_pcdata && text.next_sibling().type() != pugi::node_pcdata;
    if (alone && ! decoded.text.containsNonWhitespaceChars()) // the framework drops blank text
        blanks.push_back (text);
    return decoded.damaged;
}

bool decodeCdata (pugi::xml_node cdata)
{
    const auto text = SettingsSyntax::wellFormed (cdata.value());
    cdata.set_value (text.text.toRawUTF8());
    return text.damaged;
}

bool decodeElement (pugi::xml_node element)
{
    bool damaged = ! SettingsSyntax::isPlainName (element.name());
    for (auto a = element.first_attribute(); a; a = a.next_attribute())
    {
        const auto decoded = SettingsSyntax::decode (a.value());
        a.set_value (decoded.text.toRawUTF8());
        damaged = damaged || decoded.damaged || ! SettingsSyntax::isPlainName (a.name());
    }
    return damaged;
}

// Every attribute and text below `node` decoded in place, as the framework reads them;
// true when the two parsers could read any otherwise, or a name is one the framework's
// parser refuses.
bool decodeBelow (pugi::xml_node node)
{
    bool damaged = false;
    std::vector<pugi::xml_node> blanks;
    for (auto n = node.first_child(); n; n = following (n, node))
    {
        if (n.type() == pugi::node_pcdata)
            damaged = decodeText (n, blanks) || damaged;
        else if (n.type() == pugi::node_cdata)
            damaged = decodeCdata (n) || damaged;
        else if (n.type() == pugi::node_element)
            damaged = decodeElement (n) || damaged;
    }
    for (auto& blank : blanks)
        blank.parent().remove_child (blank);
    return damaged;
}

// Blank text before a VALUE's element, which the framework would take for the value (it
// keeps a blank CDATA), passed over: the element is the value the user set.
void dropBlanksBeforeElement (pugi::xml_node node)
{
    std::vector<pugi::xml_node> blanks;
    for (auto n = node.first_child(); n; n = n.next_sibling())
    {
        if (n.type() == pugi::node_element)
        {
            for (auto& blank : blanks)
                node.remove_child (blank);
            return;
        }
        const bool text = n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
        if (text && juce::String::fromUTF8 (n.value()).containsNonWhitespaceChars())
            return;
        if (text)
            blanks.push_back (n);
    }
}

// A VALUE element as the framework's loader takes it: its first child written on one
// line, else its "val" attribute.
Entry readValue (pugi::xml_node node)
{
    const auto name = decodeAttribute (node, kName);
    Entry entry { name.text, {}, name.damaged, name.damaged };
    const bool childDamaged = decodeBelow (node);
    dropBlanksBeforeElement (node);
    const auto element = XmlReader::toElement (node);
    const auto* child = element != nullptr ? element->getFirstChildElement() : nullptr;
    if (child == nullptr)
    {
        const auto value = decodeAttribute (node, kValue);
        entry.value = value.text;
        entry.damaged = entry.damaged || value.damaged || element == nullptr;
    }
    else if (childDamaged || SettingsSyntax::hasElementAfterText (*child))
        entry.damaged = true;
    else
        entry.value = child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return entry;
}

Reading readXml (std::string_view bytes)
{
    const auto parsed = XmlReader::parse (bytes.data(), bytes.size(), XmlReader::kMaxDepth, XmlReader::Entities::kept,
                                          XmlReader::Bytes::checkedByReader);
    if (! parsed->ok())
        return unreadable (parsed->outcome.text);
    if (SettingsSyntax::trapsTheFramework (bytes.substr (0, bytes.find ('\0'))))
        return unreadable ("a document type, an instruction inside or a loose '&'");
    if (hasCrowdedElement (parsed->tree))
        return unreadable ("an element with more than " + juce::String (XmlReader::kMaxAttributes) + " attributes");
    const auto root = parsed->root();
    if (! XmlReader::hasTag (root, kFileTag))
        return unreadable ("not a settings file");
    // Kept in a list searched by name: the square of their number.
    if (std::distance (root.children().begin(), root.children().end()) > SettingsCheck::kMaxValues)
        return tooManyValues();
    Entries entries;
    for (auto node : root.children())
        if (XmlReader::hasTag (node, kValueTag))
            if (auto entry = readValue (node); entry.name.isNotEmpty()) // a nameless one is passed over
                entries.put (std::move (entry));
    return entries.reading();
}
} // namespace

Reading read (const void* bytes, std::size_t size)
{
    const std::string_view text (static_cast<const char*> (bytes), bytes != nullptr ? size : 0);
    return isBinary (text) ? readBinary (text) : readXml (text);
}
} // namespace tarvo::SettingsForms
