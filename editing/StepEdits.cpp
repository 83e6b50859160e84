/*
 * Edits the steps of a single track in place. switchOn() is the shared way to set a trig, as it
 * also grows the track, while toggleStep() and euclideanFill() clear the extras of the steps they
 * switch off. Lengths are read through playedLength(), which keeps the loops inside the step
 * array.
 */
#include "editing/StepEdits.h"

#include <algorithm>
#include <iterator>

namespace tarvo::edit
{
namespace
{
constexpr float kMinVelocity = 0.01f;

void growTo (seq::Track& track, int step)
{
    if (step >= track.length)
        track.length = step + 1;
}
} // namespace

int pageCount (const seq::Track& track)
{
    // Rounds up: 17 played steps give (17 + 15) / 16 = 2 pages.
    return (track.playedLength() + kStepsPerPage - 1) / kStepsPerPage;
}

int stepOfKey (int stepPage, int key)
{
    return std::clamp (std::clamp (stepPage, 0, kPages - 1) * kStepsPerPage + key, 0, seq::kMaxSteps - 1);
}

void resetExtras (seq::Step& step)
{
    step.slide = 0;
    step.mute = 0;
    step.accent = 0;
    step.ratchet = 1;
    step.condition = 0;
    step.lockCount = 0;
    std::fill (std::begin (step.locks), std::end (step.locks), seq::StepLock {});
}

void switchOn (seq::Track& track, int step)
{
    track.steps[step].trig = 1;
    growTo (track, step);
}

void toggleStep (seq::Track& track, int step, float velocity)
{
    auto& s = track.steps[step];
    if (s.trig != 0)
    {
        s.trig = 0;
        resetExtras (s);
        return;
    }
    if (velocity >= 0.0f)
        s.velocity = std::clamp (velocity, kMinVelocity, 1.0f);
    switchOn (track, step);
}

int euclideanFill (seq::Track& track, int pulses)
{
    const int n = track.playedLength();
    const int k = std::clamp (pulses, 0, n);
    // A step is on where this value is below k. With n = 8 and k = 3 it runs 0, 3, 6, 1, 4, 7, 2,
    // 5, so steps 0, 3 and 6 are on; k = 0 switches all off and k = n all on.
    int accumulator = 0; // (i x k) mod n
    for (int i = 0; i < n; ++i, accumulator = (accumulator + k) % n)
    {
        if (accumulator < k)
            switchOn (track, i);
        else
        {
            track.steps[i].trig = 0;
            resetExtras (track.steps[i]);
        }
    }
    return k;
}

void rotate (seq::Track& track, int direction)
{
    const int n = track.playedLength();
    if (n < 2 || direction == 0)
        return;
    auto* first = track.steps;
    // Whole step records move, locks included, and the last played step wraps round to the first.
    if (direction > 0)
        std::rotate (first, first + n - 1, first + n);
    else
        std::rotate (first, first + 1, first + n);
}

int trigsFrom (const seq::Track& track, int from)
{
    int count = 0;
    for (int s = std::max (from, 0); s < seq::kMaxSteps; ++s)
        count += track.steps[s].trig != 0 ? 1 : 0;
    return count;
}

void extendToPages (seq::Track& track, int pages)
{
    const int end = std::clamp (pages, 1, kPages) * kStepsPerPage;
    if (track.length >= end)
        return;
    // Starts at the first page not yet in use: a length of 20 extended to 4 pages fills steps 32
    // to 63, and steps 20 to 31 keep what they hold.
    for (int s = pageCount (track) * kStepsPerPage; s < end; ++s)
        track.steps[s] = track.steps[s - kStepsPerPage];
    // Set last, because pageCount() above depends on the old length.
    track.length = end;
}
} // namespace tarvo::edit
