#pragma once

#include "editing/MidiLearn.h"
#include "editing/SongPlayback.h"
#include "engine/InstanceLinks.h"
#include "engine/Kit.h"
#include "engine/LiveRequests.h"
#include "engine/MachineChoice.h"
#include "engine/MachineWorker.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"
#include "project/MappingDocument.h"
#include "project/PresetLibrary.h"
#include "project/StateSnapshot.h"
#include "project/TreeBlocks.h"
#include "project/UnreadSamples.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace tarvo::XmlReader
{
struct Outcome;
}

namespace tarvo
{
// The state document: the parameter tree ("PARAM"), "mapping", and "patterns"
// with the song, in three forms: packed for the host, as preset text, and as
// undo snapshots. Its writers bring the tree up to date from the parts; its
// readers bring the parts back from a stored document, cleaned of bad values.
//
// Threads: save and load run on whichever thread the host calls them; the rest
// on the message thread. Every writer and reader holds the state lock, which is
// the pattern bank's edit lock: a save or load never interleaves with an edit.
//
// The live tree (the parameter tree's state, with its listeners) is read and
// written only under the state lock, on whichever thread holds it: a host's save,
// load, its undo step and mapping writes on the host's thread, the tick and the user
// interface on the message thread, never two at once. The framework's own flush of
// the parameters' values into the tree never runs by itself (ParameterTree): the
// values reach the tree only under the lock, when a document is made (copyState) or
// a state is put in place (replaceState). Nothing else calls either. The audio
// thread never touches the tree: it reads and sets the parameters' atomic values.
class StateDocument
{
public:
    // The root tag of the state document and the parameter tree's type.
    static constexpr const char* kStateType = "TARVO";

    struct Parts
    {
        Kit& kit;
        LiveRequests& live;
        PatternBank& bank;
        SongPlayback& song;
        InstanceLinks& links;
        MidiInput& midi;
        MidiLearn& midiLearn;
        MachineChoice& machines;
        MachineWorker& worker;
        PresetLibrary& presets;
        const seq::Sequencer& sequencer;
    };

    StateDocument (juce::AudioProcessorValueTreeState& parameters, Parts parts);

    // How a load looks for sample files that are missing: a document from
    // outside searches the sample folder for them; an undo step keeps a sample
    // missing where the step names the very file the track already misses.
    enum class MissingSamples { searched, keptMissing };

    // Hooks wired by the owner: the "samples" and "bank" elements, written after
    // the patterns and read after them, under the state lock; the reader gives the
    // track samples it could not read.
    std::function<void()> writeSampleElements;
    std::function<UnreadSamples (MissingSamples)> readSampleElements;
    // Hooks under the state lock, on the caller's thread: a host's state is about to be
    // applied (its document, which the hook may change), or has been (its data); a
    // document of the current state is made (it may be changed).
    std::function<void (juce::XmlElement&)> hostLoadStarts;
    std::function<void (const void* data, int size)> hostLoadEnds;
    std::function<void (juce::XmlElement&)> documentMade;
    // Under the state lock, each time a load has written one pattern of the bank (its
    // index): where a reader of the bank can be tried against a load half done.
    std::function<void (int pattern)> patternPlaced;

    // The whole state, packed for the host.
    void save (juce::MemoryBlock& destination);
    // Whether a load takes the stored run state ("seq_on") or keeps the current
    // one. A host's load never starts or stops what plays: while the transport
    // runs (the own run request, or the host's transport) the run state stays;
    // while it is stopped the stored one is taken (it only arms the transport).
    // An undo step or a preset keeps it.
    enum class RunState { storedWhileStopped, kept };

    // Restores a packed state (the worker paused) and, once prepared, hands the
    // machines it asks for to the voices; an unreadable one, or one of another
    // root, changes nothing.
    void load (const void* data, int size, RunState runState = RunState::storedWhileStopped);
    // Whether reading the patterns cancels a queued pattern change (a kit-only
    // preset load keeps it).
    enum class PendingChange { cancelled, kept };

    // Applies a state document (a copy of it is cleaned first); the track samples it
    // names that could not be read.
    UnreadSamples apply (const juce::XmlElement& document, RunState runState = RunState::storedWhileStopped,
                         PendingChange pending = PendingChange::cancelled);
    // An undo step of the state as it is, sharing with `previous` (the step it
    // follows, may be null) the blocks that did not change.
    StateSnapshot snapshot (const StateSnapshot* previous);
    // The step as a document made of the state would hold it: what documentMade changes in
    // such a document (values and attributes) changed in the step. Under the state lock, on
    // the thread that holds it.
    StateSnapshot asSaved (StateSnapshot step);
    // Puts a snapshot back (the worker paused), keeping the run state, the current
    // preset and its favourite mark: otherwise as a load of the document it was taken from would.
    // `putBack` runs last, under the same lock: what the caller keeps is never seen replaced.
    void restore (const StateSnapshot& snapshot, const std::function<void()>& putBack = {});

