#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Kick parameters.
constexpr int kKickPitch = 0, kKickBend = 1, kKickHold = 4, kKickClick = 5, kKickMorph = 6;

// A kick held at full level for its first 0.2 s (38400 samples at 192000 Hz), without click.
const Settings kHeldKick { { kKickHold, 1.0f }, { kKickClick, 0.0f }, { kKickBend, 0.0f } };
constexpr int kHoldSamples = 38400;

Settings with (Settings s, int index, float value)
{
    s.emplace_back (index, value);
    return s;
}
} // namespace

TEST (AnKick, BendZeroPlaysTheSteadyPitch)
{
    auto kick = prepared ("an_kick", with (kHeldKick, kKickPitch, 0.5f));
    const auto out = note (*kick, kHoldSamples);
    // 28 x (110 / 28)^0.5 Hz.
    EXPECT_NEAR (risingCrossingFrequency (out, 0, out.size(), kRate), 55.4977, 0.05);
}

TEST (AnKick, BendStartsAboveThePitchAndFalls)
{
    auto kick = prepared ("an_kick", with (kHeldKick, kKickBend, 1.0f));
    const auto out = note (*kick, kHoldSamples);
    const double early = risingCrossingFrequency (out, 0, 2000, kRate);
    const double late = risingCrossingFrequency (out, kHoldSamples / 2, kHoldSamples, kRate);
    EXPECT_GT (early, 4.0 * late);
}

TEST (AnKick, MorphTurnsTheBodyIntoATriangle)
{
    // Held at level 1, the body's mean magnitude is 2/pi for the sine and 1/2 for the triangle.
    auto sine = prepared ("an_kick", kHeldKick);
    auto triangle = prepared ("an_kick", with (kHeldKick, kKickMorph, 1.0f));
    EXPECT_NEAR (meanAbs (note (*sine, kHoldSamples), 0, kHoldSamples), 0.6366, 0.005);
    EXPECT_NEAR (meanAbs (note (*triangle, kHoldSamples), 0, kHoldSamples), 0.5, 0.005);
}

TEST (AnKick, ClickIsA4kHzSineWhateverThePitch)
{
    for (const float pitch : { 0.0f, 1.0f })
    {
        const Settings base { { kKickPitch, pitch }, { kKickClick, 0.0f } };
        auto plain = prepared ("an_kick", base);
        auto clicked = prepared ("an_kick", with (base, kKickClick, 1.0f));
        const auto a = note (*plain, 960);
        const auto b = note (*clicked, 960);
        std::vector<float> click (a.size());
        for (size_t i = 0; i < a.size(); ++i)
            click[i] = b[i] - a[i];
        EXPECT_NEAR (risingCrossingFrequency (click, 0, click.size(), kRate), 4000.0, 5.0) << "pitch " << pitch;
    }
}

TEST (AnSnare, BalanceChoosesTrianglesOrNoise)
{
    constexpr int kPitch = 0, kBalance = 6;
    // Balance 0: no noise is heard, so successive notes (reseeded) are identical.
    auto tonal = prepared ("an_snare", { { kBalance, 0.0f } });
    EXPECT_EQ (note (*tonal, 4000), note (*tonal, 4000));

    // Balance 1: the pitch plays no part, and successive notes differ.
    auto low = prepared ("an_snare", { { kBalance, 1.0f }, { kPitch, 0.0f } });
    auto high = prepared ("an_snare", { { kBalance, 1.0f }, { kPitch, 1.0f } });
    const auto first = note (*low, 4000);
    EXPECT_EQ (first, note (*high, 4000));
    EXPECT_NE (first, note (*low, 4000));
}

TEST (AnSnare, EndsOnlyWhenBothEnvelopesHaveDecayed)
{
    // Silent body after ~40 ms, but the 800 ms noise envelope keeps the note alive (to -80 dB: ~1.07 s).
    auto snare = prepared ("an_snare", { { 2, 0.0f }, { 3, 1.0f }, { 6, 0.0f } });
    snare->trigger (1.0f);
    const int end = samplesUntilEnd (*snare, 2 * static_cast<int> (kRate));
    EXPECT_GT (end, static_cast<int> (1.05 * kRate));
    EXPECT_LT (end, static_cast<int> (1.08 * kRate));
}

TEST (AnTom, WithoutToneNoNoiseIsHeard)
{
    constexpr int kTone = 4;
    auto clean = prepared ("an_tom", { { kTone, 0.0f } });
    EXPECT_EQ (note (*clean, 6000), note (*clean, 6000));
    auto ticked = prepared ("an_tom", { { kTone, 1.0f } });
    EXPECT_NE (note (*ticked, 6000), note (*ticked, 6000));
}

