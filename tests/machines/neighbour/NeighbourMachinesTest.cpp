// The machines that process the preceding track: activity hold, re-arming,
// the neighbour block, and what each effect does to a test signal.
#include "machines/neighbour/NbChorus.h"
#include "machines/neighbour/NbComb.h"
#include "machines/neighbour/NbComp.h"
#include "machines/neighbour/NbDist.h"
#include "machines/neighbour/NbLadder.h"
#include "machines/neighbour/NbRing.h"
#include "machines/neighbour/NbSvf.h"
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using tarvo::NbBase;

constexpr double kRate = 48000.0;

// One row of the parameterised suite: how to build a machine and what the shared activity rules
// expect of it.
struct NbCase
{
    const char* name;
    // A factory rather than an instance, because tests build several fresh machines from one row
    // and compare them.
    std::function<std::unique_ptr<NbBase>()> make;
    double holdSeconds;
    // Settings under which the watched magnitudes are |input| + |output| (the comb
    // watches its line instead: no feedback and a dry output make both equal).
    std::vector<std::pair<int, float>> settings;
    bool watchesInputOnly = false; // the resonant filters, which may ring on by themselves
};

// GoogleTest finds this overload through the namespace of NbCase, so it has to stay beside the
// struct; failures then show the machine and its hold instead of raw bytes.
void PrintTo (const NbCase& c, std::ostream* os) { *os << "nb_" << c.name << ", held " << c.holdSeconds << " s"; }

// Gives every machine type the same signature, returning the base pointer, so that the table can
// hold them all.
template <class T>
std::unique_ptr<NbBase> makeNb()
{
    return std::make_unique<T>();
}

// Rows without a fifth value leave watchesInputOnly false. A new machine needs only a row here to
// run through every TEST_P below.
const NbCase kCases[] = {
    { "comb", makeNb<tarvo::NbComb>, 0.25, { { 1, 0.5f }, { 6, 0.0f } } },
    { "ring", makeNb<tarvo::NbRing>, 0.05, {} },
    { "comp", makeNb<tarvo::NbComp>, 0.05, {} },
    { "ladder", makeNb<tarvo::NbLadder>, 0.05, {}, true },
    { "svf", makeNb<tarvo::NbSvf>, 0.05, {}, true },
    { "dist", makeNb<tarvo::NbDist>, 0.05, {} },
    { "chorus", makeNb<tarvo::NbChorus>, 0.08, {} },
};

std::unique_ptr<NbBase> prepared (const NbCase& c, double rate = kRate)
{
    auto m = c.make();
    // The settings go in before prepare(), so the machine is prepared with them already in place.
    for (const auto& [index, value] : c.settings)
        m->setParam (index, value);
    m->prepare (rate, 64);
    return m;
}

// The phase starts at zero, so the first sample is exactly 0 and a machine fed this tone can only
// wake on a later one.
std::vector<float> sine (int n, float amplitude, double frequency, double rate = kRate)
{
    std::vector<float> x (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t> (i)] = amplitude * static_cast<float> (std::sin (6.283185307179586 * frequency * i / rate));
    return x;
}

// Feeds a block as the voice does: the neighbour block, then a render of the same length.
std::vector<float> feed (NbBase& m, const std::vector<float>& in)
{
    // Starts at zero because process() is skipped for an idle machine, whose output then reads as
    // silence.
    std::vector<float> out (in.size(), 0.0f);
    m.setInput (in.data(), static_cast<int> (in.size()));
    // Asked only after setInput(), since the new block is what may wake the machine.
    if (m.isActive())
        m.process (out.data(), static_cast<int> (in.size()));
    return out;
}

class NeighbourMachines : public ::testing::TestWithParam<NbCase>
{
};

// GoogleTest accepts only letters, digits and underscores in these names, and they must differ
// between rows.
std::string caseName (const ::testing::TestParamInfo<NbCase>& info) { return info.param.name; }
} // namespace

