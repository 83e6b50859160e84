#include "project/PresetLoading.h"

#include "editing/XmlChildren.h"
#include "engine/PathsInside.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "project/PresetSampleFiles.h"
#include "project/XmlFiles.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>
#include <vector>

namespace tarvo
{
namespace
{
const juce::Identifier kPatterns ("patterns");
const juce::Identifier kParam ("PARAM");
constexpr int kDirectMachines = 12; // machines below this are chosen by "machine", the rest by "machine_ext"
constexpr juce::int64 kMaxLastPresetBytes = 4096;

// The player's MIDI set-up that a load keeps unless the global MIDI-learn file governs.
struct HeldSetup
{
    std::array<int, Kit::kTracks> padNotes {}, padKeys {};
    std::array<int, MidiInput::kKnobs> knobs {};
    int padBase = -1;
    MidiLearn::Table table;

    HeldSetup (const Kit& kit, const MidiInput& midi, const MidiLearn& learn) : table (learn.table())
    {
        for (int t = 0; t < Kit::kTracks; ++t)
        {
            padNotes[(size_t) t] = kit.noteOfSlot (t);
            padKeys[(size_t) t] = learn.padKey (t);
        }
        for (int k = 0; k < MidiInput::kKnobs; ++k)
            knobs[(size_t) k] = midi.knobCc[(size_t) k].load();
        padBase = midi.padBase.load();
    }

    void putBack (Kit& kit, MidiInput& midi, MidiLearn& learn) const
    {
        for (int t = 0; t < Kit::kTracks; ++t)
        {
            kit.setNote (t, padNotes[(size_t) t]);
            learn.setPadKey (t, padKeys[(size_t) t]);
        }
        for (int k = 0; k < MidiInput::kKnobs; ++k)
            midi.knobCc[(size_t) k].store (knobs[(size_t) k]);
        midi.padBase.store (padBase);
        learn.putTable (table);
    }
};

// Reading a preset's mapping would write its MIDI set-up and keys into missing global
// files; a load that keeps the player's set-up holds those writes while it applies.
class HeldFileWrites
{
public:
    HeldFileWrites (MidiLearn& target, bool hold) : learn (target), was (target.fileWritesOn())
    {
        if (hold)
            learn.setFileWrites (false);
    }
    ~HeldFileWrites() { learn.setFileWrites (was); }

private:
    MidiLearn& learn;
    const bool was;

    JUCE_DECLARE_NON_COPYABLE (HeldFileWrites)
};

// Puts back what no load changes, when the load ends either way: the pattern mode and
// the instance-link switch always, the reload note and key unless the global file governs.
class KeptSwitches
{
public:
    explicit KeptSwitches (const PresetLoading::Parts& p)
        : parts (p),
          reloadNote (p.midi.reloadNote.load()),
          reloadKey (p.midiLearn.reloadKey.load()),
          mode (p.bank.mode()),
          linked (p.links.instanceLinkOn())
    {
    }
    ~KeptSwitches() { putBack(); }

