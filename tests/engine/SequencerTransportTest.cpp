// Run state, play head, synchronised start and row tempo.
#include "tests/engine/SequencerHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarvo::seq;
using namespace tarvo::seq::test;

namespace
{
// Feeds the sequencer hand-made play heads block by block and checks which steps sound at which
// sample, along with the run state, tempo and position it publishes. Some tests call process() on
// a bare Sequencer to control the head of each block; the others use the Harness, which gathers
// hits with their absolute sample. Most sums rest on 48 kHz and 120 BPM: 24000 samples per beat
// and four steps per beat, so 6000 samples per step.
PlayHeadState hostAt (double ppq, bool isPlaying, double bpm = 120.0)
{
    PlayHeadState h;
    h.present = true;
    h.isPlaying = isPlaying;
    h.ppq = ppq;
    h.bpm = bpm;
    return h;
}

// Carries only a clock reading; position and transport stay at their defaults, so the run request
// and the tempo argument decide.
PlayHeadState hostTime (uint64_t ns)
{
    PlayHeadState h;
    h.present = true;
    h.hostTimeNs = ns;
    return h;
}

// One trigger on each of the 16 steps, so the number of events in a block counts the step starts
// it holds and stepIndex tells which they were.
std::unique_ptr<Pattern> everyStep()
{
    auto p = makePattern();
    for (int s = 0; s < 16; ++s)
        on (*p, 0, s);
    return p;
}
} // namespace

TEST (SequencerTransport, StoppedOrSwitchedOffPlaysNothing)
{
    Harness h;
    auto p = everyStep();
    ASSERT_TRUE (h.seq->installPattern (p.get(), 0, true, {}));
    h.runTo (30000, 512);
    EXPECT_TRUE (h.hits.empty());
    EXPECT_FALSE (h.seq->playing.load());
    EXPECT_EQ (h.seq->position.load(), 0.0);

    // A run request while the sequencer is switched off sets playing but must not move the
    // position, or the later switch-on would begin in mid-pattern.
    h.seq->runRequest = true;
    h.seqOn = false;
    h.runTo (60000, 512);
    EXPECT_TRUE (h.hits.empty());
    EXPECT_TRUE (h.seq->playing.load()) << "the transport decision is still recorded";
    EXPECT_EQ (h.seq->position.load(), 0.0);

    h.seqOn = true;
    // A start at 60000 puts the next step at 66000, just outside this run, hence exactly one hit.
    h.runTo (66000, 512);
    EXPECT_EQ (h.hits.size(), 1u);
    EXPECT_EQ (h.hits[0].sample, 60000) << "a new start begins at step 0";
}

TEST (SequencerTransport, HostPlayHeadDrivesPositionTempoAndRun)
{
    Sequencer seq;
    seq.prepare (48000.0, 512);
    auto p = everyStep();
    ASSERT_TRUE (seq.installPattern (p.get(), 0, true, {}));

    // Beat 10.125 is step 40.5: step 41 falls 3000 samples into the block.
    int n = seq.process (hostAt (10.125, true), 4000, true, 120.0, 50.0);
    // Step 41 wraps to index 9 in the 16-step pattern (41 - 32); step 42 would fall at sample
    // 9000, beyond this block.
    ASSERT_EQ (n, 1);
    EXPECT_EQ (seq.eventData()[0].offset, 3000);
    EXPECT_EQ (seq.eventData()[0].stepIndex, 9);
    EXPECT_TRUE (seq.hostDriven.load());
    EXPECT_TRUE (seq.playing.load());

    // The steps lie at samples 0, 1500 and 3000, and a length of 3001 takes in the third one by a
    // single sample.
    n = seq.process (hostAt (0.0, true, 480.0), 3001, true, 120.0, 50.0);
    EXPECT_EQ (n, 3) << "the host tempo is taken unclamped: 1500 samples per step";
    EXPECT_EQ (seq.tempo.load(), 480.0);

    n = seq.process (hostAt (3.0, false), 512, true, 120.0, 50.0);
    EXPECT_EQ (n, 0);
    EXPECT_FALSE (seq.playing.load());
    EXPECT_TRUE (seq.hostDriven.load());
    seq.runRequest = true;
    n = seq.process (hostAt (3.0, false), 512, true, 120.0, 50.0);
    EXPECT_FALSE (seq.playing.load()) << "a head that reports a position decides even against the run request";

    PlayHeadState noPosition;
    noPosition.present = true; // neither playing nor a position: the run request decides
    seq.process (noPosition, 512, true, 120.0, 50.0);
    EXPECT_TRUE (seq.playing.load());
    EXPECT_FALSE (seq.hostDriven.load());
}