TEST_P (NeighbourMachines, HoldLengthIsTheTruncatedRateTimesSeconds)
{
    // The cast drops any fraction of a sample. The comb's 0.25 s at 44.1 kHz, for instance, is
    // 11025 samples.
    for (double rate : { 48000.0, 44100.0, 176400.0 })
        EXPECT_EQ (prepared (GetParam(), rate)->holdLength(), static_cast<int> (rate * GetParam().holdSeconds)) << rate;
    EXPECT_FALSE (GetParam().make()->isActive());
}

TEST_P (NeighbourMachines, GoesInactiveExactlyTheHoldLengthAfterTheLastSignal)
{
    auto m = prepared (GetParam());
    feed (*m, sine (512, 0.5f, 440.0));
    ASSERT_TRUE (m->isActive());

    // Silence one sample at a time, remembering the last sample the rule counts as signal.
    const float zero = 0.0f;
    // -1 stands for the last sample of the tone. If nothing later counts as signal, a hold of 2400
    // ends at index 2399, and 2399 - (-1) gives 2400 again.
    int last = -1;
    int ended = -1;
    // The limit of ten seconds turns a machine that never sleeps into a failed assertion instead
    // of an endless loop.
    for (int i = 0; i < 10 * static_cast<int> (kRate) && ended < 0; ++i)
    {
        float y = 0.0f;
        m->setInput (&zero, 1);
        m->process (&y, 1);
        // With silence coming in, only the output can move this mark. For the filters that watch
        // the input alone it stays at -1, however long they ring.
        if (std::abs (zero) + (GetParam().watchesInputOnly ? 0.0f : std::abs (y)) > NbBase::kSignalThreshold)
            last = i;
        if (! m->isActive())
            ended = i;
    }
    ASSERT_GE (ended, 0) << "never went inactive";
    EXPECT_EQ (ended - last, m->holdLength());
}

TEST_P (NeighbourMachines, APeakOfOneMillionthDoesNotRearm)
{
    auto m = prepared (GetParam());
    std::vector<float> faint (256, 0.0f);
    // Even samples alternate in sign with zeros between them, so the threshold is tried from both
    // sides.
    for (size_t i = 0; i < faint.size(); i += 2)
        faint[i] = (i % 4 == 0 ? 1.0e-6f : -1.0e-6f);

    m->setInput (faint.data(), static_cast<int> (faint.size()));
    EXPECT_FALSE (m->isActive());

    // A single sample at twice that level is enough to wake the machine; the rest of the block
    // stays at or below one millionth.
    faint[7] = 2.0e-6f;
    m->setInput (faint.data(), static_cast<int> (faint.size()));
    EXPECT_TRUE (m->isActive());
}

TEST_P (NeighbourMachines, MissingOrShortBlocksReadAsSilence)
{
    auto m = prepared (GetParam());
    m->setInput (nullptr, 64);
    m->setInput (nullptr, 0);
    EXPECT_FALSE (m->isActive());

    // A short block arms the machine; the samples beyond it are silence, not stale memory.
    std::vector<float> in = sine (64, 0.5f, 440.0);
    // Only 16 samples are supplied but 64 are rendered, so the last 48 run past the input.
    m->setInput (in.data(), 16);
    std::vector<float> out (64, 0.0f);
    m->process (out.data(), 64);
    EXPECT_TRUE (tarvo::test::allFinite (out));
    EXPECT_TRUE (m->isNeighbour());
}

TEST_P (NeighbourMachines, StaysFiniteOnSilenceLoudnessAndTrigs)
{
    auto m = prepared (GetParam());
    // Four times full scale drives the feedback paths and shapers hard. The same machine then
    // takes silence and the loud tone again, so a bad value left in its state would show up later.
    std::vector<float> loud = sine (4096, 4.0f, 3000.0);
    m->trigger (1.0f);
    EXPECT_TRUE (tarvo::test::allFinite (feed (*m, loud)));
    EXPECT_TRUE (tarvo::test::allFinite (feed (*m, std::vector<float> (4096, 0.0f))));
    m->trigger (2.0f);
    EXPECT_TRUE (tarvo::test::allFinite (feed (*m, loud)));
}

