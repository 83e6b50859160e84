// The pitched synthesisers: chord stacks, voices, the chip's stepped envelope,
// silent settings, pure FM and the end of every note.
#include "machines/synth/SyChip.h"
#include "machines/synth/SyChord.h"
#include "machines/synth/SyDuo.h"
#include "machines/synth/SyFm.h"
#include "machines/synth/SyMono.h"
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace
{
// Checks the pitched synthesisers in two ways. Single tests look at what is particular to one
// machine, such as chord stacks, envelope steps or a missing overtone, by setting parameters,
// preparing, triggering and measuring the rendered samples. The `Synths` suite then runs every
// machine in `kSynths` through the common Machine interface with the same expectations. Each run
// takes a new machine from the entry's factory, so no state passes from one test to another.
constexpr double kRate = 48000.0;

using tarvo::test::windowedMagnitudeAt;
using tarvo::test::renderMachine;

struct StackCase
{
    int chord, inversion;
    std::array<int, 4> notes;
};

// Notes are semitones above the root. Each inversion step raises one more of the first three by an
// octave and leaves them in place without sorting: 0, 12, 19, 24 becomes 12, 24, 19, 24 after two
// steps.
const StackCase kStacks[] = {
    { 9, 2, { 12, 24, 19, 24 } }, // the octave-and-fifth chord, second inversion
    { 1, 0, { 0, 4, 7, 12 } },
    { 1, 3, { 12, 16, 19, 12 } }, // the fourth note is never raised
    { 10, 1, { 12, 3, 6, 9 } },
    { 0, 0, { 0, 4, 7, 12 } },   // below the table: chord 1
    { 12, 0, { 0, 4, 8, 12 } },  // above it: chord 11
};

// Holds a factory, not a machine, so the table can be a constant while each test owns a machine it
// may change.
struct SynthCase
{
    const char* name;
    std::function<std::unique_ptr<tarvo::Machine>()> make;
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter when a test
// fails.
void PrintTo (const SynthCase& c, std::ostream* os) { *os << "sy_" << c.name; }

const SynthCase kSynths[] = {
    { "chord", tarvo::test::makeMachine<tarvo::SyChord> }, { "chip", tarvo::test::makeMachine<tarvo::SyChip> }, { "mono", tarvo::test::makeMachine<tarvo::SyMono> },
    { "duo", tarvo::test::makeMachine<tarvo::SyDuo> },     { "fm", tarvo::test::makeMachine<tarvo::SyFm> },
};

class Synths : public ::testing::TestWithParam<SynthCase>
{
};

// The result becomes part of the test's name, so names in the table must be unique and made of
// letters, digits or underscores.
std::string synthName (const ::testing::TestParamInfo<SynthCase>& info) { return info.param.name; }

// Renders a note to its end (at most 20 s); the number of samples it lasted goes to `length`.
std::vector<float> wholeNote (tarvo::Machine& m, int* length = nullptr)
{
    // The cap is 960000 samples. A note that never ends returns at that length with the machine
    // still active, which callers catch by checking isActive() afterwards.
    auto out = tarvo::test::renderToEnd (m, 20 * static_cast<int> (kRate));
    if (length != nullptr)
        *length = static_cast<int> (out.size());
    return out;
}
} // namespace

TEST (SyChord, StacksFollowTheChordAndInversion)
{
    for (const StackCase& c : kStacks)
        EXPECT_EQ (tarvo::SyChord::stack (c.chord, c.inversion), c.notes) << c.chord << "/" << c.inversion;
}

TEST (SyChord, NoVoicesSettingPlaysTheRootAlone)
{
    // Measures the root, about 158.9 Hz, and the note four semitones up, about 200.2 Hz. Detune is
    // off so that each note's energy stays at one frequency.
    auto thirdOf = [] (float voices) {
        tarvo::SyChord chord;
        chord.setParam (2, voices);
        chord.setParam (5, 0.0f); // no detune
        chord.prepare (kRate, 256);
        chord.trigger (1.0f);
        const std::vector<float> out = renderMachine (chord, 8192);
        const double root = 20.0 * std::pow (100.0, 0.45);
        return std::make_pair (windowedMagnitudeAt (out, root, kRate), windowedMagnitudeAt (out, root * std::exp2 (4.0 / 12.0), kRate));
    };
    const auto [rootAlone, thirdAlone] = thirdOf (0.0f);
    const auto [rootFull, thirdFull] = thirdOf (1.0f);
    EXPECT_LT (thirdAlone, 0.02 * rootAlone);
    EXPECT_GT (thirdFull, 0.3 * rootFull);
}

// With noise at 100 % the chip's samples are +-amplitude times its envelope,
// so the envelope itself shows: 16 levels, k / 15.
TEST (SyChip, EnvelopeIsQuantisedToSixteenLevels)
{
    tarvo::SyChip chip;
    chip.setParam (4, 1.0f);
    chip.setParam (6, 0.6f);
    chip.prepare (kRate, 256);
    chip.trigger (1.0f);
    const std::vector<float> out = wholeNote (chip);
    ASSERT_FALSE (out.empty());

    std::set<int> levels;
    int previous = 15;
    // The attack is 0.5 ms, 24 samples at 48 kHz, and one more for the edge. The level rises
    // during it, so the falling check starts after it.
    const size_t attack = static_cast<size_t> (0.0005 * kRate) + 1;
    for (size_t i = 0; i < out.size(); ++i)
    {
        // Full level is an amplitude of 0.8, so this turns a sample into a step number: 0.8 gives
        // 15 and 0.4 would give 7.5, which is no valid step.
        const float steps = std::abs (out[i]) / 0.8f * 15.0f;
        const int k = static_cast<int> (std::lround (steps));
        ASSERT_NEAR (steps, static_cast<float> (k), 1.0e-4f) << "sample " << i;
        levels.insert (k);
        if (i > attack)
        {
            ASSERT_LE (k, previous) << "sample " << i; // steps only go down during the decay
            previous = k;
        }
    }
    EXPECT_EQ (levels.size(), 16u);
    // 0.5 * 15 = 7.5 rounds up to 8.
    EXPECT_EQ (tarvo::SyChip::quantisedLevel (0.5f), 8.0f / 15.0f);
}

TEST (SyMono, AllLevelsAtZeroOutputZerosNotNaN)
{
    tarvo::SyMono mono;
    for (int i : { 1, 2, 4, 6 })
        mono.setParam (i, 0.0f);
    mono.prepare (kRate, 256);
    mono.trigger (1.0f);
    int length = 0;
    const std::vector<float> out = wholeNote (mono, &length);
    // NaN is unequal to everything, itself included, so this comparison also fails on a division
    // by a zero sum of levels.
    for (float v : out)
        ASSERT_EQ (v, 0.0f);
    EXPECT_FALSE (mono.isActive());
    EXPECT_GT (length, 0);
}

TEST (SyFm, NoBrightnessIsAPureSineAtThePitch)
{
    tarvo::SyFm fm;
    fm.setParam (3, 0.0f);
    fm.prepare (kRate, 256);
    fm.trigger (1.0f);
    const std::vector<float> out = renderMachine (fm, 8192);
    // About 158.9 Hz, or 27.1 cycles in 8192 samples. As that is no whole number of cycles, the
    // window is needed to keep the fundamental from leaking into the overtone readings.
    const double f = 20.0 * std::pow (100.0, 0.45);
    const double fundamental = windowedMagnitudeAt (out, f, kRate);
    EXPECT_LT (windowedMagnitudeAt (out, 2.0 * f, kRate), 0.01 * fundamental);
    EXPECT_LT (windowedMagnitudeAt (out, 3.0 * f, kRate), 0.01 * fundamental);
}

TEST (SyFm, RatioIndexPicksTheTableRatio)
{
    EXPECT_EQ (tarvo::SyFm::kRatios[1], 1.0f);
    EXPECT_EQ (tarvo::SyFm::kRatios[8], 14.0f);
}

TEST_P (Synths, NoteStartsPlaysAndEndsByItself)
{
    auto m = GetParam().make();
    m->prepare (kRate, 256);
    EXPECT_FALSE (m->isActive());
    m->trigger (1.0f);
    ASSERT_TRUE (m->isActive());
    int length = 0;
    const std::vector<float> out = wholeNote (*m, &length);
    EXPECT_FALSE (m->isActive());
    EXPECT_TRUE (tarvo::test::allFinite (out));
    EXPECT_GT (tarvo::test::peak (out), 0.05f);
    EXPECT_LT (tarvo::test::peak (out), 2.0f);
}

TEST_P (Synths, ZeroVelocityRunsItsEnvelopeSilently)
{
    auto m = GetParam().make();
    m->prepare (kRate, 256);
    // A negative velocity counts as zero. If it merely inverted the signal, the peak below would
    // not be zero; the note still has to run and end.
    m->trigger (-0.5f);
    ASSERT_TRUE (m->isActive());
    const std::vector<float> out = wholeNote (*m);
    EXPECT_FALSE (m->isActive());
    EXPECT_EQ (tarvo::test::peak (out), 0.0f);
}

TEST_P (Synths, ExtremeSettingsStayFinite)
{
    for (float v : { 0.0f, 1.0f })
    {
        auto m = GetParam().make();
        for (int i = 0; i < 8; ++i)
            m->setParam (i, v);
        // At 8000 Hz that limit is 3600 Hz. The parameters are set before prepare, so it already
        // meets the extreme values.
        m->prepare (8000.0, 256); // pitch above 0.45 of the rate at the top
        m->trigger (1.0f);
        const std::vector<float> out = renderMachine (*m, 8000);
        EXPECT_TRUE (tarvo::test::allFinite (out)) << v;
        EXPECT_LT (tarvo::test::peak (out), 4.0f) << v;
    }
}

TEST_P (Synths, ResetSilencesAndPrepareStartsAgainAlike)
{
    auto a = GetParam().make();
    auto b = GetParam().make();
    a->prepare (kRate, 256);
    b->prepare (kRate, 256);
    a->trigger (1.0f);
    renderMachine (*a, 1000);
    a->reset();
    EXPECT_FALSE (a->isActive());
    // reset only has to silence the machine; after prepare, a used one must match a new one
    // exactly, any noise or phase included. The differing first velocity and the 1000 rendered
    // samples give leftover state a chance to show.
    a->prepare (kRate, 256);
    a->trigger (0.7f);
    b->trigger (0.7f);
    EXPECT_EQ (renderMachine (*a, 2048), renderMachine (*b, 2048));
}

// Adding a machine to `kSynths` is enough to put it through every TEST_P above.
INSTANTIATE_TEST_SUITE_P (All, Synths, ::testing::ValuesIn (kSynths), synthName);
