// The master-effect settings: defaults, reading raw parameter values, rounding
// and the echo length.
#include "engine/fx/Bus.h"
#include "engine/fx/Settings.h"
#include "machines/ParamIds.h"
#include "machines/ParamTreeHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace tarvo::fx;

namespace
{
// Stands in for the host's parameter values. The pointers lead into the object's own array, so a
// copy would point at the wrong values; the atomics already rule out copying.
struct RawValues
{
    std::atomic<float> values[kSettingCount];
    const std::atomic<float>* pointers[kSettingCount];

    RawValues()
    {
        const Settings defaults;
        for (int i = 0; i < kSettingCount; ++i)
        {
            // field gives null for the ping-pong switch, which is a bool and not a float, so its
            // raw value is set by hand instead of read through the pointer.
            values[i] = i == kPingPongIndex ? 0.0f : *defaults.field (i);
            pointers[i] = &values[i];
        }
    }
};
} // namespace

TEST (MasterSettings, DefaultsAreTheHostParameterDefaultsInHostOrder)
{
    auto host = std::make_unique<ParamTreeHost>();
    const std::atomic<float>* raw[kSettingCount];
    for (int i = 0; i < kSettingCount; ++i)
    {
        // The pointers are fetched once and used for both reads below, so later changes in the
        // host must show through them.
        raw[i] = host->tree.getRawParameterValue (tarvo::ParamIds::kMasterFxIds[i]);
        ASSERT_NE (raw[i], nullptr) << tarvo::ParamIds::kMasterFxIds[i];
    }
    const Settings fromTree = readSettings (raw);
    const Settings defaults;
    for (int i = 0; i < kSettingCount; ++i)
    {
        if (i == kPingPongIndex)
            continue;
        EXPECT_FLOAT_EQ (*fromTree.field (i), *defaults.field (i)) << tarvo::ParamIds::kMasterFxIds[i];
    }
    EXPECT_FALSE (fromTree.pingPong);
    // Null marks both the switch and an index past the end, so code that loops over the fields has
    // to skip the switch before dereferencing.
    EXPECT_EQ (defaults.field (kPingPongIndex), nullptr);
    EXPECT_EQ (defaults.field (kSettingCount), nullptr);

    host->set ("mfx_eq_pg", 4.5f);
    host->set ("mfx_del_pp", 1.0f);
    const Settings moved = readSettings (raw);
    EXPECT_FLOAT_EQ (moved.eqPeakGain, 4.5f);
    EXPECT_TRUE (moved.pingPong);
}

TEST (MasterSettings, MissingOrNonFiniteValuesGiveDefaults)
{
    RawValues raw;
    // One entry each for a missing pointer, a NaN and an infinity. Index 25 holds a valid value
    // and must come through untouched beside them.
    raw.pointers[3] = nullptr;
    raw.values[10] = std::numeric_limits<float>::quiet_NaN();
    raw.values[17] = std::numeric_limits<float>::infinity();
    // The switch is on from 0.5 upwards: 0.5 reads as true and 0.49 as false, while NaN falls back
    // to off.
    raw.values[kPingPongIndex] = 0.5f;
    raw.values[25] = -12.0f;
    const Settings r = readSettings (raw.pointers);
    EXPECT_FLOAT_EQ (r.delFeedback, 38.0f);
    EXPECT_FLOAT_EQ (r.revDecay, 1.6f);
    EXPECT_FLOAT_EQ (r.eqLowGain, 0.0f);
    EXPECT_TRUE (r.pingPong);
    EXPECT_FLOAT_EQ (r.cmpThreshold, -12.0f);

    raw.values[kPingPongIndex] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE (readSettings (raw.pointers).pingPong);
    raw.values[kPingPongIndex] = 0.49f;
    EXPECT_FALSE (readSettings (raw.pointers).pingPong);
}

