// Linked processors in one process (one HOME, so one port-file folder): patterns,
// tempo and transport travel once and are never echoed; hosted instances ignore
// the transport. Ableton Link through its seams: the join window, the tempo
// exchange and the start on the shared four-beat boundary.
#include "engine/HoteStandalone.h"
#include "engine/PatternLinkWire.h"
#include "engine/ProcessorHarness.h"
#include "tests/engine/LinkTestSupport.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Builds the complete line as the spy receives it, from command, argument and sender's id. The
// comparison is textual, so the argument must be spelt as the sender formats it, such as "133.50"
// for 133.5 BPM.
std::string sent (TarvoAudioProcessor& from, const char* command, const juce::String& argument)
{
    return lien::line (command, argument.toStdString(), from.patternLink->id().toStdString());
}

// Sends a marker from an instance's link: what the spy got from that instance
// before the marker was sent before it (one socket to another keeps the order).
std::vector<std::string> sentBefore (TarvoAudioProcessor& from, LinkSpy& spy)
{
    from.patternLink->envoyerLigne ("PAT", "127");
    const auto id = " " + from.patternLink->id().toStdString();
    std::vector<std::string> fromIt;
    // Keeps the lines that end in a space and this instance's id. The space stops a longer id with
    // the same ending from matching, and the size test keeps the subtraction from wrapping round.
    for (const auto& d : spy.until (sent (from, "PAT", "127")))
        if (d.size() >= id.size() && d.compare (d.size() - id.size(), id.size(), id) == 0)
            fromIt.push_back (d);
    // The last line kept is the marker itself; without it, an empty result means the instance sent
    // nothing since the spy was last read.
    fromIt.pop_back();
    return fromIt;
}

// Two processors and a spy that listens beside them. The spy is a member, so it is in place before
// SetUp switches the links on and counts as a linked instance from the start.
struct LinkedPair : public ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (a.p.setLien (true));
        ASSERT_TRUE (b.p.setLien (true));
    }

    ProcessorRig a, b;
    LinkSpy spy;
};
} // namespace

TEST_F (LinkedPair, SelectedPatternIsSelectedOnTheOtherAndNotEchoed)
{
    EXPECT_EQ (a.p.instancesLiees(), 2); // b and the spy

    a.p.selectPattern (5);
    EXPECT_EQ (spy.until (sent (a.p, "PAT", "5")).size(), 1u);
    // The line arrives asynchronously and is parked in receivedPattern, so the test polls for it;
    // the tick that follows makes it the current pattern.
    ASSERT_TRUE (eventually ([&] { return b.p.patternLink->receivedPattern.load() == 5; }));
    b.p.travailThreadMessage();
    EXPECT_EQ (b.p.currentPattern, 5);
    // A second tick gives an echo the chance to go out, in case the applied pattern were mistaken
    // for a local change.
    b.p.travailThreadMessage();

    EXPECT_TRUE (sentBefore (b.p, spy).empty());
    EXPECT_EQ (a.p.currentPattern, 5);
}

TEST_F (LinkedPair, ReceivedTempoIsAppliedAndNotEchoedWhileALocalChangeIsSent)
{
    a.set (ParamIds::seqBpm, 133.5f);
    a.p.travailThreadMessage();
    EXPECT_EQ (spy.until (sent (a.p, "BPM", "133.50")).size(), 1u);

    // A tempo above 0 is the sign that a BPM line has come in; the value reaches the parameter on
    // the next tick.
    ASSERT_TRUE (eventually ([&] { return b.p.patternLink->receivedTempo.load() > 0.0; }));
    b.p.travailThreadMessage();
    EXPECT_NEAR (b.get (ParamIds::seqBpm), 133.5f, 1e-3f);
    b.p.travailThreadMessage();
    EXPECT_TRUE (sentBefore (b.p, spy).empty());

    // Holding back the echo of 133.5 must not hold back a later change made here, so a different
    // tempo has to go out on the next tick.
    b.set (ParamIds::seqBpm, 140.0f);
    b.p.travailThreadMessage();
    EXPECT_EQ (spy.until (sent (b.p, "BPM", "140.00")).size(), 1u);
}

