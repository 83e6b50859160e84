// Linked processors in one process (one HOME, so one port-file folder): patterns,
// tempo and transport travel once and are never echoed; hosted instances ignore
// the transport. Ableton Link through its seams: the join window, the tempo
// exchange and the start on the shared four-beat boundary.
#include "engine/StandaloneHost.h"
#include "engine/PatternLinkWire.h"
#include "project/ProcessorHarness.h"
#include "tests/engine/LinkTestSupport.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// The exact line an instance's link puts on the wire for a command, its id included, for
// comparison with what the spy received. The link must be switched on, since patternLink() is
// dereferenced.
std::string sent (TarvoAudioProcessor& from, const char* command, const juce::String& argument)
{
    return linkwire::line (command, argument.toStdString(), from.getLinks().patternLink()->id().toStdString());
}

// Sends a marker from an instance's link: what the spy got from that instance
// before the marker was sent before it (one socket to another keeps the order).
std::vector<std::string> sentBefore (TarvoAudioProcessor& from, LinkSpy& spy)
{
    from.getLinks().patternLink()->sendLine ("PAT", "127");
    // The leading space makes the whole last word match, so an id that merely ends in the same
    // characters is not taken for this one.
    const auto id = " " + from.getLinks().patternLink()->id().toStdString();
    std::vector<std::string> fromIt;
    // The spy hears both instances, so the lines are filtered by the id at their end.
    for (const auto& d : spy.until (sent (from, "PAT", "127")))
        if (d.size() >= id.size() && d.compare (d.size() - id.size(), id.size(), id) == 0)
            fromIt.push_back (d);
    // Drops the marker itself, the last line from this instance; otherwise the result could never
    // be empty.
    fromIt.pop_back();
    return fromIt;
}

// Two processors and a listening spy. The members are built before SetUp runs, so the spy already
// exists when the two links are switched on. A failed assertion in SetUp keeps the test body from
// running.
struct LinkedPair : public ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (a.p.getLinks().setInstanceLink (true));
        ASSERT_TRUE (b.p.getLinks().setInstanceLink (true));
    }

    ProcessorRig a, b;
    LinkSpy spy;
};
} // namespace

TEST_F (LinkedPair, SelectedPatternIsSelectedOnTheOtherAndNotEchoed)
{
    EXPECT_EQ (a.p.getLinks().linkedInstances(), 2); // b and the spy

    a.p.getPatterns().select (5);
    // A size of 1 means that the awaited line was the first to arrive, with nothing sent ahead of
    // it.
    EXPECT_EQ (spy.until (sent (a.p, "PAT", "5")).size(), 1u);
    // The line arrives on its own time, so the test waits for the received value. The selection
    // itself changes in the messageThreadWork call that follows.
    ASSERT_TRUE (eventually ([&] { return b.p.getLinks().patternLink()->receivedPattern.load() == 5; }));
    b.p.messageThreadWork();
    EXPECT_EQ (b.p.getPatterns().currentIndex(), 5);
    // A second pass gives an echo the chance to go out before sentBefore looks for one.
    b.p.messageThreadWork();

    EXPECT_TRUE (sentBefore (b.p, spy).empty());
    EXPECT_EQ (a.p.getPatterns().currentIndex(), 5);
}

TEST_F (LinkedPair, ReceivedTempoIsAppliedAndNotEchoedWhileALocalChangeIsSent)
{
    a.set (ParamIds::seqBpm, 133.5f);
    a.p.messageThreadWork();
    // The tempo travels as text with two decimals, so 133.5 is sent as "133.50".
    EXPECT_EQ (spy.until (sent (a.p, "BPM", "133.50")).size(), 1u);

    // The received tempo is 0 until a BPM line has come in.
    ASSERT_TRUE (eventually ([&] { return b.p.getLinks().patternLink()->receivedTempo.load() > 0.0; }));
    b.p.messageThreadWork();
    EXPECT_NEAR (b.get (ParamIds::seqBpm), 133.5f, 1e-3f);
    b.p.messageThreadWork();
    EXPECT_TRUE (sentBefore (b.p, spy).empty());

    // Having just applied a received tempo must not silence the instance: a change of its own
    // still has to go out.
    b.set (ParamIds::seqBpm, 140.0f);
    b.p.messageThreadWork();
    EXPECT_EQ (spy.until (sent (b.p, "BPM", "140.00")).size(), 1u);
}

