// The processor's tick on a processor without audio: it slows to 200 ms, except
// while song mode or a link is on, since the song and the links switch patterns
// on the tick and a host that resumes after a pause must find it busy. Setting
// one of those switches brings the busy cadence at once.
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Ticks 200 ms apart until the tick slows (at most 20): whether it did.
bool settlesIdle (ProcessorRig& rig)
{
    for (int i = 0; i < 20 && rig.p.getTimerInterval() != TickCadence::kIdleMs; ++i)
    {
        rig.now += TickCadence::kIdleMs;
        rig.p.tick();
    }
    return rig.p.getTimerInterval() == TickCadence::kIdleMs;
}
} // namespace

TEST (ProcessorCadence, SongModeAndTheLinksKeepTheTickBusy)
{
    const struct
    {
        const char* name;
        std::function<void (TarvoAudioProcessor&, bool on)> set;
    } kCases[] = {
        { "song mode", [] (TarvoAudioProcessor& p, bool on) { p.getSong().setSongMode (on); } },
        { "song mode from a state", [] (TarvoAudioProcessor& p, bool on) { p.getSong().restore (p.getSong().song(), on); } },
        { "the instance link", [] (TarvoAudioProcessor& p, bool on) { p.getLinks().setInstanceLink (on); } },
        { "the instance link from a state", [] (TarvoAudioProcessor& p, bool on) { p.getLinks().restoreInstanceLink (on); } },
        { "Ableton Link", [] (TarvoAudioProcessor& p, bool on) { p.getLinks().setAbletonLink (on); } },
        { "Ableton Link from a state", [] (TarvoAudioProcessor& p, bool on) { p.getLinks().restoreAbletonLink (on); } },
    };
    for (const auto& c : kCases)
    {
        ProcessorRig rig;
        rig.p.getLinks().overrideAbletonLink (true);
        ASSERT_TRUE (settlesIdle (rig)) << c.name;

        c.set (rig.p, true);
        EXPECT_EQ (rig.p.getTimerInterval(), TickCadence::kBusyMs) << c.name << ": the next tick comes soon";
        for (int i = 0; i < 10; ++i)
        {
            rig.now += TickCadence::kIdleMs;
            rig.p.tick();
            ASSERT_EQ (rig.p.getTimerInterval(), TickCadence::kBusyMs) << c.name << ", tick " << i;
        }

        c.set (rig.p, false);
        EXPECT_TRUE (settlesIdle (rig)) << c.name << " off";
    }
}
