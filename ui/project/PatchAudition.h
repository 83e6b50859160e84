#pragma once

#include "project/SoundFiles.h"
#include "project/UndoHistory.h"

#include <juce_core/juce_core.h>

namespace tarvo::ui::project
{
// The track sound a patch audition replaced: kept in a sound file of this
// instance's own (hidden from the user's sounds, never a name another instance
// uses) until it is put back or the auditioned patch is kept. Meanwhile the undo
// history is set aside: auditions that are put back leave it as it was, a kept
// patch is one step. Message thread.
class PatchAudition
{
public:
    // instanceTag names this instance's backup files.
    PatchAudition (SoundFiles& sounds, UndoHistory& undo, const juce::String& instanceTag);
    ~PatchAudition(); // a pending audition's patch stays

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

    SoundFiles& sounds;
    UndoHistory& undo;
    const juce::String baseName;
    juce::File backup;
    int track = -1;
};
} // namespace tarvo::ui::project
