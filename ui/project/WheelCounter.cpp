/*
 * Converts wheel events to signed move counts, at once for whole notches and by gathering for
 * smaller movement, whose remainder waits in the counter for the next event.
 */
#include "ui/project/WheelCounter.h"

#include <cmath>

namespace tarvo::ui::project
{
namespace
{
constexpr float kSlack = 1.0e-4f;
} // namespace

int WheelCounter::take (const juce::MouseWheelDetails& wheel, int perNotch, float smoothStep)
{
    const float delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    const float notches = std::abs (delta) / kNotch;
    if (! wheel.isSmooth && notches >= 0.5f)
    {
        left = 0.0f; // a notch starts gathering afresh
        const int whole = std::max (1, juce::roundToInt (notches)) * perNotch;
        return delta > 0.0f ? whole : -whole;
    }
    left += delta;
    const float steps = left / smoothStep;
    const int moves = (int) (steps + (steps > 0.0f ? kSlack : -kSlack)); // no step lost to rounding
    // Just the moves made are taken off: 2.4 steps give 2 and keep 0.4.
    left -= (float) moves * smoothStep;
    return moves;
}
} // namespace tarvo::ui::project