TEST_F (LinkedPair, LinkedStartSendsPatternTempoAndATimeEightyMillisecondsAhead)
{
    a.p.selectPattern (6);
    a.set (ParamIds::seqBpm, 150.0f);
    a.p.travailThreadMessage(); // the tempo goes out on this tick
    // Reads the spy past the lines of the preparation. What it returns further down then begins
    // with the first line of the start itself, and the whole list can be compared.
    spy.until (sent (a.p, "BPM", "150.00"));

    // The two clock readings bracket the one taken inside transportLocal, so the requested start
    // must lie between them once the lead is added to both.
    const auto before = TarvoAudioProcessor::maintenantNs();
    a.p.transportLocal (true);
    const auto after = TarvoAudioProcessor::maintenantNs();
    const auto t = a.p.sequencer.startRequestNs.load();
    EXPECT_GE (t, before + TarvoAudioProcessor::kLinkedStartLeadNs);
    EXPECT_LE (t, after + TarvoAudioProcessor::kLinkedStartLeadNs);
    EXPECT_TRUE (a.p.sequencer.runRequest.load());
    EXPECT_EQ (a.get (ParamIds::seqOn), 1.0f);

    const std::vector<std::string> expected { sent (a.p, "PAT", "6"), sent (a.p, "BPM", "150.00"), sent (a.p, "PLAY", juce::String (t)) };
    EXPECT_EQ (spy.until (expected.back()), expected);

    ASSERT_TRUE (eventually ([&] { return b.p.sequencer.runRequest.load(); }));
    // Both sequencers hold the same absolute time, not one counted from the arrival of the line,
    // so the delay on the way does not shift the second start.
    EXPECT_EQ (b.p.sequencer.startRequestNs.load(), t);
    b.p.travailThreadMessage();
    EXPECT_EQ (b.get (ParamIds::seqOn), 1.0f);

    // Read before the stop goes out, so the check below counts just the stop that came over the
    // link.
    const auto stops = b.p.sequencer.stopCount.load();
    a.p.transportLocal (false);
    EXPECT_FALSE (a.p.sequencer.runRequest.load());
    EXPECT_EQ (spy.until (sent (a.p, "STOP", "0")).size(), 1u);
    ASSERT_TRUE (eventually ([&] { return ! b.p.sequencer.runRequest.load(); }));
    EXPECT_EQ (b.p.sequencer.stopCount.load(), stops + 1);
}

TEST_F (LinkedPair, HostedInstanceTakesPatternAndTempoButNeitherObeysNorSendsTheTransport)
{
    // Makes b behave as an instance inside a plug-in host, while a stays free to send the
    // transport.
    b.p.hostedOverride = 1;
    a.set (ParamIds::seqBpm, 150.0f);
    a.p.selectPattern (9);
    a.p.transportLocal (true);
    a.p.selectPattern (10); // after the PLAY: once it arrives, the PLAY has been handled
    ASSERT_TRUE (eventually ([&] { return b.p.patternLink->receivedPattern.load() == 10; }));
    // Shows that the PLAY did arrive, so the idle sequencer below means it was ignored and not
    // lost.
    EXPECT_EQ (b.p.patternLink->receivedTransport.load(), 1);
    EXPECT_FALSE (b.p.sequencer.runRequest.load());

    b.p.travailThreadMessage();
    EXPECT_EQ (b.p.currentPattern, 10);
    EXPECT_NEAR (b.get (ParamIds::seqBpm), 150.0f, 1e-3f);
    EXPECT_FALSE (b.p.sequencer.runRequest.load());
    EXPECT_EQ (b.p.sequencer.startRequestNs.load(), 0);
    EXPECT_EQ (b.get (ParamIds::seqOn), 0.0f);

    // Its own start stays local.
    b.p.transportLocal (true);
    EXPECT_TRUE (b.p.sequencer.runRequest.load());
    // A start time of 0 means no appointed moment: unlike a linked start, this one carries no
    // lead.
    EXPECT_EQ (b.p.sequencer.startRequestNs.load(), 0);
    EXPECT_TRUE (sentBefore (b.p, spy).empty());
}

TEST_F (LinkedPair, SwitchingOffDeletesTheLinkAndItsPortFile)
{
    // Taken while the link still exists, because setLien (false) leaves patternLink null and the
    // path could not be asked for afterwards.
    const auto file = b.p.patternLink->fichierPort();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (b.p.apvts.state.getChildWithName ("mapping").hasProperty ("link"));

    EXPECT_TRUE (b.p.setLien (false));
    EXPECT_EQ (b.p.patternLink, nullptr);
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (b.p.apvts.state.getChildWithName ("mapping").hasProperty ("link"));
    EXPECT_EQ (a.p.instancesLiees(), 1); // the spy
}

