// The local start of the song while the instance link is on: a song the
// sequencer refuses leaves no linked start request behind.
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace
{
seq::Song twoPatterns()
{
    seq::Song s;
    // The third row is left as it is made, an END, so the song plays two patterns and stops.
    s.count = 3;
    s.rows[0].pattern = 0;
    s.rows[1].pattern = 1;
    return s;
}
} // namespace

TEST (Transport, ASongThatDoesNotStartLeavesNoLinkedStart)
{
    struct Case
    {
        const char* name;
        juce::String (*start) (Transport&);
    };
    const Case cases[] = {
        { "play button", [] (Transport& t) { return t.local (true); } },
        { "play row", [] (Transport& t) { return t.playSongFrom (1); } },
    };
    for (const auto& c : cases)
    {
        // Every case gets its own processor, because the one before ends with a song playing. The
        // link is switched on before the start; that is what makes a start ask for a linked time.
        test::ProcessorRig rig;
        ASSERT_TRUE (rig.p.getLinks().setInstanceLink (true));
        rig.p.getSong().setSong (twoPatterns());
        rig.p.getSong().setSongMode (true);
        auto& sequencer = rig.p.getSequencer();

        sequencer.refuseHandOversForTest (true);
        EXPECT_EQ (c.start (rig.p.getTransport()), juce::String ("SONG NOT STARTED -- TRY AGAIN")) << c.name;
        EXPECT_FALSE (rig.p.getSong().playing()) << c.name;
        // 0 stands for no request. A time left here after a refused start would announce a start
        // that has no song behind it.
        EXPECT_EQ (sequencer.startRequestNs.load(), 0) << c.name;

        sequencer.refuseHandOversForTest (false);
        c.start (rig.p.getTransport());
        EXPECT_TRUE (rig.p.getSong().playing()) << c.name;
        EXPECT_GT (sequencer.startRequestNs.load(), 0) << c.name << ": the start waits for the linked time";
    }
}
