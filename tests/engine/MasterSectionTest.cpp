// The master section alone on a parameter tree: the gain law and its ramp, the
// limiter, the settings read from the parameters and the tail length.
#include "engine/MasterSection.h"
#include "machines/ParamIds.h"
#include "machines/ParamTreeHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace tarvo;

namespace
{
// Drives a MasterSection through its parameter tree, pushes known signals through process and
// compares the samples that come back with values worked out by hand. No rig is shared between
// tests, so ramp and limiter state cannot leak from one to another, but within a rig both carry
// over from one process call to the next. The order of setting and preparing matters: a gain set
// before prepare is the starting gain, while one set after it begins a ramp that the following
// samples walk through.
constexpr double kRate = 48000.0;

struct MasterRig
{
    // Must stay ahead of master: members are built in declaration order, and master is constructed
    // from host.tree.
    ParamTreeHost host;
    MasterSection master { host.tree };
    // Handed to process for both sends, so a block may be at most 8192 samples long.
    std::vector<float> silent = std::vector<float> (8192, 0.0f);

    MasterRig()
    {
        // Limiter off and gain at 0 dB, a factor of 1, so a test sees only the level changes it
        // sets up itself.
        host.set (ParamIds::masterLimit, 0.0f);
        host.set (ParamIds::masterGain, 0.0f);
    }

    // n samples of a constant pair through the section, in blocks of `block`.
    std::vector<float> run (int n, float level, int block, bool fxOn = true)
    {
        // process writes its result over its input, so each run fills new buffers; only the left
        // one is returned.
        std::vector<float> left ((size_t) n, level), right ((size_t) n, level);
        for (int at = 0; at < n; at += block)
        {
            // The last block may be shorter: 2048 samples in blocks of 100 make 20 full blocks and
            // one of 48.
            const int m = std::min (block, n - at);
            master.process (left.data() + at, right.data() + at, silent.data(), silent.data(), m, 120.0, fxOn);
        }
        return left;
    }
};
} // namespace

TEST (MasterSection, GainLawSilencesAtMinusSixtyAndBelow)
{
    // Down to -59.9 dB the law is 10^(dB/20); at -60 dB it yields 0 instead of 0.001.
    const std::pair<float, float> kCases[] = { { 0.0f, 1.0f }, { -6.0f, 0.501187f }, { -20.0f, 0.1f }, { 6.0f, 1.995262f },
                                               { -59.9f, 0.00101158f }, { -60.0f, 0.0f }, { -90.0f, 0.0f } };
    // The tolerance scales with the expected gain, so the two cases that expect 0 allow no
    // deviation.
    for (const auto& [db, gain] : kCases)
        EXPECT_NEAR (MasterSection::gainOf (db), gain, gain * 1.0e-5f) << db;
}

TEST (MasterSection, PreparationStartsAtTheParameterGainWithoutARamp)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const auto rig = std::make_unique<MasterRig>();
        rig->host.set (ParamIds::masterGain, -6.0f);
        rig->master.prepare (rate);
        // The ramp lasts 20 ms in whole samples: 960 at 48 kHz, 1920 at 96 kHz.
        EXPECT_EQ (rig->master.gainRampLength(), (int) std::floor (0.02 * rate)) << rate;
        EXPECT_FLOAT_EQ (rig->master.gainCurrent(), MasterSection::gainOf (-6.0f));
        EXPECT_FLOAT_EQ (rig->master.gainTarget(), MasterSection::gainOf (-6.0f));
        const auto out = rig->run (64, 1.0f, 64);
        EXPECT_FLOAT_EQ (out.front(), MasterSection::gainOf (-6.0f)) << "no ramp from preparation";
    }
}

TEST (MasterSection, GainChangeRampsLinearlyAcrossBlocksToItsTarget)
{
    std::vector<std::vector<float>> runs;
    for (const int block : { 2048, 100, 1 })
    {
        const auto rig = std::make_unique<MasterRig>();
        rig->master.prepare (kRate);
        // Changed only after prepare has settled on 0 dB, so the ramp starts from a factor of 1.
        rig->host.set (ParamIds::masterGain, -12.0f);
        runs.push_back (rig->run (2048, 1.0f, block));
    }
    const auto& out = runs.front();
    const float target = MasterSection::gainOf (-12.0f);
    const int ramp = 960;
    const float step = (target - 1.0f) / ramp;
    // Sample i already carries i + 1 steps of about -0.00078, so the first sample has moved and
    // index 959 lands on the target. The loop stops before that one, which is compared exactly
    // below.
    for (int i = 0; i < ramp - 1; ++i)
        ASSERT_NEAR (out[(size_t) i], 1.0f + step * (float) (i + 1), 1.0e-4f) << i;
    EXPECT_EQ (out[ramp - 1], target) << "the ramp ends exactly on the target";
    EXPECT_EQ (out.back(), target);
    for (size_t r = 1; r < runs.size(); ++r)
        EXPECT_EQ (runs[r], out) << "block size " << (r == 1 ? 100 : 1) << " ramps the same";
}

