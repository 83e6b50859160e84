#pragma once

#include "engine/MachineChoice.h"
#include "project/SoundEntry.h"
#include "project/SoundFiles.h"
#include "project/TrackSamples.h"
#include "project/UndoHistory.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace tarvo
{
// The instance's patch audition: a patch of the patch browser previewed on a track.
// The track's own sound is kept in a sound file of this instance's own (hidden from
// the user's sounds, never a name another instance uses) with the track's sample, and
// in memory for the host, until it is put back or the patch is kept. Meanwhile the
// undo history is set aside: an audition put back leaves it as it was, a kept patch
// is one step. Undo, redo and preset loads put the sound back first; an edit the user
// makes to the auditioned track (its machine or its sample) keeps the patch with that
// edit; a host's state load ends the audition without putting anything back, the work
// before it a step of the history as a saved document holds it; a document made of the
// state while a patch is previewed holds the track's own sound.
//
// Threads: the message thread, but endForHostLoad and ownSoundInto, which run on the
// host's state thread under the state lock. Every change holds the state lock.
class PatchAudition
{
public:
    struct Parts
    {
        SoundFiles& sounds;
        TrackSamples& samples;
        UndoHistory& undo;
        MachineChoice& machines;
        juce::AudioProcessorValueTreeState& parameters;
        std::recursive_mutex& stateLock;
    };

    // instanceTag names this instance's backup files; the sample folder is asked for on each use.
    PatchAudition (Parts parts, const juce::String& instanceTag, std::function<juce::File()> sampleFolder);
    ~PatchAudition(); // a pending audition's patch stays, its backup file goes

    // Shows what went wrong when something else than the browser ends the audition.
    std::function<void (const juce::String&)> report;

    bool pending() const noexcept { return track.load() >= 0 && ! hostEnded.load(); }
    // The track whose sound is kept, -1 for none.
    int keptTrack() const noexcept { return pending() ? track.load() : -1; }

    // What an audition came to.
    struct Listening
    {
        juce::String putBackFailure; // of an audition on another track, put back first
        bool cannotKeep = false;     // the track's own sound could not be kept: nothing changed
        bool loaded = false;
        juce::String text;    // the load's message
        UnreadSamples unread; // the patch's sample the load could not read
    };
    // Loads the patch onto the track, keeping the track's own sound before the first
    // audition on it; further auditions on the same track keep that first backup. A
    // patch that does not load ends the audition: the track's own sound plays again
    // (putBackFailure says why it could not) and nothing is pending.
    Listening listen (const SoundEntry& patch, int track);
    // Puts the kept sound back on its track and deletes its file. Empty when it was put
    // back, nothing was kept or the patch stays (its track was edited meanwhile);
    // otherwise what went wrong, and a file that could not be read back stays where it is.
    juce::String putBack();
    // The auditioned patch stays: the kept sound is dropped. The track it was kept for,
    // -1 for none.
    int keep();
    // The pending audition's sample that its load could not read; none when nothing is pending.
    UnreadSamples unreadSamples() const;
    // The processor's tick: settles an audition a host's load ended, and keeps the patch
    // of a track the user edited.
    void tick();

    // A host's state load is about to replace everything: the audition ends, nothing is
    // put back. Host's thread, under the state lock.
    void endForHostLoad();
    // Writes the auditioned track's own sound over the track's in a state document.
    // Any thread, under the state lock.
    void ownSoundInto (juce::XmlElement& document) const;

private:
    using Guard = std::lock_guard<std::recursive_mutex>;

    // The track's own sound as the state document holds it.
    struct OwnSound
    {
        std::vector<std::pair<juce::String, float>> values; // raw parameter values by id
        juce::File sample;
    };
    // What the audition's last load left on the track.
    struct Mark
    {
        int machine = -1;
        juce::File sample;
        UnreadSamples unread;
    };

    bool backUp (int track);
    juce::String putBackNow();
    // Drops the backup of an audition that changed nothing on its track.
    void drop();
    // The user changed the auditioned track's machine or sample since the patch was loaded.
    bool trackEdited() const;
    // Ends an audition a host's load ended: its file goes, the undo history goes on.
    void settle();
    // Drops the backup; the undo history goes on, with the patch as a step when it stays.
    void forget (bool patchStays);
    // The undo history ends the audition before an undo, a redo or a load.
    void endedBy (UndoHistory::AsideEnd how);

    Parts parts;
    const juce::String baseName;
    std::function<juce::File()> sampleFolder;
    juce::File backup;
    std::pair<juce::File, SampleRef> backupSample; // the track's own, "none" included
    OwnSound own;
    UndoHistory::TrackSound ownHashed; // the own sound as the edit hash saw it
    Mark mark;
    std::atomic<int> track { -1 };
    std::atomic<bool> hostEnded { false };
};
} // namespace tarvo