    // What a document holds of the bank: every pattern and the song, or only which
    // pattern is current (for a document a preset's patterns will replace).
    enum class PatternContent { whole, currentOnly };
    // The current state as a document, brought up to date first; and as preset text.
    std::unique_ptr<juce::XmlElement> asXml (PatternContent content = PatternContent::whole);
    juce::String asXmlText();

    // Rewrites "mapping" (the patterns are rewritten by every save).
    void writeMapping();
    void readMapping (MappingDocument::PresetFile preset = MappingDocument::PresetFile::read);
    // Rewrites "patterns" (with the song): the tree holds its place, and every
    // document made from the tree gets the element built from the bank.
    void writePatterns();
    // Reads a document's "patterns" (with the song) into the bank and hands the
    // current pattern over; without one (the older form) the patterns and the
    // current pattern stay, the song is reset, and the hand-over is the same.
    void readPatterns (const juce::XmlElement* patterns);

    // The engine switches stored in the mapping.
    void setExtended (bool on);
    void setLfoActive (bool on);
    void setFxActive (bool on);

    std::recursive_mutex& lock() noexcept { return parts.bank.editLock(); }
    // The first child of the tree's root of this type (invalid: none), found without a walk
    // while the root's children stay where they are. Under the state lock.
    juce::ValueTree childNamed (const juce::Identifier& type) { return blocks.childNamed (type); }

    // The document packed in the host form, and unpacked; null when the data is not a
    // readable state document (`outcome` then says why its text was refused, if it was).
    static void pack (const juce::XmlElement& document, juce::MemoryBlock& destination);
    static std::unique_ptr<juce::XmlElement> unpack (const void* data, int size, XmlReader::Outcome* outcome = nullptr);
    // Whether a document has a "patterns" element (loaded, it replaces every pattern).
    static bool hasPatterns (const juce::XmlElement& document);

private:
    using Guard = std::lock_guard<std::recursive_mutex>;

    std::unique_ptr<juce::XmlElement> cleaned (const juce::XmlElement& document) const;
    void ensureParams (juce::ValueTree& copy);
    void readBank (const juce::XmlElement& patterns);
    std::unique_ptr<juce::XmlElement> patternsElement();
    // Puts the patterns in place (those that differ count as edited), then the
    // song and the current pattern (StateSnapshot::kCurrentKept: it stays), and hands the
    // current pattern over.
    void placePatterns (const std::function<const seq::Pattern& (int)>& patternAt, const seq::Song& song,
                        bool songMode, int current);
    // The tree as the snapshot's outline holds it, with its values, made the parameter
    // tree's state: every element of the document it was taken from comes back, the
    // values with it (but the run state, which stays).
    // The live tree is marked with the outline it then matches (TreeBlocks::mark).
    void restoreTree (const std::shared_ptr<const StateSnapshot::Outline>& outline, const StateSnapshot::Values& values);
    // The tree built again from the outline and put in place; false when a parameter had no
    // element in it (one was added).
    bool rebuildTree (const StateSnapshot::Outline& outline, const StateSnapshot::Values& values);
    // The live tree, which matches `from` but the children `changed`, brought to `to` in place:
    // only the children that differ are put back, the root's children both share stay. False,
    // with nothing changed, when a parameter's element would move or changed, or when the
    // children to move would each move too many others.
    bool placeChildren (const StateSnapshot::Outline& from, const std::vector<juce::ValueTree>& changed,
                        const StateSnapshot::Outline& to);
    // The values set on the parameters and their elements (the run state stays).
    void placeValues (const StateSnapshot::Values& values);
    std::shared_ptr<const StateSnapshot::Outline> outlineFor (const StateSnapshot* previous);
    // `before` with the children `changed` taken again and the root's block `root`; null when
    // a changed child is no longer in the root.
    std::shared_ptr<const StateSnapshot::Outline> keptOutline (const std::shared_ptr<const StateSnapshot::Outline>& before,
                                                               StateSnapshot::Outline::Tree root,
                                                               const std::vector<juce::ValueTree>& changed);
    // The index of the parameter whose element holds only its id and value; -1 for any other.
    int plainParameter (const juce::ValueTree& element, const StateSnapshot::Outline::Child* earlier) const;
    void writeDocument();

    juce::AudioProcessorValueTreeState& parameters;
    Parts parts;
    MappingDocument mapping;
    std::set<juce::String> parameterIds;
    std::map<juce::String, int> parameterIndex; // into `ranged`
    int runStateIndex = -1;
    // The parameters in their order, with their raw values.
    std::vector<juce::RangedAudioParameter*> ranged;
    std::vector<std::atomic<float>*> rawValues;
    PendingChange pendingOnRead = PendingChange::cancelled;
    // The tree's children as the steps keep them.
    TreeBlocks blocks { parameters.state };
};
} // namespace tarvo