TEST (MasterSection, ResetEndsARampAndUnpreparedChangesAreImmediate)
{
    {
        const auto rig = std::make_unique<MasterRig>();
        rig->master.prepare (kRate);
        rig->host.set (ParamIds::masterGain, -20.0f);
        rig->run (100, 1.0f, 100);
        // After 100 of 960 steps from 1 towards 0.1 the gain is about 0.906.
        ASSERT_GT (rig->master.gainCurrent(), 0.5f) << "still ramping";
        rig->master.reset();
        EXPECT_FLOAT_EQ (rig->master.gainCurrent(), 0.1f);
        EXPECT_FLOAT_EQ (rig->run (1, 1.0f, 1).front(), 0.1f);
    }
    {
        const auto rig = std::make_unique<MasterRig>();
        rig->host.set (ParamIds::masterGain, -20.0f);
        EXPECT_EQ (rig->master.gainRampLength(), 0);
        EXPECT_FLOAT_EQ (rig->run (1, 1.0f, 1).front(), 0.1f) << "no ramp without a sample rate";
    }
}

TEST (MasterSection, LimiterKeepsEverySampleAtOrBelowItsThresholdAndReleases)
{
    const auto rig = std::make_unique<MasterRig>();
    rig->master.prepare (kRate);
    rig->host.set (ParamIds::masterLimit, 1.0f);
    std::vector<float> left (4800), right (4800);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = 3.0f * std::sin (0.05f * (float) i);
        right[i] = -2.0f * std::cos (0.031f * (float) i);
    }
    rig->master.process (left.data(), right.data(), rig->silent.data(), rig->silent.data(), 4800, 120.0, false);
    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_LE (std::max (std::abs (left[i]), std::abs (right[i])), MasterSection::kLimiterThreshold * 1.000001f) << i;

    // After a loud block, a quiet one is still held down, then recovers.
    const auto quiet = rig->run (48000, 0.9f, 512, false);
    // An input of 0.9 that leaves below 0.5 shows a reduction kept from the loud block, across
    // separate process calls.
    EXPECT_LT (quiet.front(), 0.5f);
    // One second of quiet input is enough for the gain to return to 1.
    EXPECT_FLOAT_EQ (quiet.back(), 0.9f);

    rig->host.set (ParamIds::masterLimit, 0.0f);
    EXPECT_FLOAT_EQ (rig->run (4, 2.0f, 4, false).front(), 2.0f) << "off, nothing is limited";
}

TEST (MasterSection, SwitchedOffEffectsPassTheDryPairWithSilentSends)
{
    const auto rig = std::make_unique<MasterRig>();
    rig->master.prepare (kRate);
    rig->host.set ("mfx_eq_lg", 12.0f);
    const auto out = rig->run (4096, 0.25f, 512, false);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR (out[i], 0.25f, 1.0e-6f) << i;
}

TEST (MasterSection, SettingsAndTailFollowTheParameters)
{
    const auto rig = std::make_unique<MasterRig>();
    rig->host.set ("mfx_del_time", 12.0f);
    rig->host.set ("mfx_del_fb", 0.0f);
    rig->host.set ("mfx_rev_dec", 0.5f);
    rig->host.set ("mfx_rev_pre", 0.0f);
    EXPECT_EQ (rig->master.settings().delTime, 12.0f);
    EXPECT_EQ (rig->master.settings().delFeedback, 0.0f);

    struct Case
    {
        // A tempo of 0 is expected to give the same tail as 120 bpm.
        double tempo;
        bool fxOn;
        // At 120 bpm the echo takes 240 / 120 x 12 / 32 = 0.75 s, at 60 bpm 1.5 s; the remaining
        // 2.0 s is also what is left with the effects off.
        double seconds;
    };
    // Echo of 12 32nd notes: 240 / bpm x 12 / 32 s, one repeat without feedback.
    for (const auto& c : { Case { 120.0, true, 2.75 }, Case { 0.0, true, 2.75 }, Case { 60.0, true, 3.5 }, Case { 60.0, false, 2.0 } })
        EXPECT_NEAR (rig->master.tailSeconds (c.tempo, c.fxOn), c.seconds, 1.0e-9) << c.tempo << " " << c.fxOn;
}
