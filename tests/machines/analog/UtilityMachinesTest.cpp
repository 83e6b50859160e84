#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

TEST (UtSine, BendZeroPlaysTheSteadyPitch)
{
    // Pitch 0.5: 20 x 100^0.5 = 200 Hz; held so the level stays.
    auto sine = prepared ("ut_sine", { { 0, 0.5f }, { 1, 0.0f }, { 4, 1.0f } });
    const auto out = note (*sine, 38400);
    EXPECT_NEAR (risingCrossingFrequency (out, 0, out.size(), kRate), 200.0, 0.1);
    EXPECT_NEAR (meanAbs (out, 0, out.size()), 0.55 * 0.6366, 0.001);
}

// A hold keeps the level for trunc (0.2 x 192000) samples, and the note cannot end before it has run out.
struct HeldNote
{
    const char* id;
    Settings settings; // the hold at its top and the shortest decay
    double decaySeconds;
};

void PrintTo (const HeldNote& h, std::ostream* os)
{
    *os << h.id << " at " << ::testing::PrintToString (h.settings) << ", decay " << h.decaySeconds << " s";
}

class Hold : public ::testing::TestWithParam<HeldNote>
{
};

TEST_P (Hold, KeepsTheLevelThenDecays)
{
    constexpr int kHoldSamples = 38400;
    constexpr int kTenMs = 1920;
    auto m = prepared (GetParam().id, GetParam().settings);
    const auto held = note (*m, kHoldSamples);
    EXPECT_NEAR (rms (held, kHoldSamples - kTenMs, kHoldSamples) / rms (held, kTenMs, 2 * kTenMs), 1.0, 0.15);

    const int rest = samplesUntilEnd (*m, static_cast<int> (kRate));
    EXPECT_GT (rest, 0);
    // 60 dB over the decay, so 80 dB over 4/3 of it.
    EXPECT_NEAR (rest, GetParam().decaySeconds * 4.0 / 3.0 * kRate, 0.002 * kRate);
}

INSTANTIATE_TEST_SUITE_P (UtilityMachines, Hold,
                          ::testing::Values (HeldNote { "ut_sine", { { 4, 1.0f }, { 3, 0.0f } }, 0.005 },
                                             HeldNote { "ut_noise", { { 1, 1.0f }, { 0, 0.0f } }, 0.002 },
                                             HeldNote { "an_kick", { { 4, 1.0f }, { 3, 0.0f }, { 5, 0.0f } }, 0.08 }));

TEST (UtNoise, LoudnessDoesNotDependOnTheRate)
{
    // Low-passed white noise loses power as the rate rises; the gain sqrt (rate / 192000) makes up for it.
    auto levelAt = [] (double rate) {
        auto noise = prepared ("ut_noise", { { 1, 1.0f } }, rate);
        const auto out = note (*noise, static_cast<int> (0.2 * rate));
        return rms (out, 0, out.size());
    };
    const double reference = levelAt (192000.0);
    EXPECT_NEAR (levelAt (176400.0) / reference, 1.0, 0.06);
    EXPECT_NEAR (levelAt (96000.0) / reference, 1.0, 0.06);
}

TEST (UtNoise, VelocityScalesTheNote)
{
    auto loud = prepared ("ut_noise");
    auto soft = prepared ("ut_noise");
    const auto a = note (*loud, 2000, 1.0f);
    const auto b = note (*soft, 2000, 0.5f);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (b[i], 0.5f * a[i]) << i;
}

namespace
{
constexpr int kUp = 0, kUpLevel = 1, kDown = 2, kDownLevel = 3;

// The pulse added to a buffer of ones, and the number of samples it stays active for.
struct Pulse
{
    std::vector<float> out;
    int activeSamples = 0;
};

Pulse pulse (const Settings& settings, float velocity)
{
    auto imp = prepared ("ut_imp", settings);
    imp->trigger (velocity);
    Pulse p;
    p.out.assign (512, 1.0f);
    imp->process (p.out.data(), static_cast<int> (p.out.size()));
    EXPECT_FALSE (imp->isActive());
    auto again = prepared ("ut_imp", settings);
    again->trigger (velocity);
    p.activeSamples = samplesUntilEnd (*again, 1000) - 1;
    return p;
}
} // namespace

TEST (UtImp, ShortestUpAndNoDown)
{
    // "up" 0 is 0.02 ms: trunc (3.84 + 0.5) = 4 samples at 192000 Hz; "down" 0 gives none.
    const auto p = pulse ({ { kUp, 0.0f }, { kUpLevel, 1.0f }, { kDown, 0.0f } }, 0.5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (p.out[static_cast<size_t> (i)], 1.0f + 0.8f * 0.5f) << i;
    for (size_t i = 4; i < p.out.size(); ++i)
        EXPECT_EQ (p.out[i], 1.0f) << i;
    EXPECT_EQ (p.activeSamples, 4);
}

TEST (UtImp, DownFollowsUp)
{
    // "down" 0.05 is 1 ms: 192 samples.
    const auto p = pulse ({ { kUp, 0.0f }, { kUpLevel, 0.5f }, { kDown, 0.05f }, { kDownLevel, 0.25f } }, 1.0f);
    EXPECT_FLOAT_EQ (p.out[0], 1.0f + 0.8f * 0.5f);
    EXPECT_FLOAT_EQ (p.out[4], 1.0f - 0.8f * 0.25f);
    EXPECT_FLOAT_EQ (p.out[4 + 191], 1.0f - 0.8f * 0.25f);
    EXPECT_EQ (p.out[4 + 192], 1.0f);
    EXPECT_EQ (p.activeSamples, 4 + 192);
}

TEST (UtImp, EndsByCountingEvenWhenSilent)
{
    const auto p = pulse ({ { kUp, 0.0f }, { kUpLevel, 0.0f }, { kDown, 0.01f }, { kDownLevel, 0.0f } }, 1.0f);
    for (const float v : p.out)
        EXPECT_EQ (v, 1.0f);
    // "down" 0.01 is 0.2 ms: trunc (38.4 + 0.5) = 38 samples.
    EXPECT_EQ (p.activeSamples, 4 + 38);
}
