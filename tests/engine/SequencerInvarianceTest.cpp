// The same patterns rendered in blocks of any size give the same hits, also
// where steps fall half-way between two samples.
#include "engine/PatternTables.h"
#include "tests/engine/SequencerHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>

using namespace tarvo::seq;
using namespace tarvo::seq::test;

namespace
{
constexpr int64_t kTotal = 330000;
constexpr int64_t kFirstQueue = 20000;   // B queued here: takes over at step 16
constexpr int64_t kSecondQueue = 250000; // A again, with a row: at step 48

// Every feature that places or decides a hit, on one pattern.
std::unique_ptr<Pattern> patternA()
{
    auto p = makePattern();
    on (*p, 0, 0).micro = -12;                  // early: sounds before each boundary
    Step& accent = on (*p, 0, 4, 0.7f);
    accent.accent = 1;
    accent.ratchet = 3;
    on (*p, 0, 12).micro = 7;
    Step& tail = on (*p, 0, 15, 0.9f);
    tail.micro = 23;                            // late and ratcheted: straddles blocks and the boundary
    tail.ratchet = 8;
    tail.condition = 1;                         // 1:2

    for (int s = 1; s < 16; s += 2)
        on (*p, 1, s, 0.5f + 0.03f * (float) s); // odd counters: swung
    Step& swungTail = p->tracks[1].steps[7];
    swungTail.micro = 23;                       // with swing and eight hits: over two steps late
    swungTail.ratchet = 8;
    p->tracks[1].steps[9].probability = 40;
    p->tracks[1].steps[11].probability = 70;
    p->tracks[1].steps[11].condition = kNotFirst;
    p->tracks[1].steps[13].condition = kPre;
    p->tracks[1].steps[15].condition = kNotPre;

    Track& rnd = p->tracks[2];
    rnd.direction = kRnd;
    rnd.length = 7;
    rnd.speed = 4; // 3/4X
    for (int s = 0; s < 7; ++s)
    {
        Step& st = on (*p, 2, s, 0.3f + 0.1f * (float) s);
        st.probability = 60;
        st.ratchet = (uint8_t) (s % 3 == 0 ? 2 : 1);
        st.micro = (int8_t) (s * 5 - 15);
    }

    Track& ping = p->tracks[3];
    ping.direction = kPing;
    ping.length = 5;
    ping.speed = 3; // 2X
    on (*p, 3, 0).ratchet = 4;
    on (*p, 3, 2).ratchet = 6;
    on (*p, 3, 4).micro = -5;

    Track& rev = p->tracks[4];
    rev.direction = kRev;
    rev.length = 12;
    rev.speed = 5; // 3/2X
    on (*p, 4, 11).condition = kFill;
    on (*p, 4, 7).condition = kNotFill;
    on (*p, 4, 3).micro = 11;
    on (*p, 4, 0).micro = -9;

    p->tracks[5].speed = 1; // 1/2X
    p->tracks[5].length = 8;
    Step& slide = on (*p, 5, 2);
    slide.slide = 1;
    slide.ratchet = 8;
    slide.micro = 23;

    p->tracks[6].speed = 0; // 1/4X
    p->tracks[6].length = 4;
    on (*p, 6, 1).condition = 7; // 2:4
    on (*p, 6, 2).condition = kFirst;
    on (*p, 6, 3).probability = 50;
    return p;
}

// The pattern switched to: early first steps in every direction.
std::unique_ptr<Pattern> patternB()
{
    auto p = makePattern();
    on (*p, 8, 0).micro = -12;
    on (*p, 8, 6).ratchet = 4;
    Track& rev = p->tracks[9];
    rev.direction = kRev;
    rev.length = 6;
    on (*p, 9, 5).micro = -20; // the first step a reversed track plays
    on (*p, 9, 2);
    Track& rnd = p->tracks[10];
    rnd.direction = kRnd;
    rnd.length = 16;
    for (int s = 0; s < 16; ++s)
        on (*p, 10, s).micro = (int8_t) (-(s % 4) * 6);
    Step& late = on (*p, 11, 15);
    late.micro = 20;
    late.ratchet = 6;
    return p;
}

struct Rendering
{
    std::vector<Hit> hits;
    int passages = 0;
    double position = 0.0;
};

// A rate and tempo to render at, on the own clock or under a host's play head.
struct Run
{
    const char* name;
    bool hostDriven;
    double rate;
    double bpm;
};

void PrintTo (const Run& run, std::ostream* out)
{
    *out << run.name;
}

// At 48 kHz and 130 BPM steps last 5538.46 samples: hits fall between samples;
// at 44.1 kHz and 120 BPM 5512.5 samples: odd steps fall half-way between two,
// at 128 BPM 5167.97 samples: every sixteenth step does.
const Run kRuns[] = {
    { "FreeRunning", false, kRate, 130.0 },         { "HostPlayHead", true, kRate, 130.0 },
    { "FreeRunning44k120Bpm", false, 44100.0, 120.0 }, { "HostPlayHead44k120Bpm", true, 44100.0, 120.0 },
    { "FreeRunning44k128Bpm", false, 44100.0, 128.0 }, { "HostPlayHead44k128Bpm", true, 44100.0, 128.0 },
};

Rendering render (int blockSize, const Run& run)
{
    Harness h (blockSize, run.rate);
    h.hostDriven = run.hostDriven;
    h.bpm = run.bpm;
    h.swing = 70.0;
    const auto a = patternA();
    const auto b = patternB();
    EXPECT_TRUE (h.start (*a, 0));
    h.runPast (kFirstQueue, blockSize);
    EXPECT_EQ (h.seq->queuePattern (b.get(), 1, {}), Sequencer::QueueOutcome::queued);
    h.runPast (kSecondQueue, blockSize);
    h.seq->collectRetired();
    RowInfo row;
    row.startOffset = 3;
    row.mutes = 1u << 3;
    EXPECT_EQ (h.seq->queuePattern (a.get(), 0, row), Sequencer::QueueOutcome::queued);
    h.runTo (kTotal, blockSize);
    EXPECT_EQ (h.seq->urgentFrees(), 0u);
    std::sort (h.hits.begin(), h.hits.end());
    return { h.hits, h.seq->passages.load(), h.seq->position.load() };
}

class SequencerInvariance : public ::testing::TestWithParam<Run>
{
};
} // namespace