TEST (SequencerTransport, NonFiniteHostValuesAreIgnored)
{
    Sequencer seq;
    seq.prepare (48000.0, 512);
    seq.runRequest = true;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With no usable tempo from the head, the tempo argument of 130 applies; when that is not a
    // number either, the tempo becomes 120.
    PlayHeadState h = hostAt (nan, true, nan);
    seq.process (h, 512, true, 130.0, 50.0);
    EXPECT_EQ (seq.tempo.load(), 130.0);
    EXPECT_TRUE (std::isfinite (seq.position.load()));
    seq.process (PlayHeadState {}, 512, true, nan, nan);
    EXPECT_EQ (seq.tempo.load(), 120.0);
    EXPECT_TRUE (std::isfinite (seq.position.load()));
}

TEST (SequencerTransport, TempoBoundsAndZeroTempo)
{
    Sequencer seq;
    seq.prepare (48000.0, 512);
    seq.runRequest = true;
    seq.process (PlayHeadState {}, 512, true, 1000.0, 50.0);
    EXPECT_EQ (seq.tempo.load(), 300.0);
    seq.process (PlayHeadState {}, 512, true, 5.0, 50.0);
    EXPECT_EQ (seq.tempo.load(), 20.0);

    auto p = everyStep();
    ASSERT_TRUE (seq.installPattern (p.get(), 0, true, {}));
    // The two free-running blocks have moved the position off 0, so the 0.0 read after the host
    // block comes from the host's beat and is not a leftover.
    const double before = seq.position.load();
    EXPECT_EQ (seq.process (hostAt (0.0, true, 0.0), 6000, true, 120.0, 50.0), 0) << "no events at tempo 0";
    EXPECT_EQ (seq.position.load(), 0.0);
    EXPECT_NE (before, 0.0);
}

TEST (SequencerTransport, SynchronisedStart)
{
    struct Case { double aheadMs; int64_t firstHit; int firstStep; };
    const Case kCases[] = {
        { 1.0, 48, 0 },          // within the block: starts at its sample
        { 100.0, 4800, 0 },      // a later block
        { -500.0, 0, 4 },        // half a second late: catches up four steps
        { -1500.0, 0, 0 },       // over a second late: starts now
        { 2500.0, 0, 0 },        // over two seconds ahead: starts now
    };
    for (const auto& c : kCases)
    {
        Sequencer seq;
        seq.prepare (48000.0, 512);
        auto p = everyStep();
        ASSERT_TRUE (seq.installPattern (p.get(), 0, true, {}));
        const uint64_t t0 = 1'000'000'000'000ull;
        seq.startRequestNs = (int64_t) t0 + (int64_t) (c.aheadMs * 1e6);
        seq.runRequest = true;
        int64_t rendered = 0;
        int64_t firstHit = -1;
        int firstStep = -1;
        while (firstHit < 0 && rendered < 48000)
        {
            // The clock advances with the rendered samples. A start 100 ms ahead lies at sample
            // 4800, so the block that begins at 4608 finds it at offset 192.
            const int n = seq.process (hostTime (t0 + (uint64_t) (rendered * 1e9 / 48000.0)), 512, true, 120.0, 50.0);
            if (n > 0)
            {
                firstHit = rendered + seq.eventData()[0].offset;
                firstStep = seq.eventData()[0].stepIndex;
            }
            rendered += 512;
        }
        EXPECT_EQ (firstHit, c.firstHit) << c.aheadMs << " ms";
        EXPECT_EQ (firstStep, c.firstStep) << c.aheadMs << " ms";
        EXPECT_EQ (seq.startRequestNs.load(), 0);
    }

    Sequencer noClock;
    noClock.prepare (48000.0, 512);
    noClock.startRequestNs = 123;
    noClock.runRequest = true;
    noClock.process (PlayHeadState {}, 512, true, 120.0, 50.0);
    EXPECT_TRUE (noClock.playing.load()) << "no host time: starts at once";
    EXPECT_EQ (noClock.startRequestNs.load(), 0);
}

