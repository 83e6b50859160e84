// Where the sequencer places its hits: tempo, speeds, swing, ratchets, micro
// timing, conditions and probability.
#include "engine/PatternTables.h"
#include "engine/SequencerTiming.h"
#include "tests/engine/SequencerHarness.h"

#include <gtest/gtest.h>

using namespace tarvo::seq;
using namespace tarvo::seq::test;

// Checks which hits play and where, against sample numbers worked out by hand. Apart from the
// counter hash test, which calls the timing functions alone, each test builds a pattern, starts a
// harness with it, renders blocks and compares the recorded hits. At 120 BPM and 48 kHz a 1X step
// lasts 6000 samples and sixteen of them 96000, and the expected values build on that. A run stops
// just before its target sample, so a hit due exactly there is absent.
TEST (SequencerTiming, SixteenStepLoopAt120BpmIs96000Samples)
{
    Harness h (512);
    EXPECT_EQ (h.seq->eventCapacity(), 272);
    auto p = makePattern();
    on (*p, 0, 0);
    on (*p, 0, 4);
    ASSERT_TRUE (h.start (*p));

    h.runTo (96000, 512);
    EXPECT_EQ (h.seq->passages.load(), 0) << "the boundary at 96000 belongs to the next block";
    EXPECT_NEAR (h.seq->position.load(), 16.0, 1e-9);
    // One more sample, number 96000 itself, is enough to cross the boundary and count the passage.
    h.block (1);
    EXPECT_EQ (h.seq->passages.load(), 1);
    h.runTo (192000, 512);
    EXPECT_EQ (samplesOf (h.hits), (std::vector<int64_t> { 0, 24000, 96000, 120000 }));
    EXPECT_EQ (h.seq->tempo.load(), 120.0);
    EXPECT_TRUE (h.seq->playing.load());

    // The event capacity follows from the largest block given to prepare: 272 for 512 samples
    // above, 1040 for 8192 here.
    Sequencer big;
    big.prepare (48000.0, 8192);
    EXPECT_EQ (big.eventCapacity(), 1040);
}

TEST (SequencerTiming, Speeds)
{
    struct Case { int speed; int64_t stepSamples; };
    // A track step lasts 6000 samples divided by the speed factor, so 3/4X gives 8000 and 3/2X
    // 4000. The last case, a speed outside the table, plays at 1X.
    const Case kCases[] = { { 0, 24000 }, { 1, 12000 }, { 2, 6000 }, { 3, 3000 }, { 4, 8000 }, { 5, 4000 }, { 9, 6000 } };
    for (const auto& c : kCases)
    {
        Harness h;
        auto p = makePattern();
        p->tracks[0].speed = (uint8_t) c.speed;
        p->tracks[0].length = 64;
        for (int s = 0; s < 64; ++s)
            on (*p, 0, s);
        ASSERT_TRUE (h.start (*p));
        // The extra sample lets in the fifth hit, which falls exactly on four steps.
        h.runTo (4 * c.stepSamples + 1, 700);
        EXPECT_EQ (samplesOf (h.hits), (std::vector<int64_t> { 0, c.stepSamples, 2 * c.stepSamples, 3 * c.stepSamples, 4 * c.stepSamples }))
            << speedName (c.speed);
    }
}

