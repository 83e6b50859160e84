// The patch browser's actions: the audition of a selected patch and putting
// the track's own sound back, LOAD PATCH, SAVE PATCH and PLAY.
#include "ui/project/PatchBrowser.h"

#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
namespace
{
constexpr int kPlayDelayMs = 160;     // after an audition's load, before its trigger
constexpr juce::uint32 kRelistenMs = 600; // between two auditions of the selected row

// A file may have gone since the folders were last scanned, so it is checked at the time of use.
bool usable (const SoundEntry& e) { return e.sound != nullptr || e.file.existsAsFile(); }
} // namespace

int PatchBrowser::selectedTrack() const
{
    return juce::jlimit (0, 15, window.getProcessor().getLive().selectedTrack.load());
}

void PatchBrowser::rowSelected (int row)
{
    // A negative row is a deselection, and updating marks the browser's own changes; neither
    // starts an audition.
    if (row < 0 || updating || ! juce::isPositiveAndBelow (row, shown.size()))
        return;
    listUsed();
    listen (row);
}

// Clicking the row already selected sends no selection change, so the repeat audition starts here.
// The unsigned difference stays right when the millisecond counter wraps.
void PatchBrowser::rowClicked (int row)
{
    listUsed();
    // A click that moved the selection has just auditioned through rowSelected.
    if (! lastListen.has_value() || clock() - *lastListen >= kRelistenMs)
        listen (row);
}

void PatchBrowser::rowDoubleClicked (int row)
{
    {
        const juce::ScopedValueSetter<bool> quiet (updating, true);
        selectLimited (row);
    }
    // Keeps a pending audition; with none pending it loads the row just selected.
    loadPatch();
}

void PatchBrowser::listen (int row)
{
    // Without this, moving the selection would enter listen again through rowSelected.
    const juce::ScopedValueSetter<bool> quiet (updating, true);
    selectLimited (row);
    lastListen = clock();
    const auto* selected = selectedEntry();
    if (selected == nullptr || ! usable (*selected))
        return;
    // A copy, since selected points into shown, which a rebuild replaces.
    const auto entry = *selected;
    const int track = selectedTrack();
    const auto listened = audition.listen (entry, track);
    // A sound that could not be put back is said after what the audition came to.
    const auto say = [&] (const juce::String& outcome) {
        const auto& failure = listened.putBackFailure;
        window.say (failure.isEmpty() ? outcome : outcome + "  --  " + failure);
    };
    if (listened.cannotKeep)
        return say ("THIS TRACK CANNOT LISTEN TO A PATCH");
    if (! listened.loaded)
        return say (listened.text);
    playLater (track);
    say ("LISTEN: " + entry.name + "  --  LOAD PATCH KEEPS IT" + unreadSamplesText (listened.unread, TrackNamed::byMessage));
}

void PatchBrowser::playLater (int track)
{
    playTrack = track;
    playDue = clock() + (juce::uint32) kPlayDelayMs;
    // A waiting run checks playDue when it wakes, so moving the time is enough. Auditions at 0 and
    // 100 ms share one run: it wakes at 160, finds 260 due and waits 100 more.
    if (! playWaiting)
        waitToPlay (kPlayDelayMs);
}

void PatchBrowser::waitToPlay (int ms)
{
    playWaiting = true;
    // The browser may be gone when the delay ends; the weak reference then turns the run into
    // nothing.
    runLater (ms, [safe = juce::WeakReference<PatchBrowser> (this)] {
        if (safe != nullptr)
            safe->playWhenDue();
    });
}

void PatchBrowser::playWhenDue()
{
    playWaiting = false;
    // Read as signed, the difference is positive while the time is still ahead, even across a wrap
    // of the counter.
    if (const auto early = (juce::int32) (playDue - clock()); early > 0)
        return waitToPlay (early);
    window.getProcessor().getLive().requestTrigger (playTrack, LiveRequests::Source::project);
}

void PatchBrowser::putBack()
{
    if (const auto failure = audition.putBack(); failure.isNotEmpty())
        window.say (failure);
}

void PatchBrowser::closing() { putBack(); }

void PatchBrowser::trackChanging (int track)
{
    // The track is limited as in selectedTrack, so both sides compare alike: 20 counts as 15 and
    // leaves an audition on 15 alone.
    if (audition.pending() && audition.keptTrack() != juce::jlimit (0, 15, track))
        putBack();
}

void PatchBrowser::play()
{
    window.getProcessor().getLive().requestTrigger (selectedTrack(), LiveRequests::Source::project);
}

bool PatchBrowser::loadPatch()
{
    if (audition.pending())
    {
        // Asked before keep ends the audition. keep returns a track counted from 0, and pending
        // rules out -1.
        const auto unread = unreadSamplesText (audition.unreadSamples(), TrackNamed::byMessage);
        window.say ("PATCH KEPT ON TRACK " + juce::String (audition.keep() + 1) + unread);
        return true;
    }
    const auto* entry = selectedEntry();
    if (entry == nullptr || ! usable (*entry))
    {
        window.say ("CHOOSE A PATCH IN THE LIST FIRST");
        return false;
    }
    // load returns the status text whether it worked or not; success comes back through the flag.
    bool loaded = false;
    window.say (window.getProcessor().getSounds().load (*entry, selectedTrack(), &loaded));
    return loaded;
}

bool PatchBrowser::savePatch()
{
    auto& sounds = window.getProcessor().getSounds();
    if (const auto* entry = selectedEntry(); entry != nullptr && entry->sound != nullptr)
    {
        const juce::File file (sounds.save (*entry));
        if (! file.existsAsFile())
        {
            window.say ("SAVE PATCH FAILED");
            return false;
        }
        // This may refill shown and leave entry dangling, so only file is used from here on.
        soundWritten();
        window.say ("ADDED TO MY SOUNDS: " + file.getFileNameWithoutExtension());
        return true;
    }
    const int track = selectedTrack();
    const juce::File file (sounds.save (track, {}));
    if (! file.existsAsFile())
    {
        window.say ("SAVE PATCH FAILED");
        return false;
    }
    // Must precede the search: the new file is listed only after a refill. With another source on
    // show no row matches and the selection stays.
    soundWritten();
    // Selected, not auditioned: the track already plays it.
    const juce::ScopedValueSetter<bool> quiet (updating, true);
    for (size_t row = 0; row < shown.size(); ++row)
        if (shown[row].file == file && shown[row].source == Source::mine)
        {
            list.selectRow ((int) row);
            break;
        }
    window.say ("SAVED PATCH OF TRACK " + juce::String (track + 1) + ": " + file.getFileNameWithoutExtension());
    return true;
}

void PatchBrowser::soundWritten()
{
    if (onSoundWritten != nullptr)
        onSoundWritten();
    else
        foldersRescanned (false);
}
} // namespace tarvo::ui::project