TEST (AnHat, NoiseMixOneIsFilteredNoiseOnly)
{
    constexpr int kPitch = 0, kSpread = 1, kNoiseMix = 5;
    auto a = prepared ("an_hat", { { kNoiseMix, 1.0f }, { kPitch, 0.0f }, { kSpread, 0.0f } });
    auto b = prepared ("an_hat", { { kNoiseMix, 1.0f }, { kPitch, 1.0f }, { kSpread, 1.0f } });
    // m + 1 x (n - m) is n up to rounding.
    const auto x = note (*a, 4000);
    const auto y = note (*b, 4000);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR (x[i], y[i], 1.0e-5f) << i;
}

// The hat and the metal carry their oscillator phases (and filters) into a retrigger;
// the end of a note returns them to 0, so a note after a finished one sounds like the first.
class CarriedPhases : public ::testing::TestWithParam<const char*>
{
};

TEST_P (CarriedPhases, RetriggerContinuesAndANoteAfterTheEndStartsAfresh)
{
    const Settings tonal { { 5, 0.0f } }; // the hat's noise mix; the metal's has four parameters
    const Settings settings = std::string (GetParam()) == "an_hat" ? tonal : Settings {};
    auto fresh = prepared (GetParam(), settings);
    const auto first = note (*fresh, 3000);

    auto retriggered = prepared (GetParam(), settings);
    note (*retriggered, 1001);
    ASSERT_TRUE (retriggered->isActive());
    EXPECT_NE (note (*retriggered, 3000), first);

    samplesUntilEnd (*retriggered, 4 * static_cast<int> (kRate));
    ASSERT_FALSE (retriggered->isActive());
    EXPECT_EQ (note (*retriggered, 3000), first);
}

INSTANTIATE_TEST_SUITE_P (AnalogMachines, CarriedPhases, ::testing::Values ("an_hat", "an_metal"));

// The k-th note after prepare sounds the same in every instance; successive notes differ.
class NoteReseed : public ::testing::TestWithParam<const char*>
{
};

TEST_P (NoteReseed, EachNoteAfterPrepareHasItsOwnFixedNoise)
{
    auto a = prepared (GetParam());
    const auto first = note (*a, 5000);
    const auto second = note (*a, 5000);
    EXPECT_NE (first, second);

    auto b = prepared (GetParam());
    EXPECT_EQ (note (*b, 5000), first);
    EXPECT_EQ (note (*b, 5000), second);

    b->prepare (kRate, 512);
    EXPECT_EQ (note (*b, 5000), first);
}

INSTANTIATE_TEST_SUITE_P (AnalogMachines, NoteReseed,
                          ::testing::Values ("an_snare", "an_tom", "an_hat", "an_clap", "ut_noise"));

TEST (AnClap, BurstCountAndSpacing)
{
    constexpr int kBursts = 0, kSpacing = 1;
    constexpr int kApart = 1536; // trunc (0.008 x 192000)
    constexpr int kWindow = 384;
    struct Case
    {
        float bursts;
        int count;
    };
    for (const auto c : { Case { 0.0f, 3 }, Case { 0.5f, 4 }, Case { 1.0f, 5 } })
    {
        auto clap = prepared ("an_clap", { { kBursts, c.bursts }, { kSpacing, 0.0f } });
        const auto out = note (*clap, (c.count + 2) * kApart);
        // A burst restarts the noise at full level: the energy jumps where one starts.
        for (int k = 1; k <= c.count; ++k)
        {
            const size_t at = static_cast<size_t> (k * kApart);
            const double jump = rms (out, at, at + kWindow) / rms (out, at - kWindow, at);
            if (k < c.count)
                EXPECT_GT (jump, 3.0) << "burst " << k << " of " << c.count;
            else
                EXPECT_LT (jump, 2.0) << "no burst " << k << " of " << c.count;
        }
        const size_t between = static_cast<size_t> (kApart / 2);
        EXPECT_LT (rms (out, between, between + kWindow), rms (out, 0, kWindow));
    }
}

TEST (AnClap, NeverEndsBeforeTheLastBurst)
{
    // Five bursts 15 ms apart and the shortest tail: the last burst starts at 60 ms.
    auto clap = prepared ("an_clap", { { 0, 1.0f }, { 1, 1.0f }, { 2, 0.0f } });
    clap->trigger (1.0f);
    const int lastBurst = 4 * static_cast<int> (0.015f * kRate);
    const int end = samplesUntilEnd (*clap, static_cast<int> (kRate));
    EXPECT_GT (end, lastBurst);
    EXPECT_LT (end, lastBurst + static_cast<int> (0.04 * kRate)); // 20 ms tail to -80 dB
}