TEST_F (LinkedPair, LinkedStartSendsPatternTempoAndATimeEightyMillisecondsAhead)
{
    a.p.getPatterns().select (6);
    a.set (ParamIds::seqBpm, 150.0f);
    a.p.messageThreadWork(); // the tempo goes out on this tick
    // Reads away the lines of the selection and the tick, so that the list compared below begins
    // with what the start sends.
    spy.until (sent (a.p, "BPM", "150.00"));

    // The moment of the start can't be known exactly, so it is bracketed: the requested time must
    // lie between these two readings, each plus the lead.
    const auto before = tarvo::InstanceLinks::nowNs();
    a.p.getTransport().local (true);
    const auto after = tarvo::InstanceLinks::nowNs();
    const auto t = a.p.getSequencer().startRequestNs.load();
    EXPECT_GE (t, before + tarvo::InstanceLinks::kLinkedStartLeadNs);
    EXPECT_LE (t, after + tarvo::InstanceLinks::kLinkedStartLeadNs);
    EXPECT_TRUE (a.p.getSequencer().runRequest.load());
    EXPECT_EQ (a.get (ParamIds::seqOn), 1.0f);

    // The order matters. Pattern and tempo go ahead of PLAY, so a receiver has both before it is
    // told to start, even if it missed the earlier lines.
    const std::vector<std::string> expected { sent (a.p, "PAT", "6"), sent (a.p, "BPM", "150.00"), sent (a.p, "PLAY", juce::String (t)) };
    EXPECT_EQ (spy.until (expected.back()), expected);

    // Run flag and start time are set on arrival, without a pass of b's message thread; only the
    // seqOn parameter waits for messageThreadWork. As the time is read right after the flag turns
    // true, the receiver has to store the time before the flag.
    ASSERT_TRUE (eventually ([&] { return b.p.getSequencer().runRequest.load(); }));
    EXPECT_EQ (b.p.getSequencer().startRequestNs.load(), t);
    b.p.messageThreadWork();
    EXPECT_EQ (b.get (ParamIds::seqOn), 1.0f);

    // Taken before the stop, so that exactly one more stop is counted whatever happened earlier.
    const auto stops = b.p.getSequencer().stopCount.load();
    a.p.getTransport().local (false);
    EXPECT_FALSE (a.p.getSequencer().runRequest.load());
    EXPECT_EQ (spy.until (sent (a.p, "STOP", "0")).size(), 1u);
    ASSERT_TRUE (eventually ([&] { return ! b.p.getSequencer().runRequest.load(); }));
    EXPECT_EQ (b.p.getSequencer().stopCount.load(), stops + 1);
}

