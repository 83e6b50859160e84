#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace tarvo
{
// The millisecond counter that the message thread's durations are counted on:
// the system's, unless a test gives its own. It wraps after 49 days, so only
// the difference of two readings means anything. Message thread.
class MilliClock
{
public:
    std::uint32_t nowMs() const { return source ? source() : juce::Time::getMillisecondCounter(); }
    void setSource (std::function<std::uint32_t()> s) { source = std::move (s); }

    // The system's counter, for parts that are given no clock.
    static const MilliClock& system()
    {
        static const MilliClock clock;
        return clock;
    }

private:
    std::function<std::uint32_t()> source;
};
} // namespace tarvo
