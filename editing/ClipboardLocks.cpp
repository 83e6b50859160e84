// Removing the step locks of a target, or one knob's lock.
#include "editing/ClipboardEditing.h"

#include "editing/ClipboardTargets.h"
#include "editing/PatternChange.h"

#include <algorithm>

namespace tarvo
{
using namespace clip;

namespace
{
// Steps from..to-1 of one track (or of all tracks) of a pattern, and how messages name them.
struct LockTarget
{
    // Used as the index of the pattern to edit, so each accepted kind sets it.
    int pattern = 0;
    int track = -1; // -1: every track
    // The end is exclusive; the defaults span a whole track.
    int from = 0, to = seq::kMaxSteps;
    // Stays empty for kinds that hold no locks, which is how clearLocks recognises them.
    juce::String name;
};

// The locks the step held, all removed.
int dropLocks (seq::Step& step)
{
    // Capped at the number of slots, so the reported total counts no more locks than a step can
    // hold.
    const int count = std::min ((int) step.lockCount, seq::kStepLocks);
    if (count > 0)
    {
        step.lockCount = 0;
        // Resets all slots, not just the counted ones, so no old lock data stays behind the zero
        // count.
        std::fill_n (step.locks, seq::kStepLocks, seq::StepLock {});
    }
    return count;
}
} // namespace

// The switch reduces the kind to one pattern, a track or all tracks, and a step range; a single
// loop then does the removing for every kind.
juce::String ClipboardEditing::clearLocks (ClipKind kind, int index)
{
    const int current = parts.bank.currentIndex();
    LockTarget target;
    switch (kind)
    {
        case ClipKind::track:
            if (! validTrack (index))
                return "INVALID TRACK";
            target = { current, index, 0, seq::kMaxSteps, "T" + number (index) };
            break;
        case ClipKind::pattern:
            // Track and range keep their defaults, so every step of every track is visited.
            target.pattern = targetPattern (index);
            target.name = "PAT " + PatternBank::patternName (target.pattern);
            break;
        case ClipKind::step:
            if (! validStep (index))
                return "INVALID STEP";
            target = { current, selected(), index, index + 1, "S" + number (index) };
            break;
        case ClipKind::page:
            if (! validPage (index))
                return "INVALID PAGE";
            // With 16 steps a page, index 1 gives from 16 and to 32, which covers steps 16 to 31.
            target = { current, selected(), index * edit::kStepsPerPage, (index + 1) * edit::kStepsPerPage, "PAGE " + number (index) };
            break;
        case ClipKind::none:
        case ClipKind::machine:
        case ClipKind::sound:
        case ClipKind::knobPage:
            break;
    }
    if (target.name.isEmpty())
        return "NO LOCKS THERE";
    // Taken before the edit and again after it. When no lock is found the method returns early,
    // and this is the only snapshot.
    if (snapshot)
        snapshot();
    int count = 0;
    {
        // The block ends the change before the second snapshot is taken.
        PatternChange change (parts.bank, target.pattern);
        for (int t = 0; t < seq::kTracks; ++t)
            if (target.track < 0 || t == target.track)
                for (int s = target.from; s < target.to; ++s)
                    count += dropLocks (change.track (t).steps[s]);
        // dropLocks writes only to steps that hold locks, so at zero the pattern is untouched and
        // needs neither marking nor a push.
        if (count == 0)
            return "NO LOCKS ON " + target.name;
        change.markIfChanged();
        parts.bank.push();
    }
    if (snapshot)
        snapshot();
    return "CLR LK " + target.name + "  (" + juce::String (count) + " LOCK" + (count == 1 ? "" : "S") + ")";
}

juce::String ClipboardEditing::clearKnobLock (int track, int knob, int step)
{
    if (! validTrack (track))
        return "INVALID TRACK";
    const auto def = parts.knobs.definition (knob);
    const juce::String label (def.label != nullptr ? def.label : "");
    // Only a knob with a lock index and neither kind of parameter id can be locked.
    if (def.fullId != nullptr || def.idSuffix != nullptr || def.lockIndex < 0)
        return label + " TAKES NO LOCK";
    // Only the upper end is refused, since a step below 0 asks for the whole track.
    if (step >= seq::kMaxSteps)
        return "INVALID STEP";
    if (snapshot)
        snapshot();
    const bool wholeTrack = step < 0;
    const auto name = wholeTrack ? "T" + number (track) : "S" + number (step);
    int count = 0;
    {
        // Works on the current pattern, whichever track is selected.
        PatternChange change (parts.bank, parts.bank.currentIndex());
        auto& steps = change.track (track).steps;
        // Step 5 visits just step 5; step -1 visits 0 to kMaxSteps - 1.
        for (int s = wholeTrack ? 0 : step; s < (wholeTrack ? seq::kMaxSteps : step + 1); ++s)
            count += steps[s].clearLock (def.lockIndex) ? 1 : 0;
        if (count == 0)
            return "NO " + label + " LOCK ON " + name;
        change.markIfChanged();
        parts.bank.push();
    }
    if (snapshot)
        snapshot();
    return "CLR LK " + label + " " + name + (wholeTrack ? "  (" + juce::String (count) + " STEPS)" : juce::String());
}
} // namespace tarvo