TEST_F (LinkedPair, HostedInstanceTakesPatternAndTempoButNeitherObeysNorSendsTheTransport)
{
    // Only b is made to count as hosted; a keeps its default and acts as the sender.
    b.p.getLinks().setHostedOverride (1);
    a.set (ParamIds::seqBpm, 150.0f);
    a.p.getPatterns().select (9);
    a.p.getTransport().local (true);
    a.p.getPatterns().select (10); // after the PLAY: once it arrives, the PLAY has been handled
    ASSERT_TRUE (eventually ([&] { return b.p.getLinks().patternLink()->receivedPattern.load() == 10; }));
    // Shows that the PLAY did arrive, so the run flag below is false because b ignored it and not
    // because the line was late.
    EXPECT_EQ (b.p.getLinks().patternLink()->receivedTransport.load(), 1);
    EXPECT_FALSE (b.p.getSequencer().runRequest.load());

    b.p.messageThreadWork();
    EXPECT_EQ (b.p.getPatterns().currentIndex(), 10);
    EXPECT_NEAR (b.get (ParamIds::seqBpm), 150.0f, 1e-3f);
    EXPECT_FALSE (b.p.getSequencer().runRequest.load());
    EXPECT_EQ (b.p.getSequencer().startRequestNs.load(), 0);
    EXPECT_EQ (b.get (ParamIds::seqOn), 0.0f);

    // Its own start stays local.
    b.p.getTransport().local (true);
    EXPECT_TRUE (b.p.getSequencer().runRequest.load());
    // A start time of 0 means no shared moment was set: b starts without the lead that a linked
    // start adds.
    EXPECT_EQ (b.p.getSequencer().startRequestNs.load(), 0);
    EXPECT_TRUE (sentBefore (b.p, spy).empty());
}

TEST_F (LinkedPair, SwitchingOffDeletesTheLinkAndItsPortFile)
{
    // Fetched while the link exists, because patternLink() is null once it is switched off.
    const auto file = b.p.getLinks().patternLink()->getPortFile();
    ASSERT_TRUE (file.existsAsFile());
    // The switch is stored as the presence of a "link" property in the "mapping" child; switching
    // off removes the property.
    EXPECT_TRUE (b.p.getParameterTree().state.getChildWithName ("mapping").hasProperty ("link"));

    EXPECT_TRUE (b.p.getLinks().setInstanceLink (false));
    EXPECT_EQ (b.p.getLinks().patternLink(), nullptr);
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (b.p.getParameterTree().state.getChildWithName ("mapping").hasProperty ("link"));
    EXPECT_EQ (a.p.getLinks().linkedInstances(), 1); // the spy
}

TEST (ProcessorLink, PortFileOfAGoneProcessIsRemovedByTheNextSend)
{
    ProcessorRig a;
    ASSERT_TRUE (a.p.getLinks().setInstanceLink (true));
    // The file name starts with a process id, here one from goneProcessId(), and the text is a
    // port number.
    const auto stale = PatternLink::portFolder().getChildFile (juce::String (goneProcessId()) + "-dead.port");
    stale.replaceWithText ("40000");
    EXPECT_EQ (a.p.getLinks().linkedInstances(), 1); // counted until a send finds it stale

    a.p.getPatterns().select (3);
    // The selection sends at once, so the file is gone without a tick.
    EXPECT_FALSE (stale.exists());
    EXPECT_EQ (a.p.getLinks().linkedInstances(), 0);
}

TEST (ProcessorLink, LinkIsCreatedByTheTickWhileTheSwitchIsOn)
{
    ProcessorRig a;
    a.p.getLinks().restoreInstanceLink (true); // as restored from a mapping
    // Restoring only sets the switch. The link object is made, and below deleted, by
    // messageThreadWork.
    EXPECT_EQ (a.p.getLinks().patternLink(), nullptr);
    a.p.messageThreadWork();
    ASSERT_NE (a.p.getLinks().patternLink(), nullptr);
    EXPECT_TRUE (a.p.getLinks().patternLink()->isStarted());
    a.p.getLinks().restoreInstanceLink (false);
    a.p.messageThreadWork();
    EXPECT_EQ (a.p.getLinks().patternLink(), nullptr);
}

//==============================================================================
namespace
{
// A processor whose Link play head reads a timeline the test moves.
struct LinkRig : ProcessorRig
{
    LinkRig()
    {
        p.setRateAndBufferSizeDetails (kRate, kBlock); // as a host does before preparing
        p.getLinks().overrideAbletonLink (true);
        // The lambda reads the rig's members at each capture, so a test moves the timeline by
        // assigning to them. It holds this, so the rig must stay where it was built.
        p.getLinks().captureSlot().source = [this] { return LinkSync::Capture { true, sharedTempo, sharedBeat }; };
    }

