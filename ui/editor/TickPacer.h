#pragma once

#include <juce_core/juce_core.h>

namespace tarvo::ui::panel
{
// Paces a tick on the display's refresh callbacks: due once a period on
// average, whatever the refresh rate; after a long gap it starts again from
// now rather than catching up. Message thread.
class TickPacer
{
public:
    // Whether a tick of the period is due at nowMs (the millisecond counter); counts it when it is.
    bool due (juce::uint32 nowMs, juce::uint32 period) noexcept
    {
        if (! started)
        {
            started = true;
            lastMs = nowMs;
            return true;
        }
        const juce::uint32 elapsed = nowMs - lastMs;
        if (elapsed < period)
            return false;
        lastMs = elapsed < 2 * period ? lastMs + period : nowMs;
        return true;
    }

private:
    juce::uint32 lastMs = 0;
    bool started = false;
};
} // namespace tarvo::ui::panel