TEST (SequencerTiming, SwingDelaysOddCounters)
{
    struct Case { double swing; int speed; int64_t delay; };
    // The delay is (swing - 50) / 100 of the track's own step: 66 gives 0.16 x 6000 = 960 at 1X,
    // but 480 at 2X and 1920 at 1/2X. Swing is held between 50 and 75, so 40 delays nothing and 90
    // delays as much as 75.
    const Case kCases[] = {
        { 50.0, 2, 0 }, { 40.0, 2, 0 }, { 66.0, 2, 960 }, { 75.0, 2, 1500 }, { 90.0, 2, 1500 },
        { 66.0, 3, 480 }, { 66.0, 1, 1920 }, { 58.0, 2, 480 },
    };
    for (const auto& c : kCases)
    {
        Harness h;
        h.swing = c.swing;
        auto p = makePattern();
        p->tracks[0].speed = (uint8_t) c.speed;
        for (int s = 0; s < 4; ++s)
            on (*p, 0, s);
        ASSERT_TRUE (h.start (*p));
        const int64_t sps = (int64_t) (6000 / speedFactor (c.speed));
        h.runTo (4 * sps, 333);
        EXPECT_EQ (samplesOf (h.hits), (std::vector<int64_t> { 0, sps + c.delay, 2 * sps, 3 * sps + c.delay }))
            << "swing " << c.swing << " at " << speedName (c.speed);
    }
    // In C++ the remainder of a negative odd number by 2 is -1, so a test for 1 alone would miss
    // counter -1.
    EXPECT_DOUBLE_EQ (timing::swingDelay (-1, 66.0), 0.16) << "negative odd counters swing too";
    EXPECT_DOUBLE_EQ (timing::swingDelay (-2, 66.0), 0.0);
}

TEST (SequencerTiming, RatchetsSpreadAndDecay)
{
    struct Case { int ratchet; bool accent; int speed; int64_t spacing; int hits; float velocity; };
    // The hits divide the track's step evenly: four in 6000 samples fall 1500 apart, eight at 2X
    // 3000 / 8 = 375. A ratchet of 0 still plays once, and 12 is held to 8 hits, 750 apart.
    const Case kCases[] = {
        { 4, false, 2, 1500, 4, 0.8f }, { 4, true, 2, 1500, 4, 1.0f }, { 3, false, 2, 2000, 3, 0.8f },
        { 8, false, 3, 375, 8, 0.8f }, { 0, false, 2, 0, 1, 0.8f }, { 12, false, 2, 750, 8, 0.8f },
        { 2, false, 0, 12000, 2, 0.8f },
    };
    for (const auto& c : kCases)
    {
        for (int blockSize : { 8192, 1000 }) // 1000 cuts the ratchets between blocks
        {
            Harness h;
            auto p = makePattern();
            p->tracks[5].speed = (uint8_t) c.speed;
            Step& s = on (*p, 5, 0, 0.8f);
            s.ratchet = (uint8_t) c.ratchet;
            s.accent = c.accent ? 1 : 0;
            s.probability = 50;      // counter 0 of track 5 plays at 50 %
            s.condition = kFirst;    // and it is the first pass
            ASSERT_TRUE (h.start (*p));
            // One track step exactly, so the hits counted below are those of step 0 alone.
            h.runTo ((int64_t) (6000 / speedFactor (c.speed)), blockSize);
            ASSERT_EQ ((int) h.hits.size(), c.hits) << "ratchet " << c.ratchet << " blocks of " << blockSize;
            float v = c.velocity;
            // Each hit has 0.85 of the velocity before it: 0.8, 0.68, 0.578 and so on. An accent
            // raises only the starting value, here to 1.0.
            for (int k = 0; k < c.hits; ++k, v *= 0.85f)
            {
                EXPECT_EQ (h.hits[(size_t) k].sample, k * c.spacing);
                EXPECT_FLOAT_EQ (h.hits[(size_t) k].velocity, v);
                EXPECT_EQ (h.hits[(size_t) k].track, 5);
            }
        }
    }
    EXPECT_TRUE (timing::probabilityPlays (50, 0, 5)) << "the fixture relies on this outcome";
}

TEST (SequencerTiming, RatchetVelocitiesAreSinglePrecisionPowers)
{
    Harness h;
    auto p = makePattern();
    on (*p, 0, 0, 1.0f).ratchet = 4;
    ASSERT_TRUE (h.start (*p));
    h.block (6000);
    ASSERT_EQ (h.hits.size(), 4u);
    const float kExpected[] = { 1.0f, 0.85f, 0.7225f, 0.614125f };
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ (h.hits[(size_t) k].velocity, kExpected[k]);
}

