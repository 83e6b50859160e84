/*
 * Moves the MIDI, keyboard and switch settings between the live parts and one ValueTree element.
 * Writing edits the given tree in place, so whatever is no longer set has to be removed from it
 * explicitly. Reading restores the switches, then the pads, then the links, and turns to the
 * global files last. Stored numbers pass through the property helpers, which supply defaults and
 * limit ranges before a value reaches a part or serves as an array index. The parts are held by
 * reference and must outlive the object.
 */
#include "project/MappingDocument.h"

#include "editing/DocumentValues.h"

#include <algorithm>
#include <set>

namespace tarvo
{
namespace
{
const juce::Identifier kMidiMap ("midimap");
constexpr int kKnobs = MidiInput::kKnobs;
constexpr int kStoredKnobSlots = 16; // "cc8".."cc15" came from an older layout

// whenMissing stands in only for an absent property; a present one, number or text, goes through
// readInt as text.
int intProperty (const juce::ValueTree& tree, const juce::Identifier& name, int whenMissing)
{
    return tree.hasProperty (name) ? document::readInt (tree.getProperty (name).toString()) : whenMissing;
}

int clampedProperty (const juce::ValueTree& tree, const juce::Identifier& name, int whenMissing, int low, int high)
{
    return std::clamp (intProperty (tree, name, whenMissing), low, high);
}

// -1 (none) for a negative value, else at most high.
int optionalProperty (const juce::ValueTree& tree, const juce::Identifier& name, int high)
{
    // A missing property reads as none too; with high 127, a stored 200 gives 127 and -5 gives -1.
    const int v = intProperty (tree, name, -1);
    return v < 0 ? -1 : std::min (v, high);
}

bool flagProperty (const juce::ValueTree& tree, const juce::Identifier& name, bool whenMissing)
{
    return tree.hasProperty (name) ? intProperty (tree, name, 0) != 0 : whenMissing;
}

// Off is stored as no property at all, which readSwitches takes as false for the switches written
// this way.
void setOrRemove (juce::ValueTree& tree, const juce::Identifier& name, bool on)
{
    if (on)
        tree.setProperty (name, 1, nullptr);
    else
        tree.removeProperty (name, nullptr);
}

juce::Identifier numbered (const char* stem, int n)
{
    return juce::Identifier (stem + juce::String (n));
}
} // namespace

MappingDocument::MappingDocument (Parts p) : parts (p) {}

void MappingDocument::write (juce::ValueTree& mapping)
{
    writePads (mapping);
    writeLinks (mapping);
    writeSwitches (mapping);
}

void MappingDocument::writePads (juce::ValueTree& mapping)
{
    for (int t = 0; t < Kit::kTracks; ++t)
    {
        mapping.setProperty (numbered ("note", t), parts.kit.noteOfSlot (t), nullptr);
        mapping.setProperty (numbered ("key", t), parts.midiLearn.padKey (t), nullptr);
    }
    for (int k = 0; k < kKnobs; ++k)
        mapping.setProperty (numbered ("cc", k), parts.midi.knobCc[(size_t) k].load(), nullptr);
    // The tree may still hold these from that layout, and write keeps whatever it does not touch.
    for (int k = kKnobs; k < kStoredKnobSlots; ++k)
        mapping.removeProperty (numbered ("cc", k), nullptr);
}

void MappingDocument::writeLinks (juce::ValueTree& mapping)
{
    // The links are collected in a new child that then takes the old one's place, so links cleared
    // since the last write do not linger.
    juce::ValueTree map (kMidiMap);
    auto& learn = parts.midiLearn;
    const auto addLink = [&] (const char* kind, int number, int command) {
        // A command outside 0 to commandCount() - 1 gets no entry, so its note or controller is
        // simply absent from the element.
        if (command < 0 || command >= learn.commandCount())
            return;
        juce::ValueTree m ("m");
        m.setProperty ("c", learn.commandName (command), nullptr);
        m.setProperty (kind, number, nullptr);
        map.appendChild (m, nullptr);
    };
    for (int n = 0; n < 128; ++n)
        addLink ("note", n, parts.midi.noteCommand[(size_t) n].load());
    for (int n = 0; n < 128; ++n)
        addLink ("cc", n, parts.midi.ccCommand[(size_t) n].load());
    for (const auto& [command, key] : learn.shortcuts())
    {
        juce::ValueTree k ("k");
        k.setProperty ("c", command, nullptr);
        k.setProperty ("key", key, nullptr);
        map.appendChild (k, nullptr);
    }
    mapping.removeChild (mapping.getChildWithName (kMidiMap), nullptr);
    if (map.getNumChildren() > 0)
        mapping.appendChild (map, nullptr);
}

void MappingDocument::writeSwitches (juce::ValueTree& mapping)
{
    auto& presets = parts.presets;
    mapping.setProperty ("padbase", parts.midi.padBase.load(), nullptr);
    mapping.setProperty ("reloadnote", parts.midi.reloadNote.load(), nullptr);
    mapping.setProperty ("reloadkey", parts.midiLearn.reloadKey.load(), nullptr);
    mapping.setProperty ("reloadquoi", (int) presets.reloadPart(), nullptr);
    mapping.setProperty ("favori", presets.favouriteOn() ? 1 : 0, nullptr);
    // Only the name is kept, without folder or extension; with no current preset, a name left from
    // an earlier write is removed.
    if (presets.currentPreset() != juce::File())
        mapping.setProperty ("preset", presets.currentPreset().getFileNameWithoutExtension(), nullptr);
    else
        mapping.removeProperty ("preset", nullptr);
    mapping.setProperty ("extended", parts.live.locksOn.load() ? 1 : 0, nullptr);
    mapping.setProperty ("patmode", (int) parts.bank.mode(), nullptr);
    setOrRemove (mapping, "link", parts.links.instanceLinkOn());
    setOrRemove (mapping, "abl", parts.links.abletonLinkOn());
    mapping.setProperty ("lfo", parts.live.lfoOn.load() ? 1 : 0, nullptr);
    mapping.setProperty ("fx", parts.live.fxOn.load() ? 1 : 0, nullptr);
}

void MappingDocument::read (const juce::ValueTree& mapping, PresetFile preset)
{
    if (mapping.isValid())
    {
        readSwitches (mapping, preset);
        readPads (mapping);
        readLinks (mapping);
    }
    // This step runs for an invalid element too, though nothing was restored from it.
    applyGlobalFiles (mapping.isValid());
}

void MappingDocument::readSwitches (const juce::ValueTree& mapping, PresetFile preset)
{
    // Without its property this switch comes back on; the other on/off switches here come back
    // off.
    parts.live.locksOn.store (flagProperty (mapping, "extended", true));
    parts.bank.restoreMode (intProperty (mapping, "patmode", 0) > 0 ? PatternBank::SEQ : PatternBank::JUMP);
    parts.links.restoreInstanceLink (flagProperty (mapping, "link", false));
    parts.links.restoreAbletonLink (flagProperty (mapping, "abl", false));
    parts.live.lfoOn.store (flagProperty (mapping, "lfo", false));
    parts.live.fxOn.store (flagProperty (mapping, "fx", false));
    parts.midi.padBase.store (optionalProperty (mapping, "padbase", MidiInput::kPadBaseTop));
    parts.midi.reloadNote.store (optionalProperty (mapping, "reloadnote", 127));
    parts.midiLearn.reloadKey.store (clampedProperty (mapping, "reloadkey", 0, 0, 65535));
    // Clamped before the cast, so a stored 9 becomes 2.
    parts.presets.setReloadPart ((PresetPart) clampedProperty (mapping, "reloadquoi", 0, 0, 2));
    // With PresetFile::kept the switches above are restored, but the favourite mark and the
    // current preset stay untouched.
    if (preset == PresetFile::kept)
        return;
    parts.presets.setFavourite (flagProperty (mapping, "favori", false));
    parts.presets.restoreCurrent (mapping.getProperty ("preset").toString());
}

void MappingDocument::readPads (const juce::ValueTree& mapping)
{
    for (int t = 0; t < Kit::kTracks; ++t)
    {
        // Unlike the switches, an absent note or key gets no default: the track keeps what it has.
        if (const auto note = numbered ("note", t); mapping.hasProperty (note))
            parts.kit.setNote (t, clampedProperty (mapping, note, 0, 0, 127));
        if (const auto key = numbered ("key", t); mapping.hasProperty (key))
            parts.midiLearn.setPadKey (t, clampedProperty (mapping, key, 0, 0, 65535));
    }
    for (int k = 0; k < kKnobs; ++k)
        if (const auto cc = numbered ("cc", k); mapping.hasProperty (cc))
            parts.midi.knobCc[(size_t) k].store (optionalProperty (mapping, cc, 127));
}

void MappingDocument::readLinks (const juce::ValueTree& mapping)
{
    auto& learn = parts.midiLearn;
    // Clearing comes first because the loop below only sets the links it finds; without a midimap
    // child it finds none.
    learn.clearLinks();
    std::set<juce::String> bound;
    for (const auto& child : mapping.getChildWithName (kMidiMap))
    {
        const auto command = child.getProperty ("c").toString();
        // A shortcut's command is passed on without a lookup, whereas a note or controller whose
        // command commandIndex does not know is skipped.
        if (const int key = intProperty (child, "key", 0); child.hasType ("k") && key != 0)
        {
            // Bindings past the cap are dropped; a repeated command replaces its own.
            if (bound.count (command) > 0 || bound.size() < (size_t) kMaxShortcuts)
            {
                // With 256 commands bound, a 257th does not get here, but a new key for a bound
                // one does.
                bound.insert (command);
                learn.setShortcut (command, key);
            }
            continue;
        }
        const int index = learn.commandIndex (command);
        if (index < 0)
            continue;
        // The clamp keeps the index in the 0 to 127 that writeLinks goes over: a stored 200 lands
        // on 127. One child may carry both a note and a controller.
        if (child.hasProperty ("note"))
            parts.midi.noteCommand[(size_t) clampedProperty (child, "note", 0, 0, 127)].exchange (index);
        if (child.hasProperty ("cc"))
            parts.midi.ccCommand[(size_t) clampedProperty (child, "cc", 0, 0, 127)].exchange (index);
    }
}

void MappingDocument::applyGlobalFiles (bool mappingRead)
{
    if (! MidiLearn::globalFilesOn())
        return;
    if (mappingRead)
        parts.midiLearn.readOrWriteShortcuts();
    // One direction or the other: the file is loaded after the project's values were read, or
    // saving to it is requested.
    if (parts.midiLearn.globalFileGoverns())
        parts.midiLearn.loadFile();
    else
        parts.midiLearn.saveFileIfChanged();
}
} // namespace tarvo
