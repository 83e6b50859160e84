/*
 * Lets a patch be tried on a track and then kept or undone. backUp() saves the track's sound to a
 * file, remembers its sample and sets the undo history aside; after that putBack() restores the
 * sound and sample, or keep() deletes the backup, and both finish through forget(). The undo
 * history can also end the audition itself, by calling endedBy().
 */
#include "ui/project/PatchAudition.h"

#include "project/SoundDocument.h"
#include "project/SoundLists.h"

namespace tarvo::ui::project
{
PatchAudition::PatchAudition (SoundFiles& s, TrackSamples& ts, UndoHistory& u, const juce::String& instanceTag)
    : sounds (s), samples (ts), undo (u), baseName (juce::String (SoundLists::kAuditionKeep) + "-" + instanceTag)
{
}

PatchAudition::~PatchAudition()
{
    if (pending())
        forget (true);
}

bool PatchAudition::backUp (int t)
{
    // A name no file has yet: one left behind by a failed put-back stays untouched.
    const auto wanted = sounds.directory().getNonexistentChildFile (baseName, SoundDocument::kExtension, true);
    const juce::File written (sounds.save (t, wanted.getFileNameWithoutExtension()));
    // Nothing is remembered until the file is known to exist under the wanted name, so a failed
    // save leaves the members and the undo history as they were.
    if (written != wanted || ! written.existsAsFile())
        return false;
    backup = written;
    backupSample = samples.fileAndSample (t);
    track = t;
    undo.setAside ([this] (UndoHistory::AsideEnd how) { endedBy (how); });
    return true;
}

juce::String PatchAudition::putBack()
{
    if (! pending())
        return {};
    const auto file = backup;
    const auto name = "TRACK " + juce::String (track + 1) + " NOT PUT BACK -- ";
    bool loaded = false;
    if (file.existsAsFile())
        sounds.load (file, track, &loaded);
    // The sound file names a sample only for a sample machine, and only one it has.
    if (loaded && samples.fileAndSample (track) != backupSample)
        samples.place (track, backupSample.first, backupSample.second);
    // This clears backup, hence the copy in file above. After a failed load the history is told
    // that the tried patch stays, and the file is not deleted, so the old sound can still be
    // recovered from it.
    forget (! loaded);
    if (! file.existsAsFile())
        return name + "ITS KEPT SOUND IS GONE";
    if (! loaded)
        return name + "ITS SOUND STAYS IN " + file.getFullPathName();
    file.deleteFile();
    return {};
}

int PatchAudition::keep()
{
    // forget() resets track, so the number to return is read first.
    const int t = track;
    if (pending())
    {
        backup.deleteFile();
        forget (true);
    }
    return t;
}

void PatchAudition::forget (bool patchStays)
{
    backup = juce::File();
    backupSample = {};
    track = -1;
    undo.endAside (patchStays);
}

void PatchAudition::endedBy (UndoHistory::AsideEnd how)
{
    if (how == UndoHistory::AsideEnd::keep)
    {
        keep();
        return;
    }
    if (const auto failure = putBack(); failure.isNotEmpty() && report != nullptr)
        report (failure);
}
} // namespace tarvo::ui::project
