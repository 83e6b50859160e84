/*
 * Sets or clears one trig of the current pattern through a PatternChange, whose final check
 * supplies the result.
 */
#include "editing/StepPainting.h"

#include "editing/PatternChange.h"
#include "editing/StepEdits.h"

namespace tarvo
{
bool paintStep (PatternBank& bank, int track, int step, bool on)
{
    if (track < 0 || track >= seq::kTracks || step < 0 || step >= seq::kMaxSteps)
        return false;
    PatternChange change (bank, bank.currentIndex());
    auto& t = change.track (track);
    auto& s = t.steps[step];
    if (on)
    {
        // Applies to a step that is already on too, if it lies beyond the length.
        if (step >= t.length)
            t.length = step + 1;
        if (s.trig == 0)
            s.trig = 1;
    }
    else if (s.trig != 0)
    {
        s.trig = 0;
        s.lockCount = 0;
    }
    return change.markIfChanged();
}
} // namespace tarvo