TEST (ProcessorLink, PortFileOfAGoneProcessIsRemovedByTheNextSend)
{
    ProcessorRig a;
    ASSERT_TRUE (a.p.setLien (true));
    // The file is named after a process that has ended, which is how a send can tell that nobody
    // listens on the port written in it.
    const auto stale = PatternLink::dossier().getChildFile (juce::String (goneProcessId()) + "-dead.port");
    stale.replaceWithText ("40000");
    EXPECT_EQ (a.p.instancesLiees(), 1); // counted until a send finds it stale

    a.p.selectPattern (3);
    EXPECT_FALSE (stale.exists());
    EXPECT_EQ (a.p.instancesLiees(), 0);
}

TEST (ProcessorLink, LinkIsCreatedByTheTickWhileTheSwitchIsOn)
{
    ProcessorRig a;
    // Sets the bare flag without setLien, so no link exists until the tick compares the flag with
    // what is there; the same comparison deletes the link again below.
    a.p.linkOn.store (true); // as restored from a mapping
    EXPECT_EQ (a.p.patternLink, nullptr);
    a.p.travailThreadMessage();
    ASSERT_NE (a.p.patternLink, nullptr);
    EXPECT_TRUE (a.p.patternLink->estDemarre());
    a.p.linkOn.store (false);
    a.p.travailThreadMessage();
    EXPECT_EQ (a.p.patternLink, nullptr);
}

//==============================================================================
namespace
{
// A processor whose Link play head reads a timeline the test moves.
struct LinkRig : ProcessorRig
{
    // The override lets Ableton Link be switched on although this is no standalone processor. The
    // source reads the members at the time of the call, so a test moves the timeline by assigning
    // to them; it captures this, so the rig must stay where it was built.
    LinkRig()
    {
        p.setRateAndBufferSizeDetails (kRate, kBlock); // as a host does before preparing
        p.linkOverride = true;
        p.linkCapture.source = [this] { return LinkSync::Capture { true, sharedTempo, sharedBeat }; };
    }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            p.travailThreadMessage();
    }

    double sharedTempo = 120.0;
    double sharedBeat = 0.0;
};
} // namespace

TEST (ProcessorAbletonLink, InAPlugInHostItCannotBeSwitchedOn)
{
    ProcessorRig rig;
    rig.p.setAblLink (true);
    EXPECT_FALSE (rig.p.ablOn.load());
    EXPECT_FALSE (rig.p.linkSync.isEnabled());
    EXPECT_FALSE (rig.p.apvts.state.getChildWithName ("mapping").hasProperty ("abl"));
    rig.block();
    EXPECT_EQ (rig.p.linkCapture.tempo.load(), 0.0); // the Link play head is never used
}

TEST (ProcessorAbletonLink, AloneTheLocalTempoBecomesTheGroupsAtTheEndOfTheWindow)
{
    // Under the standalone wrapper Link is available; its endpoint stays disabled
    // here (the switch is set directly), so pushes change only the local timeline.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    ProcessorRig rig;
    // The type applies to processors built after the call, so it is put back at once; otherwise
    // the rigs of later tests would count as standalone too.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    rig.set (ParamIds::seqBpm, 133.0f);
    rig.p.ablOn.store (true);
    // Opens the join window by hand, since the flag was set without setAblLink.
    rig.p.linkJoinTicks = kLinkJoinTicks;

    // Starts at 1 and so runs one tick fewer than the window is long, stopping just before the
    // tick that closes it.
    for (int i = 1; i < kLinkJoinTicks; ++i)
        rig.p.travailThreadMessage();
    EXPECT_EQ (rig.p.linkJoinTicks, 1);
    EXPECT_DOUBLE_EQ (rig.p.linkSync.capture().tempo, 120.0); // nothing pushed while waiting

    rig.p.travailThreadMessage();
    EXPECT_EQ (rig.p.linkJoinTicks, 0);
    EXPECT_NEAR (rig.p.linkSync.capture().tempo, 133.0, 1e-3);

    // With the window closed, a local change reaches the timeline on the very next tick.
    rig.set (ParamIds::seqBpm, 140.0f);
    rig.p.travailThreadMessage();
    EXPECT_NEAR (rig.p.linkSync.capture().tempo, 140.0, 1e-3);
    EXPECT_FALSE (rig.p.linkSync.isEnabled());
}

