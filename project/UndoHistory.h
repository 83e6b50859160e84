#pragma once

#include "editing/MidiLearn.h"
#include "editing/SongPlayback.h"
#include "engine/InstanceLinks.h"
#include "engine/Kit.h"
#include "engine/LiveRequests.h"
#include "engine/MachineWorker.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"
#include "project/EditGestures.h"
#include "project/PresetLibrary.h"
#include "project/StateDocument.h"
#include "project/TrackSamples.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace tarvo
{
// The whole-state edit hash and the snapshot undo: a snapshot of the whole
// state is taken once the hash has stayed unchanged for 400 ms (or at once by
// an undo or a redo, so no edit is skipped), the history
// keeps the 64 newest, and undo and redo restore them. Each snapshot shares
// with the one it follows what did not change. A step keeps the current preset,
// but a whole preset load: its undo and redo bring back the preset that was
// current before and after it. A chain's walk is playback, no step: the hash and
// the snapshots hold the pattern the user chose (a chain's first entry), and a step
// restored while a chain walks leaves the entry that plays. Message thread, but
// hostLoadBegins and hostLoadEnded.
//
// The history is one ordered record under the state lock: each action on it holds the
// lock from its start to its end, and first takes the host loads that ended before it.
// A host's load on another thread holds the lock from its start to its end too, so an
// action asked for meanwhile waits for the load and then agrees with the steps it hands
// over.
class UndoHistory : public EditGestures
{
public:
    static constexpr std::uint32_t kQuietMs = 400;
    static constexpr size_t kMaxSnapshots = 64;
    // A drag still under way holds the capture back until its state has stayed unchanged this
    // long (its release may be lost).
    static constexpr std::uint32_t kLostReleaseMs = 10000;

    struct Parts
    {
        juce::AudioProcessor& processor;
        PatternBank& bank;
        SongPlayback& song;
        InstanceLinks& links;
        Kit& kit;
        MidiLearn& midiLearn;
        MidiInput& midi;
        TrackSamples& samples;
        StateDocument& state;
        PresetLibrary& presets;
        LiveRequests& live;
        MachineWorker& worker;
    };

    explicit UndoHistory (Parts parts);

    // A track's sound as the edit hash sees it: its sound parameters' values by
    // parameter index, and its sample file.
    struct TrackSound
    {
        int track = -1;
        std::vector<std::pair<int, float>> values;
        juce::File sample;
    };
    // The track's sound now, for the parameters of these ids.
    TrackSound soundOf (int track, const std::vector<juce::String>& ids) const;

    // The edit hash in two parts: `whole` over everything a user edit can change but the
    // run state (playing and stopping are not edits), `core` the same without the MIDI
    // set-up "MidiLearn.xml" holds (pad notes and keys, knob controllers, pad base, reload
    // note and key). While that file governs, a step takes the set-up from it, so two
    // steps differ only by their cores. No core: a hash from outside, known whole only.
    struct EditHash
    {
        std::uint64_t whole = 0;
        std::optional<std::uint64_t> core;
    };
    // With `instead`, the hash the state has with that sound on its track.
    EditHash hashes (const TrackSound* instead = nullptr) const;
    std::uint64_t editHash (const TrackSound* instead = nullptr) const { return hashes (instead).whole; }
    // Appends a snapshot of the whole state when it changed since the last one.
    void captureSnapshot();
    // Construction: the hashes of the initial state and its first snapshot.
    void start();
    // Forgets every step: the state as it is becomes the first, as on a new instance
    // (a private instance given one document after another).
    void restart();
    // The tick at nowMs (the millisecond counter): a snapshot once the hash
    // has stayed as the tick last saw it for 400 ms.
    void tick (std::uint32_t nowMs);
    // A drag (message thread): while one is under way the 400 ms do not run, and they count
    // from the drag's end. Undo, redo and a host's load take the drag so far as a step.
    void gestureBegins() override;
    void gestureEnds() override;
    // Restore the snapshot before or after the cursor; false when there is none.
    // A patch audition is put back first and the edits made during it kept as a step;
    // a change the tick has not yet captured (its 400 ms not over) is captured first,
    // so undo takes it back and a redo after it has nothing to bring. A step that
    // changes nothing a step puts back (its difference went into the global MIDI-learn
    // file since) is crossed to the next one: false when none changes anything.
    bool undo();
    bool redo();
    // Whether undo has a step to go to now, a change not yet captured (or a host's load not
    // yet taken) included; whether redo has one after the cursor (a change pending drops it:
    // redo then says so).
    bool canUndo() const;
    bool canRedo() const;
    // The state as it is counts as saved (a preset saved or loaded); during an
    // audition, the state with the track's own sound, as a saved document holds it.
    void markSaved();
    // The state as saved has this hash (none: unknown, so the state counts as modified).
    void setSavedHash (std::optional<std::uint64_t> hash);

    // Which file the work belongs to: the current preset, its favourite mark and
    // the state as saved.
    struct PresetHeld
    {
        juce::File preset;
        bool favourite = false;
        std::optional<EditHash> saved;
    };
    PresetHeld presetHeld() const;
    // After a preset load, its snapshot: when the load changed the file the work belongs
    // to or its mark (`before` was held), a step of its own that undo and redo cross with
    // the preset held on either side.
    void captureLoad (const PresetHeld& before);
    // A host's state load that has just ended: `before` the preset held when it began,
    // `saved` the saved hash it brings (none: the saved hash stays), `document` its data.
    struct HostLoad
    {
        PresetHeld before;
        std::optional<std::optional<std::uint64_t>> saved;
        std::uint64_t document = 0; // a hash of the data
    };
    // The host's thread, under the state lock, as a host's load begins: the work as it stands
    // (during an audition, as a saved document holds it), when it differs from the last step or
    // the last load still waiting (a change the tick has not captured yet, the edits made during
    // an audition), is taken now and reaches the history as a step of its own before the load's.
    void hostLoadBegins();
    // The host's thread, under the state lock: the snapshot of the state the load brought
    // is taken now, and reaches the history at the start of the next action on it (the
    // tick's included), before anything that followed the load.
    void hostLoadEnded (const HostLoad& load);
    // Runs (message thread) before host loads reach the history: a set-aside stretch a
    // host's load ended is settled by its owner first.
    std::function<void()> settleAside;
    // A preset file was renamed (`to` its new file) or moved to the trash (`to` none):
    // the steps that bring it back name it as it is now, or no file.
    void presetMoved (const juce::File& from, const juce::File& to);
    // A part of a preset was loaded over the state: modified, whatever the hash.
    void markPartLoaded();
    // No capture is pending until the next change.
    void holdCapture() noexcept { capturePending = false; }
    // Runs a change of the MIDI set-up: a clean state stays clean and gains no undo step
    // (while the global MIDI-learn file governs, no set-up change is a step).
    void keepCleanAcross (const std::function<void()>& change);
    // How a set-aside stretch is ended from outside: what it replaced put back, or
    // the state kept as it is.
    enum class AsideEnd
    {
        putBack,
        keep
    };
    // A patch audition: from setAside (which first takes a snapshot of what changed
    // before) to endAside no snapshot is taken, on request or by the tick, but the work a
    // host's load takes (hostLoadBegins). endAside with `kept` takes one snapshot of what
    // stayed; without, the history goes on from the state as it is: no step when it is
    // back where it was. `end` is how the owner ends the stretch when undo, redo or a
    // preset load comes first; `ownSound` the sound a saved document holds for the track
    // meanwhile (null: the track's as it is).
    void setAside (std::function<void (AsideEnd)> end, std::function<const TrackSound*()> ownSound = {});
    void endAside (bool kept);
    bool isAside() const noexcept { return asides > 0; }
    // Ends a set-aside stretch through its owner, then takes a snapshot of the
    // state as it is (the edits made meanwhile).
    void closeAside (AsideEnd how);

    // Any thread: a host load on its own thread writes it.
    bool modified() const noexcept { return isModified.load(); }
    const std::vector<StateSnapshot>& snapshots() const noexcept { return history; }
    // The memory the snapshots hold.
    size_t heldBytes() const;
    int position() const noexcept { return cursor; }
    // A change waits for its snapshot.
    bool captureWaits() const noexcept { return capturePending; }
    // The tick waits for a snapshot again only after the next change.
    void stopQuietCount() noexcept { capturePending = false; }
    std::uint64_t lastSnapshotHash() const noexcept { return snapshotHash.whole; }
    // The edit hash as the last tick saw it.
    std::uint64_t liveHash() const noexcept { return liveEditHash.whole; }
    // Test seam: runs on the acting thread as an action is about to wait for the state lock.
    std::function<void()> stateAwaited;

private:
    // An action's hold on the history: the worker paused first when the action may restore a
    // step (as a restore pauses it, before the state lock), then the state lock, then the
    // host loads that ended before it taken.
    class InOrder
    {
    public:
        explicit InOrder (UndoHistory& owner, bool restores = false);

    private:
        std::optional<MachineWorker::Pause> pause;
        std::unique_lock<std::recursive_mutex> lock;
    };
    // Undo or redo, in order.
    bool step (bool back);
    // Whether a step restored over `a` would change nothing in `b`'s hash.
    bool sameStep (const EditHash& a, const EditHash& b) const;
    bool differsFromSaved (const EditHash& hash) const { return ! savedEditHash || ! sameStep (hash, *savedEditHash); }
    // The hash of the state as a saved document holds it: during an audition, with the
    // track's own sound; `live` is the state's as it is.
    EditHash workHash (const EditHash& live) const;
    // A saved hash from outside, its core known when it is the state's `now`.
    static std::optional<EditHash> savedFromOutside (std::optional<std::uint64_t> hash, const EditHash& now);
    // The preset a load's step brings back, held on either side of it.
    struct FileChange
    {
        PresetHeld before, after;
    };
    // Appends `taken`, or a snapshot of the state as it is, under the state lock.
    void appendSnapshot (const EditHash& hash, std::optional<StateSnapshot> taken = {});
    // A load's step: one of its own when the file the work belongs to or its mark changed.
    void appendLoad (const PresetHeld& before, PresetHeld after, const EditHash& hash, std::optional<StateSnapshot> taken);
    // The state as it is, the snapshot it follows sharing what did not change (under the state lock).
    StateSnapshot takeSnapshot (const StateSnapshot* previous);
    // The pattern the user chose: a walking chain's first entry, else the current pattern.
    int chosenPattern() const;
    // The history holds only its first snapshot and no change of the user's since.
    bool atOpening() const;
    // What changed elsewhere reaches the history before any action on it (under the state lock).
    void catchUp();
    // Hands the host loads that ended to the history, in order. The first restore, or the
    // same document restored again before any change (hosts that restore twice on opening),
    // starts the history at the state it brought; any other is a step as a preset load is.
    void takeHostLoads();
    // A host's load with what it left: the preset held, the snapshot and its hash; or, for
    // `work`, the state as it stood when a load began.
    struct TakenLoad
    {
        HostLoad load;
        PresetHeld after;
        StateSnapshot snapshot;
        EditHash hash;
        bool work = false;
    };
    // Under the state lock: the snapshot a host's load takes next follows (the last queued,
    // else the history's last), and the queue of them, the newest kept.
    const StateSnapshot* lastTaken() const;
    void queueHostLoad (TakenLoad taken);
    void takeHostLoad (TakenLoad& taken);
    // The work from before a load: a step unless the history already ends with it.
    void takeWork (TakenLoad& taken);
    void restoreSnapshot (const StateSnapshot& snapshot, const PresetHeld* held);
    // Moves the cursor one step back or forward and restores it; whether anything a
    // step puts back changed.
    bool cross (bool back);
    // Whether "MidiLearn.xml" governs the set-up, which no step then puts back.
    bool setupFromFile() const;
    // Before undo and redo: the audition ended and the change not yet captured made a step.
    void captureChange();
    std::uint64_t patternHash (int p) const;

    // The content hash of each pattern, recomputed only when its edit count moved.
    struct PatternHash
    {
        bool known = false;
        std::uint32_t revision = 0;
        std::uint64_t hash = 0;
    };

    Parts parts;
    int runStateIndex = -1;
    EditHash snapshotHash; // written under the state lock: a host's load reads it on its own thread
    std::vector<StateSnapshot> history;
    // Beside each snapshot: the file change of the load whose step ends there.
    std::vector<std::optional<FileChange>> fileChanges;
    int cursor = 0;
    EditHash liveEditHash;
    // The state as last saved or loaded; none when not known.
    std::optional<EditHash> savedEditHash;
    bool capturePending = false;
    std::optional<std::uint32_t> quietSinceMs; // when the tick first saw the hash as it is; none: at the next tick
    int gestures = 0; // drags under way
    std::atomic<bool> isModified { false };
    int asides = 0;
    std::function<void (AsideEnd)> asideEnd;
    std::function<const TrackSound*()> asideSound;
    // Host loads not yet in the history (under the state lock).
    std::vector<TakenLoad> hostLoads;
    std::atomic<bool> loadsWaiting { false };
    bool catchingUp = false;
    // The document the history was opened with (none before the first restore).
    std::optional<std::uint64_t> openedDocument;
    mutable std::array<PatternHash, PatternBank::kPatterns> patternHashes {};
};
} // namespace tarvo
