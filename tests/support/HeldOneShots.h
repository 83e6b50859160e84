#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace tarvo::test
{
// One-shots started by the code under test, held on the test's own millisecond
// clock: each runs once its time has come, the earliest first. Message thread.
class HeldOneShots
{
public:
    explicit HeldOneShots (const juce::uint32& clock) : now (clock) {}

    // What the code under test is given to start a one-shot.
    std::function<void (int, std::function<void()>)> starter()
    {
        return [this] (int ms, std::function<void()> f) {
            pending.push_back ({ now + (juce::uint32) ms, std::move (f) });
            most = std::max (most, pending.size());
        };
    }

    // Runs the one-shots due by now, those they start included, calling `after` after each.
    void runDue (const std::function<void()>& after = {})
    {
        for (;;)
        {
            const auto due = std::min_element (pending.begin(), pending.end(),
                                               [] (const Call& x, const Call& y) { return x.due < y.due; });
            if (due == pending.end() || due->due > now)
                return;
            const auto run = std::move (due->run);
            pending.erase (due);
            ++runs;
            run();
            if (after)
                after();
        }
    }

    size_t waiting() const noexcept { return pending.size(); }
    size_t mostWaiting() const noexcept { return most; }
    int ran() const noexcept { return runs; }

private:
    struct Call
    {
        juce::uint32 due;
        std::function<void()> run;
    };

    const juce::uint32& now;
    std::vector<Call> pending;
    size_t most = 0;
    int runs = 0;
};
} // namespace tarvo::test