TEST (SequencerTransport, RowTempoAndItsForgetting)
{
    Harness h;
    auto p = everyStep();
    RowInfo row;
    row.tempo = 90;
    ASSERT_TRUE (h.start (*p, 0, row));
    h.block (512);
    EXPECT_EQ (h.seq->tempo.load(), 90.0);
    h.seq->runRequest = false;
    h.block (512);
    EXPECT_EQ (h.seq->tempo.load(), 90.0) << "the row tempo outlives a stop";
    // A one-shot flag: the next block drops the row tempo, returns to 120 and clears the flag.
    h.seq->forgetRowTempo = true;
    h.block (512);
    EXPECT_EQ (h.seq->tempo.load(), 120.0);
    EXPECT_FALSE (h.seq->forgetRowTempo.load());
}

TEST (SequencerTransport, EndOfSongRowStopsTheRun)
{
    Harness h;
    auto p = everyStep();
    ASSERT_TRUE (h.start (*p));
    h.runTo (6000, 512);
    auto end = makePattern();
    RowInfo last;
    last.stopAtStart = 1;
    ASSERT_EQ (h.seq->queuePattern (end.get(), -1, last), Sequencer::QueueOutcome::queued);
    // The pattern ends at 16 x 6000 = 96000, so this stops 100 samples short and the next block
    // contains the boundary.
    h.runTo (95900, 512);
    EXPECT_TRUE (h.seq->runRequest.load());
    h.block (512); // crosses the boundary: the end row takes over
    EXPECT_EQ (h.seq->playingIndex.load(), -1);
    EXPECT_TRUE (h.seq->runRequest.load()) << "this block began before the row";
    // This block starts inside the end row and withdraws the run request, but it still counts as
    // playing; the stop shows in playing one block later.
    h.block (512);
    EXPECT_FALSE (h.seq->runRequest.load());
    EXPECT_TRUE (h.seq->playing.load());
    h.block (512);
    EXPECT_FALSE (h.seq->playing.load());
}

TEST (SequencerTransport, HostJumpBackBeforeTheRowRestartsIt)
{
    Sequencer seq;
    seq.prepare (48000.0, 8192);
    auto a = everyStep();
    auto b = everyStep();
    ASSERT_TRUE (seq.installPattern (a.get(), 0, true, {}));
    double beat = 0.0;
    // Keeps the host in step with the audio: a 6000-sample block moves it by exactly 0.25 beat, or
    // one step.
    auto block = [&] (int n) { seq.process (hostAt (beat, true), n, true, 120.0, 50.0); beat += n / 24000.0; };
    for (int i = 0; i < 20; ++i)
        block (6000);
    // Twenty blocks reach step 20, in the second pass of the first pattern, so the queued one
    // takes over at 32 and not at 16.
    RowInfo row;
    row.startOffset = 2;
    ASSERT_EQ (seq.queuePattern (b.get(), 1, row), Sequencer::QueueOutcome::queued);
    while (beat < 9.0) // past the boundary at step 32 and the end of the transition
        block (6000);
    EXPECT_EQ (seq.playingIndex.load(), 1);
    EXPECT_EQ (seq.rowStartShown.load(), 32.0);
    // The origin is the row start less the start offset: 32 - 2 = 30. After the jump to beat 0 the
    // same sum gives 0 - 2 = -2.
    EXPECT_EQ (seq.originShown.load(), 30.0);

    beat = 8.5; // step 34: still within the row
    block (512);
    EXPECT_EQ (seq.rowStartShown.load(), 32.0);
    EXPECT_EQ (seq.originShown.load(), 30.0);

    beat = 0.0;
    block (512);
    EXPECT_EQ (seq.rowStartShown.load(), 0.0);
    EXPECT_EQ (seq.originShown.load(), -2.0);
}

TEST (SequencerTransport, ZeroSampleBlockOnlyServesTheInstallSlot)
{
    Sequencer seq;
    seq.prepare (48000.0, 512);
    seq.runRequest = true;
    auto p = everyStep();
    ASSERT_TRUE (seq.installPattern (p.get(), 7, true, {}));
    // Even with a run request waiting, a block without samples neither starts the transport nor
    // moves the position; it only completes the install.
    EXPECT_EQ (seq.process (PlayHeadState {}, 0, true, 120.0, 50.0), 0);
    EXPECT_FALSE (seq.installPending());
    EXPECT_EQ (seq.playingIndex.load(), 7);
    EXPECT_FALSE (seq.playing.load());
    EXPECT_EQ (seq.position.load(), 0.0);
}
