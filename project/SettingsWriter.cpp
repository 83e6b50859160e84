#include "project/SettingsWriter.h"

#include "project/SettingsSyntax.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace tarvo::SettingsWriter
{
namespace
{
constexpr const char* kFileTag = "PROPERTIES";
constexpr const char* kValueTag = "VALUE";
constexpr const char* kName = "name";
constexpr const char* kValue = "val";
// Each round drops what read back otherwise; after these, nothing is left to drop.
constexpr int kRounds = 3;

juce::XmlElement::TextFormat oneLine() { return juce::XmlElement::TextFormat().singleLine().withoutHeader(); }

// Whether the framework's writer writes this character as it is, and not as an entity.
bool writtenAsItIs (juce::juce_wchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || (c > 0 && c < 0x80 && std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", (int) c) != nullptr);
}

// The entities the framework writes for a text as an attribute.
int entitiesWritten (const juce::String& text)
{
    int count = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        count += writtenAsItIs (p.getAndAdvance()) ? 0 : 1;
    return count;
}

// The entities in a value's element: its name, then its value as an attribute, or the
// child it wrote on one line, where every '&' starts one.
int entitiesIn (const juce::XmlElement& e, const juce::String& name, const juce::String& value)
{
    if (e.getFirstChildElement() == nullptr)
        return entitiesWritten (name) + entitiesWritten (value);
    const auto* utf8 = value.toRawUTF8();
    return entitiesWritten (name) + (int) std::count (utf8, utf8 + value.getNumBytesAsUTF8(), '&');
}

bool sameText (const juce::String& a, const juce::String& b)
{
    const auto size = a.getNumBytesAsUTF8();
    return size == b.getNumBytesAsUTF8() && std::memcmp (a.toRawUTF8(), b.toRawUTF8(), size) == 0;
}

bool samePairs (const Pairs& a, const Pairs& b)
{
    return std::equal (a.begin(), a.end(), b.begin(), b.end(),
                       [] (const auto& x, const auto& y) { return sameText (x.first, y.first) && sameText (x.second, y.second); });
}

// A value's element as the framework writes it, `value` made what it reads back from
// it; null when the framework could not write that on one line.
std::unique_ptr<juce::XmlElement> valueElement (const juce::String& name, juce::String& value)
{
    auto e = std::make_unique<juce::XmlElement> (kValueTag);
    e->setAttribute (kName, name);
    auto child = juce::parseXML (value);
    if (child == nullptr)
    {
        e->setAttribute (kValue, value);
        return e;
    }
    if (SettingsSyntax::hasElementAfterText (*child))
        return nullptr;
    value = child->toString (oneLine());
    e->addChildElement (child.release());
    return e;
}

// The file's element for these values; a value the framework cannot write, or whose
// entities go beyond the bounds, is dropped.
std::unique_ptr<juce::XmlElement> document (Pairs& values, juce::StringArray& dropped)
{
    auto doc = std::make_unique<juce::XmlElement> (kFileTag);
    Pairs kept;
    int entities = 0;
    for (auto& [name, value] : values)
    {
        auto e = valueElement (name, value);
        const int own = e != nullptr ? entitiesIn (*e, name, value) : 0;
        if (e == nullptr || own > kMaxValueEntities || entities + own > kMaxFileEntities)
        {
            dropped.addIfNotAlreadyThere (name);
            continue;
        }
        entities += own;
        doc->addChildElement (e.release());
        kept.emplace_back (name, value);
    }
    values = std::move (kept);
    return doc;
}

juce::String textOf (Pairs values)
{
    juce::StringArray dropped;
    return document (values, dropped)->toString();
}

// The values a reader reads otherwise from the text; when it refuses the text or reads
// a value that was not written, each value is tried alone.
juce::StringArray readOtherwise (const Pairs& values, const juce::String& text, const Reader& reader)
{
    const auto read = reader (text);
    std::unordered_map<juce::String, juce::String> found;
    for (const auto& [name, value] : read.value_or (Pairs {}))
        found.emplace (name, value);
    const bool whole = read.has_value() && read->size() <= values.size();
    juce::StringArray otherwise;
    for (const auto& pair : values)
    {
        const auto at = found.find (pair.first);
        const bool same = whole ? at != found.end() && sameText (at->second, pair.second)
                                : samePairs (reader (textOf ({ pair })).value_or (Pairs {}), { pair });
        if (! same)
            otherwise.add (pair.first);
    }
    if (whole && otherwise.isEmpty() && ! samePairs (*read, values)) // another order, or a value not written
        for (const auto& pair : values)
            otherwise.add (pair.first);
    return otherwise;
}
} // namespace

std::optional<Pairs> readAsTheFramework (const juce::String& text)
{
    const auto doc = juce::parseXMLIfTagMatches (text, kFileTag);
    if (doc == nullptr)
        return std::nullopt;
    juce::StringPairArray values (false);
    for (const auto* e : doc->getChildWithTagNameIterator (kValueTag))
        if (const auto name = e->getStringAttribute (kName); name.isNotEmpty())
        {
            const auto* child = e->getFirstChildElement();
            values.set (name, child != nullptr ? child->toString (oneLine()) : e->getStringAttribute (kValue));
        }
    Pairs pairs;
    for (int i = 0; i < values.size(); ++i)
        pairs.emplace_back (values.getAllKeys()[i], values.getAllValues()[i]);
    return pairs;
}

Written write (Pairs values, const Reader& check)
{
    Written written;
    for (int round = 1;; ++round)
    {
        if (round == kRounds)
        {
            for (const auto& pair : values)
                written.dropped.addIfNotAlreadyThere (pair.first);
            values.clear();
        }
        written.text = document (values, written.dropped)->toString();
        auto otherwise = readOtherwise (values, written.text, readAsTheFramework);
        otherwise.mergeArray (readOtherwise (values, written.text, check));
        if (otherwise.isEmpty())
        {
            written.values = std::move (values);
            return written;
        }
        written.dropped.mergeArray (otherwise);
        values.erase (std::remove_if (values.begin(), values.end(), [&] (const auto& p) { return otherwise.contains (p.first); }),
                      values.end());
    }
}
} // namespace tarvo::SettingsWriter
