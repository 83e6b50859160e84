#include "project/StateSanitiser.h"

#include "editing/DocumentValues.h"
#include "editing/XmlReader.h"
#include "editing/XmlChildren.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace tarvo::StateSanitiser
{
namespace
{
const juce::Identifier kParam ("PARAM");
const juce::String kMapping ("mapping");
const juce::String kMidiMap ("midimap");
const juce::StringArray kReadOnce { kMapping, "samples", "bank" }; // the root's children read once through the tree

bool readsAsNonFinite (const juce::String& value)
{
    if (value.isNotEmpty() && value.containsAnyOf ("0123456789"))
        return ! std::isfinite (value.getDoubleValue());
    auto word = value.trim().toLowerCase();
    if (word.startsWithChar ('+') || word.startsWithChar ('-'))
        word = word.substring (1);
    return word == "nan" || word == "inf" || word == "infinity" || word.startsWith ("nan(");
}

// Attributes sit in a list reached by index, so an element with a huge number of them
// keeps only its first ones, as the XML reader keeps them (no stored element has near as many).
constexpr int kMaxAttributes = XmlReader::kMaxAttributes;

void keepFirstAttributes (juce::XmlElement& e)
{
    std::vector<std::pair<juce::String, juce::String>> kept;
    for (int i = 0; i < kMaxAttributes; ++i)
        kept.emplace_back (e.getAttributeName (i), e.getAttributeValue (i));
    e.removeAllAttributes();
    for (const auto& [name, value] : kept)
        if (! e.hasAttribute (name)) // the first of a repeated name is the one read
            e.setAttribute (name, value);
}

// Where the document keeps numbers. Every other attribute is text (a parameter's id,
// the current preset's name, a command, a sample's path) and stays as written.
struct NumberName
{
    const char* name;
    bool numbered = false; // the name followed by digits: "note0" .. "note15"
};

// "mapping": the pads, the knobs and the switches.
const NumberName kMappingNumbers[] = { { "note", true }, { "key", true }, { "cc", true }, { "padbase" }, { "reloadnote" },
                                       { "reloadkey" },  { "reloadquoi" },  { "favori" },    { "extended" }, { "patmode" },
                                       { "link" },       { "abl" },         { "lfo" },       { "fx" } };
// Each link of the mapping's "midimap".
const NumberName kLinkNumbers[] = { { "note" }, { "cc" }, { "key" } };

// Where an element stands, as the readers find it. Tags compare in any letter case, as
// the element readers compare them (the tree compares them exactly).
enum class Place
{
    root,
    topChild, // a parameter wherever its "id" names one
    mappingChild,
    link,
    pattern, // "patterns" and everything below it: numbers only
    other
};

bool isNumberName (const juce::String& name, const NumberName& n)
{
    if (! n.numbered)
        return name == n.name;
    const auto digits = name.substring ((int) std::strlen (n.name));
    return name.startsWith (n.name) && digits.isNotEmpty() && digits.containsOnly ("0123456789");
}

template <size_t N>
bool listed (const juce::String& name, const NumberName (&names)[N])
{
    return std::any_of (std::begin (names), std::end (names), [&] (const NumberName& n) { return isNumberName (name, n); });
}

// Whether an element at `place` keeps this attribute as a number.
bool isNumber (const juce::XmlElement& e, Place place, const juce::String& name)
{
    if (place == Place::pattern || (place == Place::topChild && e.hasTagName ("patterns")))
        return true;
    if (place == Place::topChild && e.hasTagName ("mapping"))
        return listed (name, kMappingNumbers);
    return place == Place::link && listed (name, kLinkNumbers);
}

void cleanElement (juce::XmlElement& e, Place place)
{
    if (e.getNumAttributes() > kMaxAttributes)
        keepFirstAttributes (e);
    for (int i = e.getNumAttributes(); --i >= 0;)
        if (isNumber (e, place, e.getAttributeName (i)) && readsAsNonFinite (e.getAttributeValue (i)))
            e.setAttribute (e.getAttributeName (i), "0");
    // A parameter's value is always a number: any text the framework reads as not
    // finite ("nanz", "infinite") goes, not only the plain words above. The tree takes
    // any child of the root whose "id" names a parameter, whatever its tag.
    if (place == Place::topChild && e.hasAttribute ("id") && e.hasAttribute ("value")
        && ! std::isfinite (e.getDoubleAttribute ("value")))
        e.setAttribute ("value", "0");
}

// The place of a child of `parent`, which stands at `place`.
Place placeBelow (const juce::XmlElement& parent, Place place)
{
    switch (place)
    {
        case Place::root:
            return Place::topChild;
        case Place::topChild:
            return parent.hasTagName ("patterns") ? Place::pattern
                   : parent.hasTagName ("mapping") ? Place::mappingChild
                                                    : Place::other;
        case Place::mappingChild:
            return parent.hasTagName ("midimap") ? Place::link : Place::other;
        case Place::pattern:
            return Place::pattern;
        case Place::link:
        case Place::other:
            break;
    }
    return Place::other;
}

// A rounded value, held well inside the int range.
int roundedValue (const juce::XmlElement& e)
{
    const double v = e.getDoubleAttribute ("value");
    return juce::roundToInt (std::isfinite (v) ? std::clamp (v, -1.0e6, 1.0e6) : 0.0);
}

juce::XmlElement& appendParam (ChildAppender& added, const juce::String& id)
{
    auto& e = added.add (kParam.toString());
    e.setAttribute ("id", id);
    return e;
}

using ParamIndex = std::map<juce::String, juce::XmlElement*>;

ParamIndex indexParams (juce::XmlElement& root)
{
    ParamIndex index;
    for (auto* e : root.getChildWithTagNameIterator (kParam.toString()))
        index.emplace (e->getStringAttribute ("id"), e); // the first of an id wins
    return index;
}

juce::XmlElement* find (const ParamIndex& index, const juce::String& id)
{
    const auto it = index.find (id);
    return it != index.end() ? it->second : nullptr;
}

// The legacy choice "machine": 0..11.
int legacyChoice (const ParamIndex& index, int track)
{
    const auto* e = find (index, ParamIds::machine (track));
    if (e == nullptr || ! e->hasAttribute ("value"))
        return 0;
    return std::clamp (roundedValue (*e), 0, 11);
}

// The machine the track asks for; adds a missing "machine_ext" (or its value) as 0.
int requestedMachine (ChildAppender& added, const ParamIndex& index, int track)
{
    const int legacy = legacyChoice (index, track);
    auto* ext = find (index, ParamIds::machineExt (track));
    if (ext == nullptr)
        ext = &appendParam (added, ParamIds::machineExt (track));
    if (! ext->hasAttribute ("value"))
        ext->setAttribute ("value", 0);
    const int v = roundedValue (*ext);
    int machine = v >= 1 ? std::min (v, MachineRegistry::kSlotCount) - 1 : legacy;
    if (MachineRegistry::isReserved (machine))
        machine = legacy;
    return std::clamp (machine, 0, MachineRegistry::count() - 1);
}

void completeTrack (ChildAppender& added, const ParamIndex& index, int track)
{
    const auto& layout = MachineRegistry::get (requestedMachine (added, index, track)).layout;
    for (int k = 0; k < ParamIds::kMachineParams; ++k)
    {
        const auto id = ParamIds::machineParam (track, k);
        auto* e = find (index, id);
        if (e == nullptr)
            e = &appendParam (added, id);
        if (! e->hasAttribute ("value"))
            e->setAttribute ("value", k < layout.count ? (double) layout.specs[k].defaultValue : 0.0);
    }
}

} // namespace

void sanitiseNumbers (juce::XmlElement& root)
{
    std::vector<std::pair<juce::XmlElement*, Place>> pending { { &root, Place::root } };
    while (! pending.empty())
    {
        const auto [e, place] = pending.back();
        pending.pop_back();
        cleanElement (*e, place);
        for (auto* child : e->getChildIterator())
            pending.emplace_back (child, placeBelow (*e, place));
    }
}

void completeMachineParams (juce::XmlElement& root)
{
    const auto index = indexParams (root);
    ChildAppender added (root);
    for (int t = 0; t < ParamIds::kTracks; ++t)
        completeTrack (added, index, t);
}

void dropStrayParams (juce::XmlElement& root, const std::set<juce::String>& ids)
{
    std::set<juce::String> seen;
    deleteChildrenWhere (root, [&] (const juce::XmlElement& e) {
        if (! e.hasTagName (kParam.toString()))
            return false;
        const auto id = e.getStringAttribute ("id");
        return ids.count (id) == 0 || ! seen.insert (id).second;
    });
    for (auto* e : root.getChildIterator())
        if (! e->hasTagName (kParam.toString()) && ids.count (e->getStringAttribute ("id")) > 0)
            e->removeAttribute ("id");
}

void dropRepeatedElements (juce::XmlElement& root)
{
    deleteRepeatsNamed (root, kReadOnce);
    for (auto* mapping : root.getChildIterator())
        if (mapping->getTagName() == kMapping)
        {
            deleteRepeatsNamed (*mapping, { kMidiMap });
            break;
        }
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int maxDepth, XmlReader::Outcome* outcome)
{
    const auto utf8 = text.toUTF8();
    return XmlReader::parseElement (utf8.getAddress(), utf8.sizeInBytes() - 1, maxDepth, outcome);
}
} // namespace tarvo::StateSanitiser