TEST (SequencerTiming, MicroTimingAcrossTheLoopBoundary)
{
    Harness h;
    auto p = makePattern();
    // Micro counts in 24ths of a step, 250 samples here, so -12 is 3000 samples early: 96000 -
    // 3000 = 93000.
    on (*p, 0, 0).micro = -12;        // half a step early: the end of the previous pass
    // 15 x 6000 + 23 x 250 = 95750. The same step of counter -1 would fall at -250, before the
    // start, so it does not sound.
    on (*p, 1, 15).micro = 23;        // late, into the next pass
    Step& late = on (*p, 2, 15);
    late.micro = 12;
    // The two hits are 3000 apart, at 93000 and 96000, so the second sounds in the next pass. For
    // counter -1 they fall at -3000 and 0, and only the one at 0 is heard.
    late.ratchet = 2;
    ASSERT_TRUE (h.start (*p));
    h.runTo (2 * 96000, 4096);
    EXPECT_EQ (samplesOf (h.hitsOf (0)), (std::vector<int64_t> { 93000, 189000 })) << "the first hit would fall before the start";
    EXPECT_EQ (samplesOf (h.hitsOf (1)), (std::vector<int64_t> { 95750, 191750 }));
    EXPECT_EQ (samplesOf (h.hitsOf (2)), (std::vector<int64_t> { 0, 93000, 96000, 189000 }))
        << "a plain start plays the late hit of counter -1; 192000 is the next block's";
}

TEST (SequencerTiming, ConditionsFollowPassesAndPreviousResults)
{
    Harness h;
    // The switch stays on for the whole run, so the NOT FILL step must stay silent on every pass.
    h.seq->fill = true;
    auto p = makePattern();
    p->tracks[0].length = 4;
    Step& ratio = on (*p, 0, 0);
    ratio.condition = 1; // 1:2
    ratio.mute = 1;      // muted, its result still counts for PRE
    on (*p, 0, 1).condition = kPre;
    on (*p, 0, 2).condition = kNotPre;
    p->tracks[1].length = 4;
    on (*p, 1, 0).condition = kFirst;
    on (*p, 1, 1).condition = kNotFirst;
    on (*p, 1, 2).condition = kFill;
    on (*p, 1, 3).condition = kNotFill;
    ASSERT_TRUE (h.start (*p));
    // Four passes of a four-step track. On pass 1 the ratio fails, so PRE at step 5 is silent and
    // NOT PRE at step 6 plays.
    h.runTo (4 * 4 * 6000, 512);

    std::vector<int> steps0, steps1;
    for (const auto& hit : h.hitsOf (0))
        steps0.push_back ((int) (hit.sample / 6000));
    for (const auto& hit : h.hitsOf (1))
        steps1.push_back ((int) (hit.sample / 6000));
    EXPECT_EQ (steps0, (std::vector<int> { 1, 6, 9, 14 })) << "PRE on passes 0 and 2, NOT PRE on 1 and 3";
    EXPECT_EQ (steps1, (std::vector<int> { 0, 2, 5, 6, 9, 10, 13, 14 })) << "1ST once, FILL while the switch is on";
}

TEST (SequencerTiming, ProbabilityRepeats)
{
    auto p = makePattern();
    for (int s = 0; s < 16; ++s)
    {
        on (*p, 3, s).probability = 50;
        on (*p, 4, s).probability = 0;
        on (*p, 6, s).probability = 100;
    }
    auto render = [&p] (int blockSize)
    {
        Harness h;
        EXPECT_TRUE (h.start (*p));
        h.runTo (4 * 96000, blockSize);
        return h.hits;
    };
    const auto first = render (512);
    EXPECT_EQ (render (512), first) << "a second instance plays the same";
    EXPECT_EQ (render (3000), first);

    std::vector<int64_t> perPass[4];
    int played = 0;
    for (const auto& hit : first)
    {
        EXPECT_NE (hit.track, 4) << "probability 0 never plays";
        if (hit.track == 3)
        {
            // The run ends before 384000 and no step has micro timing, so the index stays within 0
            // to 3.
            perPass[hit.sample / 96000].push_back (hit.sample % 96000);
            ++played;
        }
    }
    // Track 3 has 64 draws at 50 %; the wide bounds only rule out a lopsided outcome, while the
    // exact one is tested through the counter hash.
    EXPECT_GT (played, 16);
    EXPECT_LT (played, 48);
    EXPECT_NE (perPass[0], perPass[1]) << "the outcome follows the absolute step counter";
    EXPECT_EQ ((int) std::count_if (first.begin(), first.end(), [] (const Hit& x) { return x.track == 6; }), 64);
}