TEST_P (NeighbourMachines, ResetSilencesAtOnce)
{
    auto m = prepared (GetParam());
    m->trigger (1.0f);
    feed (*m, sine (256, 0.5f, 440.0));
    // Only 256 samples have passed since the trig, so without a reset the hold would still keep
    // the machine active.
    m->reset();
    EXPECT_FALSE (m->isActive());
}

// Fed in runs of any length, as a voice's segments cut them, a machine renders
// the same: it wakes on the first sample of signal and sleeps on the sample its
// hold runs out, and the filters that follow an envelope tune on their own count.
TEST_P (NeighbourMachines, RendersTheSameWhateverTheRunLengths)
{
    const int hold = prepared (GetParam())->holdLength();
    // Leaves room for both bursts and their holds. With a hold of 2400 the length is 11200, the
    // second burst covers 5438 to 6137, and 5062 samples remain for it to die away.
    const int n = 3 * hold + 4000;
    std::vector<float> in (static_cast<size_t> (n), 0.0f);
    const std::vector<float> tone = sine (700, 0.5f, 440.0);
    // The first burst starts at 1001, which is no multiple of 37, 512 or 4096, so the machine has
    // to wake in the middle of a run.
    for (const int at : { 1001, 1001 + 700 + hold + 1337 }) // the second burst after the hold ran out
        std::copy (tone.begin(), tone.end(), in.begin() + at);

    auto render = [&] (int run) {
        auto m = prepared (GetParam());
        m->trigger (0.8f);
        std::vector<float> out (static_cast<size_t> (n), 0.0f);
        for (int pos = 0; pos < n; pos += run)
        {
            // The last run is cut to what remains: for 11200 samples in runs of 512 it is 448.
            const int len = std::min (run, n - pos);
            m->setInput (in.data() + pos, len);
            if (m->isActive())
                m->process (out.data() + pos, len);
        }
        return out;
    };

    // Runs of one sample serve as the reference, as no wake or sleep can fall inside them.
    const std::vector<float> bySample = render (1);
    for (const int run : { 37, 512, 4096 })
    {
        const std::vector<float> out = render (run);
        // The comparison is exact. mismatch() stops at the first differing sample, or at n when
        // there is none, so the message tells where the renders part.
        const auto differ = std::mismatch (out.begin(), out.end(), bySample.begin());
        EXPECT_EQ (differ.first - out.begin(), n) << "runs of " << run << " differ from sample " << (differ.first - out.begin());
    }
}

INSTANTIATE_TEST_SUITE_P (All, NeighbourMachines, ::testing::ValuesIn (kCases), caseName);

TEST (NbComb, DelaysByTheRateOverThePitch)
{
    struct Case
    {
        float pitch;
        int delay;
    };
    // 20 Hz at 48 kHz: 2400 samples, within the line of 2408.
    const Case cases[] = { { 0.0f, 2400 }, { 0.5f, 240 }, { 1.0f, 24 } };
    // The pitch law is logarithmic from 20 to 2000 Hz, so 0.5 is their geometric mean, 200 Hz, and
    // the delay is 48000 / 200 = 240 samples.
    for (const Case& c : cases)
    {
        tarvo::NbComb comb;
        comb.setParam (0, c.pitch);
        comb.setParam (1, 0.5f); // no feedback
        comb.setParam (2, 1.0f); // feed-forward 100 %
        comb.setParam (3, 0.5f); // no blend of the input
        comb.prepare (kRate, 64);

        std::vector<float> in (4096, 0.0f);
        in[0] = 0.5f;
        const std::vector<float> out = feed (comb, in);
        int loudest = 0;
        // The strict comparison keeps the earliest of equal peaks, so a later repeat of the
        // impulse could not pass for the delay.
        for (int i = 1; i < 4096; ++i)
            if (std::abs (out[static_cast<size_t> (i)]) > std::abs (out[static_cast<size_t> (loudest)]))
                loudest = i;
        EXPECT_EQ (loudest, c.delay) << c.pitch;
        // The impulse of 0.5 comes out at tanh (0.5), about 0.462: full feed-forward passes it at
        // unity and the output is soft clipped.
        EXPECT_NEAR (out[static_cast<size_t> (loudest)], std::tanh (0.5f), 1.0e-6f);
    }
}