    void putBack()
    {
        if (! parts.midiLearn.globalFileGoverns())
        {
            parts.midi.reloadNote.store (reloadNote);
            parts.midiLearn.reloadKey.store (reloadKey);
        }
        parts.bank.restoreMode (mode);
        parts.links.restoreInstanceLink (linked);
    }

private:
    const PresetLoading::Parts& parts;
    int reloadNote, reloadKey;
    PatternBank::Mode mode;
    bool linked;
};

// The document with its "patterns" children replaced by a copy of the donor's (none when it has none).
void takePatterns (juce::XmlElement& document, const juce::XmlElement& donor)
{
    deleteChildrenNamed (document, kPatterns.toString());
    if (const auto* patterns = donor.getChildByName (kPatterns))
        document.addChildElement (new juce::XmlElement (*patterns));
}

// The stored song with song mode off: reading it then switches song mode off.
void switchSongModeOff (juce::XmlElement& patterns)
{
    for (auto* song : patterns.getChildWithTagNameIterator ("song"))
        song->removeAttribute ("on");
}

// The first "PARAM" child with this id, or null.
juce::XmlElement* paramElement (juce::XmlElement& document, const juce::String& id)
{
    for (auto* child : document.getChildWithTagNameIterator (kParam))
        if (child->getStringAttribute ("id") == id)
            return child;
    return nullptr;
}

void setParamValue (juce::XmlElement& document, const juce::String& id, float value)
{
    if (auto* param = paramElement (document, id))
        param->setAttribute ("value", value);
}

// The first machine of the role's list not taken and not a service machine, else the first; -1 for none.
int machineForRole (int role, const std::vector<int>& taken)
{
    const auto list = MachineRegistry::machinesForRole (role);
    for (const int m : list)
        if (std::find (taken.begin(), taken.end(), m) == taken.end() && ! MachineRegistry::isService (m))
            return m;
    return list.empty() ? -1 : list.front();
}

// Why a read preset cannot be loaded; none when it can.
PresetLoading::LoadFault faultOf (XmlFault read, const juce::XmlElement* document, const juce::String& stateType)
{
    using Fault = PresetLoading::LoadFault;
    if (read == XmlFault::unreadable)
        return Fault::unreadable;
    if (document == nullptr)
        return read == XmlFault::tooDeep        ? Fault::tooDeep
               : read == XmlFault::tooManyNames ? Fault::tooManyNames
                                                : Fault::notXml;
    return document->hasTagName (stateType) ? Fault::none : Fault::notPreset;
}
} // namespace

PresetLoading::PresetLoading (Parts p) : parts (p) {}

bool PresetLoading::load (const juce::File& preset, PresetPart part, LoadFault* fault)
{
    unread.clear();
    auto read = XmlFault::none;
    juce::MemoryBlock bytes;
    auto document = readXmlFile (preset, kMaxXmlFileBytes, read, bytes);
    // The tree's type by its constant: a host's load on its own thread may be replacing the tree.
    const auto failed = faultOf (read, document.get(), StateDocument::kStateType);
    if (fault != nullptr)
        *fault = failed;
    if (failed != LoadFault::none)
        return false;
    const bool loaded = apply (std::move (document), preset, part);
    if (! loaded && fault != nullptr)
        *fault = LoadFault::notApplied;
    if (loaded && part == PresetPart::whole)
    {
        parts.saving.rememberLast (preset);
        if (const auto saved = parts.undo.presetHeld().saved)
            parts.match.remember (preset, { PresetMatch::printOf (bytes), saved->whole, saved->whole, trackFilesPrint (parts.samples.trackFiles()) });
    }
    return loaded;
}

// The document to apply for a kit or a pattern load: the loaded one with the current
// patterns and song, or the current state with the loaded ones (when it has any).
std::unique_ptr<juce::XmlElement> PresetLoading::partDocument (const juce::XmlElement& loaded, PresetPart part)
{
    auto current = parts.state.asXml();
    if (current == nullptr)
        return nullptr;
    if (part == PresetPart::kit)
    {
        auto document = std::make_unique<juce::XmlElement> (loaded);
        takePatterns (*document, *current);
        return document;
    }
    // A preset of the older form has no patterns to give: the current ones stay, with the song.
    if (StateDocument::hasPatterns (loaded))
        takePatterns (*current, loaded);
    return current;
}

bool PresetLoading::apply (std::unique_ptr<juce::XmlElement> document, const juce::File& preset, PresetPart part)
{
    unread.clear();
    if (document == nullptr)
        return false;
    // An audition under way puts the track's own sound back first: the step before the load is the user's.
    parts.undo.closeAside (UndoHistory::AsideEnd::putBack);
    // The load and all it puts back are one step: a host's save on its own thread
    // sees the state before or after it, never the preset's set-up in between.
    const std::lock_guard<std::recursive_mutex> guard (parts.state.lock());
    KeptSwitches kept (parts);
    parts.undo.holdCapture();
    parts.undo.captureSnapshot();
    const auto heldBefore = parts.undo.presetHeld();
    if (auto* patterns = document->getChildByName (kPatterns); patterns != nullptr && reloadKeptPattern >= 0)
        patterns->setAttribute ("current", reloadKeptPattern);
    if (part != PresetPart::whole)
        document = partDocument (*document, part);
    if (document == nullptr)
        return false;
    // A load that takes the patterns ends song mode as it reads them: a song playing
    // gives way to the loaded current pattern at once.
    if (auto* patterns = document->getChildByName (kPatterns); patterns != nullptr && part != PresetPart::kit)
        switchSongModeOff (*patterns);

    const auto currentBefore = parts.presets.currentPreset();
    const HeldSetup setup (parts.kit, parts.midi, parts.midiLearn);
    const bool globalFileGoverns = parts.midiLearn.globalFileGoverns();
    {
        const HeldFileWrites held (parts.midiLearn, ! globalFileGoverns);
        auto notRead = parts.state.apply (*document, StateDocument::RunState::kept,
                                          part == PresetPart::kit ? StateDocument::PendingChange::kept
                                                                  : StateDocument::PendingChange::cancelled);
        // A pattern load takes no sample: the tracks keep theirs, read or not.
        if (part != PresetPart::patterns)
            unread = std::move (notRead);
    }
    if (! globalFileGoverns)
        setup.putBack (parts.kit, parts.midi, parts.midiLearn);
    kept.putBack();
    parts.presets.setCurrentPreset (part == PresetPart::whole ? preset : currentBefore);
    parts.state.writeMapping();

    if (part == PresetPart::whole)
    {
        parts.undo.markSaved();
        parts.undo.holdCapture();
    }
    else
    {
        parts.undo.markPartLoaded();
    }
    parts.undo.captureLoad (heldBefore); // its undo brings back the preset held before
    return true;
}

bool PresetLoading::browse (PresetPart part, int delta, const juce::Array<juce::File>& list, bool* wrapped,
                            LoadFault* fault)
{
    if (wrapped != nullptr)
        *wrapped = false;
    if (list.isEmpty())
        return false;
    const juce::int64 size = list.size();
    const juce::int64 raw = (juce::int64) delta + (part == PresetPart::patterns ? browsePattern : browseKit);
    if (wrapped != nullptr)
        *wrapped = raw < 0 || raw >= size;
    const int index = (int) (((raw % size) + size) % size);
    const bool loaded = load (list.getReference (index), part, fault);
    if (part != PresetPart::patterns)
        browseKit = index;
    if (part != PresetPart::kit)
        browsePattern = index;
    return loaded;
}

bool PresetLoading::newPreset()
{
    auto document = parts.state.asXml();
    if (document == nullptr)
        return false;
    for (auto* param : document->getChildWithTagNameIterator (kParam))
    {
        const auto id = param->getStringAttribute ("id");
        if (id == ParamIds::seqBpm || id == ParamIds::seqOn)
            continue;
        if (auto* p = parts.parameters.getParameter (id))
            param->setAttribute ("value", p->convertFrom0to1 (p->getDefaultValue()));
    }
    chooseMachines (*document);
    deleteChildrenWhere (*document, [] (const juce::XmlElement& e) {
        return e.hasTagName ("patterns") || e.hasTagName ("samples") || e.hasTagName ("bank");
    });
    document->createNewChildElement (kPatterns)->setAttribute ("current", 0);
    return apply (std::move (document), juce::File(), PresetPart::whole);
}

// One machine of its role per track, each a machine no earlier track was given where the list allows.
void PresetLoading::chooseMachines (juce::XmlElement& document) const
{
    const auto ownRange = [this] (const juce::String& id, float value) {
        const auto* p = parts.parameters.getParameter (id);
        return p != nullptr ? p->convertFrom0to1 (value) : value;
    };
    std::vector<int> taken;
    for (int t = 0; t < Kit::kTracks; ++t)
    {
        const int m = machineForRole (t, taken);
        if (m < 0)
            continue;
        taken.push_back (m);
        setParamValue (document, ParamIds::machine (t), (float) (m < kDirectMachines ? m : 0));
        setParamValue (document, ParamIds::machineExt (t), (float) (m < kDirectMachines ? 0 : m + 1));
        const auto& layout = MachineRegistry::get (m).layout;
        for (int k = 0; k < ParamIds::kMachineParams; ++k)
        {
            const auto id = ParamIds::machineParam (t, k);
            setParamValue (document, id, ownRange (id, k < layout.count ? layout.specs[k].defaultValue : 0.0f));
        }
    }
}

bool PresetLoading::reloadCurrent()
{
    const auto preset = parts.presets.currentPreset();
    if (! preset.existsAsFile())
        return false;
    parts.bank.reconcilePending();
    const int pending = parts.bank.pendingIndex();
    reloadKeptPattern = parts.bank.currentIndex();
    const bool loaded = load (preset, parts.presets.reloadPart());
    reloadKeptPattern = -1;
    if (! loaded)
        return false;
    if (pending >= 0 && pending != parts.bank.currentIndex())
    {
        // Queued again, not sent to the linked instances.
        parts.links.setApplyingReceived (true);
        parts.bank.select (pending);
        parts.links.setApplyingReceived (false);
    }
    ++reloadCount;
    return true;
}

bool PresetLoading::loadLast()
{
    const auto last = PresetLibrary::lastPresetFile();
    if (! PresetLibrary::kRememberLastPreset || ! last.existsAsFile() || last.getSize() > kMaxLastPresetBytes)
        return false;
    const auto file = rootedFile (last.loadFileAsString().trim());
    return file.existsAsFile() && load (file, PresetPart::whole);
}

bool PresetLoading::opening (bool stateRestored)
{
    return ! std::exchange (opened, true) && ! stateRestored && loadLast();
}

void PresetLoading::setReloadKey (int keyCode)
{
    parts.midiLearn.reloadKey.store (keyCode);
    parts.midi.learnFlags.store (0);
    parts.state.writeMapping();
}

void PresetLoading::clearReloadAssignment()
{
    parts.midi.reloadNote.store (-1);
    parts.midiLearn.reloadKey.store (0);
    parts.midi.learnFlags.store (0);
    parts.state.writeMapping();
}

void PresetLoading::setReloadPart (PresetPart part)
{
    parts.presets.setReloadPart (part);
    parts.state.writeMapping();
}
} // namespace tarvo