TEST_P (SequencerInvariance, HitsDoNotDependOnTheBlockSize)
{
    const Rendering reference = render (8192, GetParam());
    ASSERT_GT (reference.hits.size(), 150u);
    for (int track : { 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11 })
        EXPECT_TRUE (std::any_of (reference.hits.begin(), reference.hits.end(), [track] (const Hit& x) { return x.track == track; }))
            << "track " << track << " plays";

    for (int blockSize : { 1, 37, 64, 100, 511, 512, 4096 })
    {
        const Rendering run = render (blockSize, GetParam());
        EXPECT_EQ (run.passages, reference.passages) << "blocks of " << blockSize;
        EXPECT_NEAR (run.position, reference.position, 1e-9);
        ASSERT_EQ (run.hits.size(), reference.hits.size()) << "blocks of " << blockSize;
        for (size_t i = 0; i < run.hits.size(); ++i)
            ASSERT_EQ (run.hits[i], reference.hits[i])
                << "blocks of " << blockSize << ", hit " << i << ": sample " << run.hits[i].sample
                << " track " << run.hits[i].track << " vs sample " << reference.hits[i].sample
                << " track " << reference.hits[i].track;
    }
}

INSTANTIATE_TEST_SUITE_P (FreeAndHost, SequencerInvariance, ::testing::ValuesIn (kRuns),
                          [] (const ::testing::TestParamInfo<Run>& run) { return run.param.name; });

TEST (SequencerInvarianceCheck, FreeRunningAndHostDrivenAgree)
{
    for (size_t k = 0; k < std::size (kRuns); k += 2)
    {
        SCOPED_TRACE (kRuns[k].name);
        const Rendering freeRun = render (511, kRuns[k]);
        const Rendering host = render (511, kRuns[k + 1]);
        EXPECT_EQ (freeRun.hits, host.hits);
    }
}