TEST (NbComb, ProcessBeforePrepareAddsNothing)
{
    tarvo::NbComb comb;
    std::vector<float> in = sine (64, 0.5f, 440.0);
    std::vector<float> out (64, 0.0f);
    comb.setInput (in.data(), 64);
    comb.process (out.data(), 64);
    EXPECT_EQ (tarvo::test::peak (out), 0.0f);
}

// With a steady input of 1, full depth and no ring, the ring machine's output is its envelope.
TEST (NbRing, RetriggerDuringTheDecayRestartsTheAttackFromTheCurrentLevel)
{
    tarvo::NbRing ring;
    ring.setParam (0, 0.5f); // attack about 14 ms
    ring.setParam (2, 0.3f); // decay about 18 ms
    ring.prepare (kRate, 64);
    EXPECT_FALSE (ring.isActive());
    ring.trigger (1.0f);
    // The trig alone wakes the machine, before any input has arrived.
    EXPECT_TRUE (ring.isActive());

    const std::vector<float> ones (64, 1.0f);
    std::vector<float> level;
    // 20 blocks are 1280 samples or 26.7 ms, which is past the 14 ms attack and part of the way
    // down the 18 ms decay.
    for (int b = 0; b < 20; ++b)
        for (float v : feed (ring, ones))
            level.push_back (v);
    const float peak = tarvo::test::peak (level);
    EXPECT_FLOAT_EQ (peak, 1.0f);
    const float before = level.back();
    // The level must lie clearly between silence and the peak. Otherwise a restart from zero or
    // from full level could not be told from one that continues.
    ASSERT_LT (before, 0.9f);
    ASSERT_GT (before, 0.001f);

    ring.trigger (1.0f);
    const std::vector<float> after = feed (ring, ones);
    // One sample after the trig the level has risen, but by less than 0.01: the attack neither
    // drops to zero first nor jumps to its top.
    EXPECT_GT (after[0], before);
    EXPECT_LT (after[0], before + 0.01f);
}

TEST (NbRing, EnvelopeEndsByItselfAndLeavesTheMachineIdle)
{
    tarvo::NbRing ring;
    ring.setParam (2, 0.0f); // 2 ms decay
    ring.prepare (kRate, 64);
    ring.trigger (0.8f);
    std::vector<float> silent (64, 0.0f);
    // 6400 samples are 133 ms, ample for the 2 ms decay and the 50 ms hold that follows it.
    for (int b = 0; b < 100; ++b)
        feed (ring, silent);
    EXPECT_FALSE (ring.isActive());
}

TEST (NbComp, ZeroInputStaysFiniteAndSilent)
{
    tarvo::NbComp comp;
    comp.setParam (5, 1.0f); // 48 dB duck
    comp.prepare (kRate, 64);
    feed (comp, sine (256, 0.9f, 440.0));
    comp.trigger (1.0f);
    // Zero has no finite level in decibels. The 1024 zeros are fewer than the hold of 2400, so the
    // machine is still awake and really processes them.
    const std::vector<float> out = feed (comp, std::vector<float> (1024, 0.0f));
    EXPECT_TRUE (tarvo::test::allFinite (out));
    EXPECT_EQ (tarvo::test::peak (out), 0.0f);
    // A detector left at infinity or NaN by the zeros would spoil this tone or mute it.
    const std::vector<float> again = feed (comp, sine (256, 0.5f, 440.0));
    EXPECT_TRUE (tarvo::test::allFinite (again));
    EXPECT_GT (tarvo::test::peak (again), 0.0f);
}

