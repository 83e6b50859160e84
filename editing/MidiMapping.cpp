/*
 * Moves the MIDI and keyboard set-up between the live tables of MidiLearn and a state tree.
 * Writing takes one snapshot through setup() and spreads it over numbered properties and a child
 * list of links and keys. Reading runs the tree through the same XML parser as the learn file,
 * applies the plain values, replaces the links, and only then turns to the global files, so that
 * their values override the state's. That order must be kept.
 */
#include "editing/MidiMapping.h"

#include <climits>

namespace tarvo
{
namespace
{
const juce::Identifier kMidiMap ("midimap");
constexpr int kStoredKnobs = 16;

juce::String numbered (const char* name, int i) { return name + juce::String (i); }

juce::ValueTree midiMap (const MidiSetup& setup, const Shortcuts::Map& keys)
{
    juce::ValueTree map (kMidiMap);
    for (const auto& link : setup.links)
    {
        juce::ValueTree m ("m");
        m.setProperty ("c", link.command, nullptr);
        // One property is written per link, the note being preferred; the links from setup() have
        // exactly one of the two.
        m.setProperty (link.note ? "note" : "cc", link.note ? *link.note : link.cc.value_or (0), nullptr);
        map.appendChild (m, nullptr);
    }
    for (const auto& [command, code] : keys)
    {
        juce::ValueTree k ("k");
        k.setProperty ("c", command, nullptr);
        k.setProperty ("key", code, nullptr);
        map.appendChild (k, nullptr);
    }
    return map;
}

// A property as an XML attribute would read, so both stores clamp alike.
std::optional<int> clamped (const juce::ValueTree& tree, const char* name, int lo, int hi)
{
    juce::XmlElement e ("v");
    if (tree.hasProperty (name))
        e.setAttribute (name, tree.getProperty (name).toString());
    return clampedAttribute (e, name, lo, hi);
}

MidiSetup readSetup (const juce::ValueTree& mapping)
{
    // An invalid tree would give a null pointer here, so readMidiMapping() checks the tree first.
    const auto xml = mapping.createXml();
    return midiSetupFromXml (*xml);
}

void readMidiMap (const juce::ValueTree& map, MidiLearn& learn)
{
    auto notes = MidiLearn::Links {}, ccs = MidiLearn::Links {};
    notes.fill (-1);
    ccs.fill (-1);
    Shortcuts::Map keys;
    std::vector<MidiLink> links;
    for (const auto& child : map)
    {
        const auto command = child.getProperty ("c").toString();
        if (child.hasType ("k"))
        {
            // Code 0 stands for no key, so such an entry, or one without the property, adds no
            // shortcut.
            if (const int code = clamped (child, "key", INT_MIN, INT_MAX).value_or (0); code != 0)
                keys[command] = code;
            continue;
        }
        links.push_back ({ command, clamped (child, "note", 0, 127), clamped (child, "cc", 0, 127) });
    }
    learn.addLinks (links, notes, ccs);
    // Runs even when the state has no "midimap" child: the loop then finds nothing and all links
    // are cleared, so none survive from the previous state.
    learn.storeLinks (learn.noteLinks(), notes, learn.ccLinks(), ccs);
    learn.shortcuts().replaceAll (std::move (keys));
}

void applyMappingSetup (const MidiSetup& s, MidiLearn& learn)
{
    for (int t = 0; t < MidiLearn::kTracks; ++t)
    {
        if (s.padNotes[(size_t) t])
            learn.kit.setNote (t, *s.padNotes[(size_t) t]);
        if (s.padKeys[(size_t) t])
            learn.setPadKey (t, *s.padKeys[(size_t) t]);
    }
    for (int k = 0; k < MidiLearn::kKnobs; ++k)
        if (s.knobCcs[(size_t) k])
            learn.input.knobCc[(size_t) k].store (*s.knobCcs[(size_t) k]);
    // Absent base and reload values are reset, whereas absent pad and knob values above keep what
    // they had.
    learn.input.padBase.store (s.padBase.value_or (-1));
    learn.input.reloadNote.store (s.reloadNote.value_or (-1));
    learn.reloadKey.store (s.reloadKey.value_or (0));
}

void readGlobalFiles (MidiLearn& learn, bool mappingRead)
{
    auto& keys = learn.shortcuts();
    if (mappingRead && keys.file().existsAsFile())
        keys.load();
    else if (mappingRead && ! keys.all().empty())
        keys.save();
    // Comes last so that the file overrides the mapping just applied. Without a file,
    // saveFileIfChanged() creates one only if the set-up differs from the default.
    if (learn.file().existsAsFile())
        learn.loadFile();
    else
        learn.saveFileIfChanged();
}
} // namespace

void writeMidiMapping (juce::ValueTree& mapping, const MidiLearn& learn)
{
    const auto setup = learn.setup();
    for (int t = 0; t < MidiLearn::kTracks; ++t)
    {
        mapping.setProperty (numbered ("note", t), *setup.padNotes[(size_t) t], nullptr);
        mapping.setProperty (numbered ("key", t), *setup.padKeys[(size_t) t], nullptr);
    }
    // Slots from kKnobs up to kStoredKnobs are removed, so an existing tree keeps no stale
    // controllers for knobs that do not exist.
    for (int k = 0; k < kStoredKnobs; ++k)
        if (k < MidiLearn::kKnobs)
            mapping.setProperty (numbered ("cc", k), *setup.knobCcs[(size_t) k], nullptr);
        else
            mapping.removeProperty (numbered ("cc", k), nullptr);
    // The old child goes first: otherwise a second one would be appended, and reading, which takes
    // the first match, would return the old links.
    mapping.removeChild (mapping.getChildWithName (kMidiMap), nullptr);
    if (auto map = midiMap (setup, learn.shortcuts().all()); map.getNumChildren() > 0)
        mapping.appendChild (map, nullptr);
    mapping.setProperty ("padbase", *setup.padBase, nullptr);
    mapping.setProperty ("reloadnote", *setup.reloadNote, nullptr);
    mapping.setProperty ("reloadkey", *setup.reloadKey, nullptr);
}

void readMidiMapping (const juce::ValueTree& mapping, MidiLearn& learn)
{
    if (mapping.isValid())
    {
        applyMappingSetup (readSetup (mapping), learn);
        readMidiMap (mapping.getChildWithName (kMidiMap), learn);
    }
    readGlobalFiles (learn, mapping.isValid());
}
} // namespace tarvo