TEST (ProcessorAbletonLink, APeersTempoIsFollowedWithinTheClamp)
{
    // Shared tempo and what the parameter should take from it: 175 passes unchanged, 600 is held
    // at the upper limit of 300 and 10 is raised to the lower limit of 20.
    const struct { double shared, adopted; } kCases[] = { { 175.0, 175.0 }, { 600.0, 300.0 }, { 10.0, 20.0 } };
    for (const auto& k : kCases)
    {
        LinkRig rig;
        rig.p.setAblLink (true);
        EXPECT_TRUE (rig.p.ablOn.load());
        EXPECT_FALSE (rig.p.linkSync.isEnabled()); // the override keeps the endpoint off
        EXPECT_TRUE (rig.p.apvts.state.getChildWithName ("mapping").hasProperty ("abl"));
        rig.tick (5); // alone so far
        EXPECT_NEAR (rig.get (ParamIds::seqBpm), 120.0f, 1e-3f);

        rig.sharedTempo = k.shared;
        // The block comes before the tick because it is the block that captures the shared tempo;
        // the tick that first sees the peer then has the new value.
        rig.block();
        rig.p.linkOverridePeers = 1;
        rig.tick();
        EXPECT_EQ (rig.p.linkJoinTicks, 0);
        EXPECT_NEAR (rig.get (ParamIds::seqBpm), k.adopted, 1e-3) << k.shared;
        // The adopted tempo is also noted as the last one pushed, in its clamped form: 300 for a
        // shared 600.
        EXPECT_NEAR (rig.p.linkTempoPushed, k.adopted, 1e-3) << k.shared;
    }
}

TEST (ProcessorAbletonLink, PeersOnTheFirstTickGetTheLocalTempoInstead)
{
    LinkRig rig;
    rig.sharedTempo = 175.0;
    // The peer is there before the switch goes on, so no tick has passed alone. That is the
    // difference from the preceding test, and it makes the local 120 win over the shared 175.
    rig.p.linkOverridePeers = 1;
    rig.p.setAblLink (true);
    rig.block();
    rig.tick();
    EXPECT_NEAR (rig.get (ParamIds::seqBpm), 120.0f, 1e-3f);
    EXPECT_NEAR (rig.p.linkTempoPushed, 120.0, 1e-3);
}

TEST (ProcessorAbletonLink, StartWaitsForTheNextFourBeatBoundaryOfTheSharedTimeline)
{
    // 120 BPM at 48 kHz: 24000 samples a beat. From beat 13.2, beat 16 is
    // 67200 samples away: 128 samples into the 132nd 512-sample block.
    LinkRig rig;
    rig.p.setAblLink (true);
    seq::Pattern pattern;
    pattern.tracks[0].steps[0].trig = 1;
    rig.play (pattern);

    rig.sharedBeat = 13.2;
    const double blockBeats = ProcessorRig::kBlock / 24000.0;
    // The beat moves on after each block. 131 blocks are 67072 samples, so the loop leaves the
    // timeline 128 samples short of beat 16 and the next block contains the boundary.
    for (int k = 0; k < 131; ++k, rig.sharedBeat += blockBeats)
    {
        rig.block();
        ASSERT_EQ (rig.p.sequencer.eventCount(), 0) << "block " << k;
        ASSERT_FALSE (rig.p.linkPlayHead.playing) << "block " << k;
    }
    EXPECT_DOUBLE_EQ (rig.p.linkPlayHead.startBeat, 16.0);
    rig.block();
    EXPECT_TRUE (rig.p.linkPlayHead.playing);
    ASSERT_EQ (rig.p.sequencer.eventCount(), 1);
    EXPECT_EQ (rig.p.sequencer.eventData()[0].track, 0);
    // One sample of tolerance, because the offset comes from beats added up in floating point.
    EXPECT_NEAR (rig.p.sequencer.eventData()[0].offset, 128, 1);
}

TEST (ProcessorAbletonLink, SwitchingOffReturnsToTheHostsPlayHead)
{
    LinkRig rig;
    rig.p.setAblLink (true);
    // Differs from the 120 the rig starts with, so finding 90 in the capture shows that it came
    // from the source.
    rig.sharedTempo = 90.0;
    rig.block();
    EXPECT_TRUE (rig.p.linkCapturing);
    EXPECT_EQ (rig.p.linkCapture.tempo.load(), 90.0);

    rig.p.setAblLink (false);
    EXPECT_EQ (rig.p.linkJoinTicks, 0);
    EXPECT_FALSE (rig.p.apvts.state.getChildWithName ("mapping").hasProperty ("abl"));
    // Whether Link is being captured is settled in the audio block, so the switch shows there
    // after one more block.
    rig.block();
    EXPECT_FALSE (rig.p.linkCapturing);
}