    // The work list, 25 ms apart.
    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            // Time moves before the work runs, so windows measured in milliseconds pass without
            // real waiting.
            now += TarvoAudioProcessor::kTickMs;
            p.messageThreadWork();
        }
    }

    double sharedTempo = 120.0;
    double sharedBeat = 0.0;
};
} // namespace

TEST (ProcessorAbletonLink, InAPlugInHostItCannotBeSwitchedOn)
{
    ProcessorRig rig;
    // The rig's processor is not built under the standalone wrapper, so the request must be
    // refused without leaving an "abl" property in the mapping.
    rig.p.getLinks().setAbletonLink (true);
    EXPECT_FALSE (rig.p.getLinks().abletonLinkOn());
    EXPECT_FALSE (rig.p.getLinks().linkSync().isEnabled());
    EXPECT_FALSE (rig.p.getParameterTree().state.getChildWithName ("mapping").hasProperty ("abl"));
    rig.block();
    EXPECT_EQ (rig.p.getLinks().captureSlot().tempo.load(), 0.0); // the Link play head is never used
}

TEST (ProcessorAbletonLink, AloneTheLocalTempoBecomesTheGroupsAtTheEndOfTheWindow)
{
    // Under the standalone wrapper Link is available; its endpoint stays disabled
    // here (the switch is set directly), so pushes change only the local timeline.
    // Without audio the tick comes every 200 ms: the window still lasts 1.5 s.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    ProcessorRig rig;
    // The type applies to every processor built afterwards on this thread, so it is put back as
    // soon as the rig exists.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    rig.set (ParamIds::seqBpm, 133.0f);
    rig.p.getLinks().forceAbletonSwitchForTest (true);

    const auto tickAfter = [&rig] (juce::uint32 ms) {
        rig.now += ms;
        rig.p.messageThreadWork();
    };
    for (int i = 0; i < 7; ++i)
        tickAfter (200);
    // 7 x 200 + 99 = 1499 ms since the switch was set, one short of the window.
    tickAfter (99);
    EXPECT_TRUE (rig.p.getLinks().joining()) << "1499 ms";
    EXPECT_DOUBLE_EQ (rig.p.getLinks().linkSync().capture().tempo, 120.0); // nothing pushed while waiting

    tickAfter (1);
    EXPECT_FALSE (rig.p.getLinks().joining()) << "1500 ms";
    EXPECT_NEAR (rig.p.getLinks().linkSync().capture().tempo, 133.0, 1e-3);

    // Once the window is over, a local change is pushed by the next tick.
    rig.set (ParamIds::seqBpm, 140.0f);
    tickAfter (200);
    EXPECT_NEAR (rig.p.getLinks().linkSync().capture().tempo, 140.0, 1e-3);
    EXPECT_FALSE (rig.p.getLinks().linkSync().isEnabled());
}

TEST (ProcessorAbletonLink, APeersTempoIsFollowedWithinTheClamp)
{
    // Shared tempos are limited to 20..300 BPM: 175 passes unchanged, 600 becomes 300 and 10
    // becomes 20.
    const struct { double shared, adopted; } kCases[] = { { 175.0, 175.0 }, { 600.0, 300.0 }, { 10.0, 20.0 } };
    for (const auto& k : kCases)
    {
        LinkRig rig;
        rig.p.getLinks().setAbletonLink (true);
        EXPECT_TRUE (rig.p.getLinks().abletonLinkOn());
        EXPECT_FALSE (rig.p.getLinks().linkSync().isEnabled()); // the override keeps the endpoint off
        EXPECT_TRUE (rig.p.getParameterTree().state.getChildWithName ("mapping").hasProperty ("abl"));
        // 5 x 25 = 125 ms, well inside the join window, so the local tempo is neither replaced nor
        // settled yet.
        rig.tick (5); // alone so far
        EXPECT_NEAR (rig.get (ParamIds::seqBpm), 120.0f, 1e-3f);

        rig.sharedTempo = k.shared;
        // The block captures the moved tempo, so it has to run before the tick that adopts it.
        rig.block();
        rig.p.getLinks().setOverridePeers (1);
        rig.tick();
        EXPECT_FALSE (rig.p.getLinks().joining());
        EXPECT_NEAR (rig.get (ParamIds::seqBpm), k.adopted, 1e-3) << k.shared;
        // The limited value is pushed too: with 600 shared, 300 goes back.
        EXPECT_NEAR (rig.p.getLinks().tempoPushed(), k.adopted, 1e-3) << k.shared;
    }
}