TEST (SequencerTiming, ProbabilityFollowsTheCounterHash)
{
    // r x 100 of track 3 for counters -2..13 is 50.29 45.22 13.64 45.22 50.27
    // 83.37 39.96 97.86 80.42 76.88 67.07 15.43 57.10 81.24 98.82 63.41.
    const bool kAt50[] = { false, true, true, true, false, false, true, false,
                           false, false, false, true, false, false, false, false };
    // The table starts at counter -2, hence the shift by two. A step plays when its value is under
    // the probability: counter -1 with 45.22 does, counter -2 with 50.29 does not.
    for (int64_t c = -2; c < 14; ++c)
        EXPECT_EQ (timing::probabilityPlays (50, c, 3), kAt50[c + 2]) << "counter " << c;
    EXPECT_TRUE (timing::probabilityPlays (1, 1, 0)) << "0.05 % comes under 1 %";
    // Even a draw as low as 0.05 is not under 0.
    EXPECT_FALSE (timing::probabilityPlays (0, 1, 0));
    EXPECT_TRUE (timing::probabilityPlays (99, 12, 3)) << "98.82 is under 99";
    EXPECT_FALSE (timing::probabilityPlays (98, 12, 3));
}

TEST (SequencerTiming, ConditionResultIsStoredWhereTheStepBegins)
{
    auto p = makePattern();
    Step& first = on (*p, 0, 0);
    first.condition = kFirst;   // true on the first pass
    first.ratchet = 4;          // hits at 0, 1500, 3000, 4500
    Step& early = on (*p, 0, 1);
    early.condition = kNotFirst; // false there, stored at its first hit, 1000
    early.micro = -20;
    // Must read the false result of step 1 and stay silent. If the ratchet's hits at 1500, 3000 or
    // 4500 stored true again, this step would add a fifth hit at 12000.
    on (*p, 0, 2).condition = kPre;
    for (int blockSize : { 8192, 1800 }) // 1800 cuts the ratchets after the second hit
    {
        Harness h;
        ASSERT_TRUE (h.start (*p));
        h.runTo (3 * 6000, blockSize);
        EXPECT_EQ (h.hitsOf (0).size(), 4u) << "the later hits must not store the ratchet's result again; blocks of " << blockSize;
    }
}

TEST (SequencerTiming, SlideCarriesOneTrackStep)
{
    Harness h;
    auto p = makePattern();
    on (*p, 0, 0).slide = 1;
    on (*p, 1, 0);
    p->tracks[2].speed = 0;
    on (*p, 2, 0).slide = 1;
    ASSERT_TRUE (h.start (*p));
    h.block (64);
    // Read before another block is processed; the three hits share sample 0 and come in track
    // order.
    const Event* e = h.seq->eventData();
    ASSERT_EQ (h.hits.size(), 3u);
    // One step of the track's own speed: 6000 samples at 1X and, for track 2 at 1/4X, 24000. A
    // step without slide carries 0.
    EXPECT_EQ (e[0].slide, 6000);
    EXPECT_EQ (e[1].slide, 0);
    EXPECT_EQ (e[2].slide, 24000);
    // The events point into the sequencer's playing copy, not into the pattern handed to start.
    EXPECT_EQ (e[0].step, &h.seq->playingPattern().tracks[0].steps[0]);
    EXPECT_EQ (e[2].locks, &h.seq->playingPattern().tracks[2].patternLocks);
    EXPECT_EQ (timing::slideSamples (96000.0, 48000.0), 48000) << "at most one second";
    // The lower limit is one sample: 0.2 still gives 1, not 0.
    EXPECT_EQ (timing::slideSamples (0.2, 48000.0), 1);
}