TEST (NbComp, TheSoftKneeJoinsBothSlopes)
{
    const float slope = 0.75f;
    // The first argument is the level above the threshold in dB, and the knee spans -3 to 3. It
    // leaves zero at -3 and meets the straight line at 3 with 0.75 * 3 = 2.25 dB; from there 12 dB
    // gives 9.
    EXPECT_EQ (tarvo::NbComp::wantedReduction (-3.5f, slope), 0.0f);
    EXPECT_NEAR (tarvo::NbComp::wantedReduction (-2.9999f, slope), 0.0f, 1.0e-6f);
    EXPECT_NEAR (tarvo::NbComp::wantedReduction (3.0001f, slope), slope * 3.0f, 1.0e-3f);
    EXPECT_NEAR (tarvo::NbComp::wantedReduction (2.9999f, slope), slope * 3.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (tarvo::NbComp::wantedReduction (12.0f, slope), 9.0f);
}

TEST (NbComp, TrigsDuckOnlyWithADuckDepth)
{
    for (float duck : { 0.0f, 0.5f })
    {
        tarvo::NbComp plain, ducked;
        for (tarvo::NbComp* c : { &plain, &ducked })
        {
            c->setParam (5, duck);
            c->prepare (kRate, 64);
        }
        ducked.trigger (1.0f);
        const std::vector<float> in = sine (512, 0.1f, 440.0);
        const float a = tarvo::test::peak (feed (plain, in));
        const float b = tarvo::test::peak (feed (ducked, in));
        // Without depth the trig must not change one bit of the output, hence the exact
        // comparison. With depth the peak has to fall by more than 6 dB.
        if (duck == 0.0f)
            EXPECT_EQ (a, b);
        else
            EXPECT_LT (b, 0.5f * a);
    }
}

TEST (NbFollowingFilters, FollowTheNeighbourOnlyWhileFollowIsOn)
{
    tarvo::NbLadder ladder;
    tarvo::NbSvf svf;
    for (NbBase* m : std::initializer_list<NbBase*> { &ladder, &svf })
    {
        EXPECT_TRUE (m->followsNotes());
        // Parameter 7 acts as a switch that turns on at 0.5, and it is on by default.
        m->setParam (7, 0.49f);
        EXPECT_FALSE (m->followsNotes());
        m->setParam (7, 0.5f);
        EXPECT_TRUE (m->followsNotes());
    }
    EXPECT_FALSE (tarvo::NbComb().followsNotes());
    EXPECT_FALSE (tarvo::NbComp().followsNotes());
}

// A trig opens the cut-off by the envelope: the high part of the neighbour passes louder.
TEST (NbFollowingFilters, ATrigOpensTheCutoff)
{
    const std::vector<float> bright = sine (2048, 0.3f, 3000.0);
    for (bool ladderMachine : { true, false })
    {
        // The return type is spelled out because the two branches return different pointer types,
        // which a lambda cannot deduce.
        auto make = [ladderMachine]() -> std::unique_ptr<NbBase> {
            if (ladderMachine)
                return std::make_unique<tarvo::NbLadder>();
            return std::make_unique<tarvo::NbSvf>();
        };
        auto still = make();
        auto opened = make();
        still->prepare (kRate, 64);
        opened->prepare (kRate, 64);
        opened->trigger (1.0f);
        const float a = tarvo::test::peak (feed (*still, bright));
        const float b = tarvo::test::peak (feed (*opened, bright));
        EXPECT_GT (b, 2.0f * a) << (ladderMachine ? "ladder" : "svf");
    }
}

TEST (NbDist, HalfwayModeRoundsUpToTheAsymmetricShaper)
{
    auto run = [] (float mode) {
        tarvo::NbDist dist;
        dist.setParam (0, mode);
        dist.prepare (kRate, 64);
        return feed (dist, sine (512, 0.5f, 440.0));
    };
    // The normalised mode picks one of four shapers by rounding mode * 3: 0.5 gives 1.5 and goes
    // up to 2, the same as 2/3, while 1/3 gives 1.
    EXPECT_EQ (run (0.5f), run (2.0f / 3.0f));
    EXPECT_NE (run (0.5f), run (1.0f / 3.0f));
}

TEST (NbDist, ModesShapeAsTheyShould)
{
    EXPECT_FLOAT_EQ (tarvo::NbDist::shape (0, 0.5f), std::tanh (0.5f));
    EXPECT_FLOAT_EQ (tarvo::NbDist::shape (1, 4.0f), 1.0f);
    EXPECT_FLOAT_EQ (tarvo::NbDist::shape (2, -2.0f), 0.6f * std::tanh (-1.5f / 0.6f));
    // The fold is a triangle of period 4 through the origin, falling first.
    EXPECT_FLOAT_EQ (tarvo::NbDist::shape (3, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ (tarvo::NbDist::shape (3, 1.0f), -1.0f);
    EXPECT_FLOAT_EQ (tarvo::NbDist::shape (3, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ (tarvo::NbDist::shape (3, -1.0f), 1.0f);
    // 5 lies one period of 4 beyond 1, so it folds to the same -1.
    EXPECT_FLOAT_EQ (tarvo::NbDist::shape (3, 5.0f), -1.0f);
}

TEST (NbChorus, DryMixPassesTheNeighbourUnchanged)
{
    tarvo::NbChorus chorus;
    chorus.setParam (5, 0.0f);
    chorus.prepare (kRate, 64);
    const std::vector<float> in = sine (512, 0.5f, 440.0);
    const std::vector<float> out = feed (chorus, in);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_FLOAT_EQ (out[i], in[i]);
}

TEST (NbChorus, WetSignalIsTheDelayedNeighbour)
{
    for (float mode : { 0.0f, 0.5f, 1.0f })
    {
        tarvo::NbChorus chorus;
        chorus.setParam (0, mode);
        chorus.setParam (5, 1.0f); // wet only
        chorus.prepare (kRate, 64);
        std::vector<float> in (4096, 0.0f);
        in[0] = 1.0f;
        const std::vector<float> out = feed (chorus, in);
        // Only the dry leak of cos(pi/2) before the shortest sweep position (12 ms less 6 ms, or 8 ms less 3 ms).
        const size_t earliest = static_cast<size_t> ((mode < 1.0f ? 0.006 : 0.005) * kRate) - 2;
        // The limits are 286 samples for the first two modes and 238 for the last, two short of
        // the sweep's minimum to leave room for interpolation. In float cos(pi/2) is not quite
        // zero, hence a tolerance.
        for (size_t i = 0; i < earliest; ++i)
            ASSERT_NEAR (out[i], 0.0f, 1.0e-7f) << mode << " at " << i;
        EXPECT_GT (tarvo::test::peak (out), 0.0f);
    }
}

TEST (NbResonantFilters, SelfOscillationLastsWhileTheNeighbourPlaysThenEnds)
{
    // At full resonance both filters drone on by themselves once excited.
    const NbCase droning[] = {
        { "ladder", makeNb<tarvo::NbLadder>, 0.05, { { 1, 1.0f } }, true },
        { "svf", makeNb<tarvo::NbSvf>, 0.05, { { 1, 1.0f } }, true },
    };
    for (const auto& c : droning)
    {
        SCOPED_TRACE (c.name);
        auto m = prepared (c);
        m->trigger (1.0f);
        feed (*m, sine (512, 0.5f, 440.0));
        // One sample less than the hold, so the machine is on its last active sample when it is
        // checked.
        const auto tail = feed (*m, std::vector<float> (static_cast<size_t> (m->holdLength()) - 1, 0.0f));
        EXPECT_TRUE (m->isActive());
        EXPECT_GT (tarvo::test::peak (tail, tail.size() / 2), 1.0e-3f) << "rings while the hold runs";
        // This zero completes the hold. The filter is still ringing, but its output does not
        // extend the time.
        feed (*m, std::vector<float> (1, 0.0f));
        EXPECT_FALSE (m->isActive()) << "ends a hold length after its input stopped";
    }
}

TEST (NbDist, TheAsymmetricShaperGoesQuietAfterItsInputStops)
{
    // Mode 2 turns silence into a constant that the DC blocker must take out entirely.
    const NbCase dist { "dist", makeNb<tarvo::NbDist>, 0.05, { { 0, 2.0f / 3.0f } } };
    auto m = prepared (dist);
    feed (*m, sine (512, 0.5f, 440.0));
    bool ended = false;
    // This machine counts its output as signal too, so a constant left above the threshold would
    // restart the hold on every sample and the loop would run out with the machine awake.
    for (int block = 0; block < 100 && ! ended; ++block) // 2 s
    {
        feed (*m, std::vector<float> (960, 0.0f));
        ended = ! m->isActive();
    }
    EXPECT_TRUE (ended);
}