TEST (ProcessorAbletonLink, PeersOnTheFirstTickGetTheLocalTempoInstead)
{
    LinkRig rig;
    rig.sharedTempo = 175.0;
    // Set before the switch, so the very first tick already sees a peer. The local 120 then wins
    // over the shared 175, unlike in the test above, where the peer appears after some ticks
    // alone.
    rig.p.getLinks().setOverridePeers (1);
    rig.p.getLinks().setAbletonLink (true);
    rig.block();
    rig.tick();
    EXPECT_NEAR (rig.get (ParamIds::seqBpm), 120.0f, 1e-3f);
    EXPECT_NEAR (rig.p.getLinks().tempoPushed(), 120.0, 1e-3);
}

TEST (ProcessorAbletonLink, StartWaitsForTheNextFourBeatBoundaryOfTheSharedTimeline)
{
    // 120 BPM at 48 kHz: 24000 samples a beat. From beat 13.2, beat 16 is
    // 67200 samples away: 128 samples into the 132nd 512-sample block.
    LinkRig rig;
    rig.p.getLinks().setAbletonLink (true);
    seq::Pattern pattern;
    // A single trig on the first step, so the start shows up as exactly one event.
    pattern.tracks[0].steps[0].trig = 1;
    rig.play (pattern);

    rig.sharedBeat = 13.2;
    // 512 / 24000, about 0.0213 beats.
    const double blockBeats = ProcessorRig::kBlock / 24000.0;
    // The shared beat moves on after each block. 131 blocks cover 67072 samples, which leaves 128
    // of the 67200 for the block after the loop.
    for (int k = 0; k < 131; ++k, rig.sharedBeat += blockBeats)
    {
        rig.block();
        ASSERT_EQ (rig.p.getSequencer().eventCount(), 0) << "block " << k;
        ASSERT_FALSE (rig.p.getLinks().linkPlayHead().playing) << "block " << k;
    }
    // The boundary is the next multiple of four after beat 13.2.
    EXPECT_DOUBLE_EQ (rig.p.getLinks().linkPlayHead().startBeat, 16.0);
    rig.block();
    EXPECT_TRUE (rig.p.getLinks().linkPlayHead().playing);
    ASSERT_EQ (rig.p.getSequencer().eventCount(), 1);
    EXPECT_EQ (rig.p.getSequencer().eventData()[0].track, 0);
    // One sample of tolerance for the rounding of the beats added up above.
    EXPECT_NEAR (rig.p.getSequencer().eventData()[0].offset, 128, 1);
}

TEST (ProcessorAbletonLink, SwitchingOffReturnsToTheHostsPlayHead)
{
    LinkRig rig;
    rig.p.getLinks().setAbletonLink (true);
    rig.sharedTempo = 90.0;
    rig.block();
    EXPECT_TRUE (rig.p.getLinks().capturing());
    EXPECT_EQ (rig.p.getLinks().captureSlot().tempo.load(), 90.0);

    rig.p.getLinks().setAbletonLink (false);
    EXPECT_FALSE (rig.p.getLinks().joining());
    EXPECT_FALSE (rig.p.getParameterTree().state.getChildWithName ("mapping").hasProperty ("abl"));
    // The change of play head shows once a block has been processed after the switch.
    rig.block();
    EXPECT_FALSE (rig.p.getLinks().capturing());
}