TEST (MasterSettings, SettingsRoundToEachStepHalfAwayFromZero)
{
    struct Case
    {
        int index;
        float in, out;
    };
    // Halves show the direction: 4.5 gives 5 and -2.5 gives -3, where rounding to even would give
    // 4 and -2. The -3 also shows that rounding does not clamp to a range. NaN becomes 0 here, not
    // the default.
    const Case kCases[] = {
        { 0, 4.5f, 5.0f },        // echo time, whole
        { 0, -2.5f, -3.0f },
        { 2, 1.234f, 1.23f },     // mod frequency, 0.01
        { 3, 38.26f, 38.3f },     // feedback, 0.1
        { 10, 0.056f, 0.06f },    // decay, 0.01
        { 14, 10.5f, 11.0f },     // gate, whole
        { 22, 0.994f, 0.99f },    // peak Q, 0.01
        { 24, 99.5f, 100.0f },    // release, whole
        { 25, -0.06f, -0.1f },    // threshold, 0.1
        { 29, std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };
    for (const auto& c : kCases)
    {
        Settings r;
        *r.field (c.index) = c.in;
        // Set to the opposite of its usual state, so that a rounding step which dropped the switch
        // would be noticed.
        r.pingPong = true;
        const Settings s = Bus::roundedToSteps (r);
        EXPECT_FLOAT_EQ (*s.field (c.index), c.out) << c.index << " " << c.in;
        EXPECT_TRUE (s.pingPong);
    }
}

TEST (MasterSettings, NeutralSettingsTurnTheEqualiserAndCompressorOff)
{
    Settings r;
    r.eqLowGain = r.eqHighGain = r.eqPeakGain = 6.0f;
    r.cmpRatio = 4.0f;
    r.cmpOut = 3.0f;
    r.delLevel = 12.0f;
    // Ratio 1 with no make-up is the pair that bypasses the compressor, and zero gains do the same
    // for the equaliser. The echo level must pass through unchanged.
    const Settings n = neutralised (r);
    EXPECT_EQ (n.eqLowGain, 0.0f);
    EXPECT_EQ (n.eqHighGain, 0.0f);
    EXPECT_EQ (n.eqPeakGain, 0.0f);
    EXPECT_EQ (n.cmpRatio, 1.0f);
    EXPECT_EQ (n.cmpOut, 0.0f);
    EXPECT_EQ (n.delLevel, 12.0f);
}

TEST (MasterSettings, EchoLengthFollowsTempoInThirtySecondNotes)
{
    struct Case
    {
        float time;
        double tempo, rate;
        int samples;
    };
    // The length is time * 60 / tempo / 8 * rate: one note at 300 BPM lasts 0.025 s, or 1200
    // samples. Sixty-four notes at 20 BPM would last 24 s and are cut to 4 s. A NaN time counts as
    // 1, and at a rate of 1 the 0.0625 samples become 1.
    const Case kCases[] = {
        { 4.0f, 120.0, 48000.0, 12000 },   // the default
        { 1.0f, 300.0, 48000.0, 1200 },
        { 3.6f, 120.0, 48000.0, 12000 },   // rounded to 4
        { 0.0f, 120.0, 48000.0, 3000 },    // clamped to 1
        { 200.0f, 240.0, 48000.0, 96000 }, // clamped to 64: two bars
        { 64.0f, 20.0, 48000.0, 192000 },  // capped at 4 s
        { 64.0f, 5.0, 48000.0, 192000 },   // tempo below 20 acts as 20
        { 4.0f, 120.0, 44100.0, 11025 },
        { std::numeric_limits<float>::quiet_NaN(), 120.0, 48000.0, 3000 },
        { 1.0f, 120.0, 1.0, 1 },           // never below 1
    };
    for (const auto& c : kCases)
        EXPECT_EQ (echoLengthInSamples (c.time, c.tempo, c.rate), c.samples) << c.time << " " << c.tempo << " " << c.rate;
}
