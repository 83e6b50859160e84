// The pacing of the panel's and the bar's ticks on the display's refresh.
#include "ui/editor/TickPacer.h"

#include <gtest/gtest.h>

using tarvo::ui::panel::TickPacer;

namespace
{
// The ticks due over a second of refreshes every stepMs.
int ticksOverASecond (double stepMs, juce::uint32 period)
{
    TickPacer pacer;
    int ticks = 0;
    // The time is kept as a fraction and cut to whole milliseconds only for the call. At 60 Hz the
    // pacer sees 1000, 1016, 1033 and so on, uneven as on a real display.
    for (double t = 1000.0; t < 2000.0; t += stepMs)
        ticks += pacer.due ((juce::uint32) t, period) ? 1 : 0;
    return ticks;
}
} // namespace

TEST (TickPacer, KeepsItsRateWhateverTheRefreshRate)
{
    struct Case
    {
        double refreshHz;
        juce::uint32 period;
        int ticks;
    };
    // 1000 / 33 is about 30 ticks and 1000 / 125 is 8. At 100 Hz refreshes come every 10 ms, so
    // waiting a full 33 ms after each tick would stretch the period to 40 ms and give only 25.
    const Case cases[] = { { 100.0, 33, 30 }, { 60.0, 33, 30 }, { 144.0, 33, 30 }, { 100.0, 125, 8 }, { 60.0, 125, 8 } };
    for (const auto& c : cases)
        EXPECT_NEAR (ticksOverASecond (1000.0 / c.refreshHz, c.period), c.ticks, 1) << c.refreshHz << " Hz, " << c.period;
}

TEST (TickPacer, AfterAGapItStartsAgainRatherThanCatchingUp)
{
    TickPacer pacer;
    EXPECT_TRUE (pacer.due (1000, 33)) << "the first refresh ticks";
    EXPECT_FALSE (pacer.due (1010, 33));
    EXPECT_TRUE (pacer.due (1040, 33));
    // The gap of 560 ms holds 16 whole periods but yields a single tick. The pace then restarts
    // from 1600, so 1610 and 1620 are too early and 1633 is due again.
    EXPECT_TRUE (pacer.due (1600, 33)) << "half a second without refreshes";
    for (const juce::uint32 t : { 1610u, 1620u })
        EXPECT_FALSE (pacer.due (t, 33)) << t;
    EXPECT_TRUE (pacer.due (1633, 33));
    EXPECT_TRUE (pacer.due (0xFFFFFFF0u, 33)) << "the counter wraps";
    // From 0xFFFFFFF0 to 0x20 is 16 + 32 = 48 ms across the wrap, more than one period.
    EXPECT_TRUE (pacer.due (0x00000020u, 33));
}
