#pragma once

#include "project/SoundFiles.h"
#include "project/TrackSamples.h"
#include "project/UndoHistory.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <utility>

namespace tarvo::ui::project
{
// The track sound a patch audition replaced: kept in a sound file of this
// instance's own (hidden from the user's sounds, never a name another instance
// uses), with the track's sample, until it is put back or the auditioned patch is
// kept. Meanwhile the undo history is set aside: auditions that are put back leave
// it as it was, a kept patch is one step. Undo and redo put the sound back, a
// preset load keeps the patch. Message thread.
class PatchAudition
{
public:
    // instanceTag names this instance's backup files.
    PatchAudition (SoundFiles& sounds, TrackSamples& samples, UndoHistory& undo, const juce::String& instanceTag);
    ~PatchAudition(); // a pending audition's patch stays

    // Shows what went wrong when the undo history ends the audition.
    std::function<void (const juce::String&)> report;

    bool pending() const noexcept { return track >= 0; }
    // The track whose sound is kept, -1 for none.
    int keptTrack() const noexcept { return track; }

    // Keeps the track's sound before a first audition on it; false when it cannot be saved.
    bool backUp (int track);
    // Puts the kept sound back on its track and deletes its file. Empty when
    // it was put back or nothing was kept; otherwise what went wrong, and a
    // file that could not be read back stays where it is.
    juce::String putBack();
    // The auditioned patch stays: the kept sound is dropped. The track it was
    // kept for, -1 for none.
    int keep();

private:
    // Drops the backup; the undo history goes on, with the patch as a step when it stays.
    void forget (bool patchStays);
    // The undo history ends the audition before an undo, a redo or a load.
    void endedBy (UndoHistory::AsideEnd how);

    SoundFiles& sounds;
    TrackSamples& samples;
    UndoHistory& undo;
    const juce::String baseName;
    juce::File backup;
    std::pair<juce::File, SampleRef> backupSample; // the track's own, "none" included
    int track = -1;
};
} // namespace tarvo::ui::project
