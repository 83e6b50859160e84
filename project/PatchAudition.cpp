/*
 * Previews a patch on a track by first saving the track's own sound to a backup file and to
 * memory, then loading the patch over it. A non-negative track index marks the audition as held
 * until a put-back, a keep or a host load releases it through forget(), which also resumes the
 * undo history. The public calls take the recursive state lock, so they can call one another, and
 * the ones that change the audition on behalf of the browser, the history or the tick settle a
 * host-ended audition before anything else.
 */
#include "project/PatchAudition.h"

#include "editing/SoundChain.h"
#include "machines/ParamIds.h"
#include "project/SamplePaths.h"
#include "project/SoundDocument.h"
#include "project/SoundLists.h"

namespace tarvo
{
namespace
{
// The parameters that make a track's sound in the state document.
std::vector<juce::String> soundParamIds (int t)
{
    std::vector<juce::String> ids { ParamIds::machine (t), ParamIds::machineExt (t) };
    for (int k = 0; k < ParamIds::kMachineParams; ++k)
        ids.push_back (ParamIds::machineParam (t, k));
    for (int i = 0; i < kSoundChainParams; ++i)
        ids.push_back (soundChainParam (t, i));
    return ids;
}
} // namespace

PatchAudition::PatchAudition (Parts p, const juce::String& instanceTag, std::function<juce::File()> folder)
    : parts (p), baseName (juce::String (SoundLists::kAuditionKeep) + "-" + instanceTag), sampleFolder (std::move (folder))
{
}

PatchAudition::~PatchAudition()
{
    // Tests the track rather than pending(), so a backup whose audition a host load ended but
    // nothing has settled yet is deleted too.
    if (track.load() >= 0)
        backup.deleteFile();
}

PatchAudition::Listening PatchAudition::listen (const SoundEntry& patch, int t)
{
    const Guard guard (parts.stateLock);
    // Without this, a host-ended audition would look like none at all, and backUp() would
    // overwrite the path of a file still to be deleted.
    settle();
    Listening result;
    if (pending() && track.load() != t)
        result.putBackFailure = putBackNow();
    // Asked after the put-back above: going from track 2 to track 5 backs up track 5, while a
    // second patch on track 5 keeps the first backup.
    const bool first = ! pending();
    if (first && ! backUp (t))
    {
        result.cannotKeep = true;
        return result;
    }
    result.text = parts.sounds.load (patch, t, &result.loaded, &result.unread);
    if (! result.loaded)
    {
        // A failed load changed nothing: a first audition has only its backup to drop.
        if (first)
            drop();
        else
            result.putBackFailure = putBackNow();
        return result;
    }
    // Taken after the load, so that later differences in machine or sample are the user's and not
    // the patch's.
    mark = { parts.machines.requested (t), parts.samples.file (t), result.unread };
    return result;
}

bool PatchAudition::backUp (int t)
{
    // A name no file has yet: one left behind by a failed put-back stays untouched.
    const auto wanted = parts.sounds.directory().getNonexistentChildFile (baseName, SoundDocument::kExtension, true);
    // A save that ends under another name is no backup; returning here leaves the members unset
    // and the audition not pending.
    const juce::File written (parts.sounds.save (t, wanted.getFileNameWithoutExtension()));
    if (written != wanted || ! written.existsAsFile())
        return false;
    backup = written;
    backupSample = parts.samples.fileAndSample (t);
    own = {};
    for (const auto& id : soundParamIds (t))
        if (const auto* raw = parts.parameters.getRawParameterValue (id))
            own.values.emplace_back (id, raw->load());
    own.sample = backupSample.first;
    ownHashed = parts.undo.soundOf (t, soundParamIds (t));
    // Makes pending() true, so it follows the fields that describe the backup.
    track = t;
    // A document saved meanwhile holds the own sound, unless the user edited the track.
    parts.undo.setAside ([this] (UndoHistory::AsideEnd how) { endedBy (how); },
                         [this] { return pending() && ! trackEdited() ? &ownHashed : nullptr; });
    return true;
}

juce::String PatchAudition::putBack()
{
    const Guard guard (parts.stateLock);
    settle();
    return putBackNow();
}

juce::String PatchAudition::putBackNow()
{
    if (! pending())
        return {};
    if (trackEdited())
    {
        keep();
        return {};
    }
    // A copy, because forget() clears the member before the file is deleted or named in a message.
    const auto file = backup;
    const int t = track.load();
    const auto name = "TRACK " + juce::String (t + 1) + " NOT PUT BACK -- ";
    bool loaded = false;
    if (file.existsAsFile())
        parts.sounds.load (file, t, &loaded);
    // The sound file names a sample only for a sample machine, and only one it has.
    if (loaded && parts.samples.fileAndSample (t) != backupSample)
        parts.samples.place (t, backupSample.first, backupSample.second);
    // When the load failed the patch is still on the track, so the history records it as a step.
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
    const Guard guard (parts.stateLock);
    settle();
    // Read before forget() resets the track to -1.
    const int t = keptTrack();
    if (t >= 0)
    {
        backup.deleteFile();
        forget (true);
    }
    return t;
}

UnreadSamples PatchAudition::unreadSamples() const
{
    const Guard guard (parts.stateLock);
    return pending() ? mark.unread : UnreadSamples();
}

void PatchAudition::tick()
{
    const Guard guard (parts.stateLock);
    settle();
    if (pending() && trackEdited())
        keep();
}

bool PatchAudition::trackEdited() const
{
    // Callers check pending() first, as -1 is no track. Parameter values are not compared, so
    // turning a knob does not count as an edit.
    const int t = track.load();
    return parts.machines.requested (t) != mark.machine || parts.samples.file (t) != mark.sample;
}

void PatchAudition::endForHostLoad()
{
    const Guard guard (parts.stateLock);
    // Just a flag: pending() turns false at once, while the file and the history wait for
    // settle().
    if (track.load() >= 0)
        hostEnded = true;
}

void PatchAudition::settle()
{
    if (! hostEnded.load())
        return;
    // Dropped before the flag is cleared; in the other order pending(), which takes no lock, could
    // briefly report the ended audition as live.
    drop();
    hostEnded = false;
}

void PatchAudition::drop()
{
    backup.deleteFile();
    forget (false);
}

void PatchAudition::forget (bool patchStays)
{
    backup = juce::File();
    backupSample = {};
    own = {};
    ownHashed = {};
    mark = {};
    track = -1;
    parts.undo.endAside (patchStays);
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

void PatchAudition::ownSoundInto (juce::XmlElement& document) const
{
    const Guard guard (parts.stateLock);
    // An edited track keeps its patch, so the document is left holding it.
    if (! pending() || trackEdited())
        return;
    for (auto* param : document.getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");
        for (const auto& [ownId, value] : own.values)
            if (ownId == id)
                param->setAttribute ("value", (double) value);
    }
    auto* samples = document.getChildByName ("samples");
    if (samples == nullptr)
        return;
    const auto t = juce::String (track.load());
    samples->setAttribute ("file" + t, own.sample == juce::File() ? juce::String() : own.sample.getFullPathName());
    // For track 3 these are "file3" and "rel3". A sample outside the folder must lose "rel3", or
    // the patch's relative path would stand beside the own sample's full path.
    if (const auto rel = pathInsideFolder (own.sample, sampleFolder()); own.sample != juce::File() && rel.isNotEmpty())
        samples->setAttribute ("rel" + t, rel);
    else
        samples->removeAttribute ("rel" + t);
}
} // namespace tarvo
