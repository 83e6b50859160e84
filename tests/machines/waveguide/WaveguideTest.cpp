// The waveguide and its machines: loop delay, feedback, loss, the all-pass
// bypass, the strike-position comb and the end on the output level.
#include "machines/waveguide/Guide.h"
#include "machines/waveguide/WgMachines.h"
#include "machines/ParamLaw.h"
#include "tests/machines/MachineRender.h"
#include "tests/machines/SoundMeasures.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>

using namespace tarvo;
using tarvo::test::impulseResponse;
using tarvo::test::renderMachine;

namespace
{
constexpr double kMachineRate = 192000.0;

wg::Guide guideOf (int length, float delay, float feedback)
{
    wg::Guide g;
    g.allocate (length);
    g.delay = delay;
    g.feedback = feedback;
    g.lossCoefficient = 1.0f;
    return g;
}
} // namespace

TEST (Waveguide, LoopRecirculatesAfterEachDelay)
{
    wg::Guide g = guideOf (16, 5.0f, 0.5f);
    const auto out = impulseResponse (g, 40);
    for (int i = 0; i < 40; ++i)
    {
        const float expected = (i > 0 && i % 5 == 0) ? std::pow (0.5f, (float) (i / 5)) : 0.0f;
        EXPECT_FLOAT_EQ (out[(size_t) i], expected) << i;
    }

    // A half-sample delay interpolates between neighbours.
    wg::Guide half = guideOf (16, 4.5f, 1.0f);
    const auto spread = impulseResponse (half, 6);
    EXPECT_FLOAT_EQ (spread[4], 0.5f);
    EXPECT_FLOAT_EQ (spread[5], 0.5f);
}

TEST (Waveguide, LossFilterSmoothsTheLoop)
{
    wg::Guide g = guideOf (16, 4.0f, 1.0f);
    g.lossCoefficient = 0.25f;
    const auto out = impulseResponse (g, 7);
    EXPECT_FLOAT_EQ (out[4], 0.25f);
    EXPECT_FLOAT_EQ (out[5], 0.1875f);
    EXPECT_FLOAT_EQ (out[6], 0.140625f);
}

TEST (Waveguide, StiffnessZeroBypassesTheAllPassChain)
{
    wg::Guide plain = guideOf (64, 10.0f, 0.9f);
    const auto plainResponse = impulseResponse (plain, 200);
    wg::Guide bypassed = guideOf (64, 10.0f, 0.9f);
    bypassed.allpassCoefficient = -0.6f; // ignored while stiffness is 0
    EXPECT_EQ (impulseResponse (bypassed, 200), plainResponse);
    for (int s = 0; s < wg::kAllpassSections; ++s)
        EXPECT_EQ (bypassed.allpassIn[s], 0.0f);

    wg::Guide stiff = guideOf (64, 10.0f, 0.9f);
    stiff.stiffness = 0.01f;
    stiff.allpassCoefficient = -0.007f;
    EXPECT_NE (impulseResponse (stiff, 200), plainResponse);
    EXPECT_NE (stiff.allpassIn[wg::kAllpassSections - 1], 0.0f) << "all twelve sections run";
}

TEST (Waveguide, LoopDelayLimits)
{
    struct Case { double rate; float frequency; int length; float delay; };
    const Case kCases[] = {
        { 192000.0, 1000.0f, 964, 192.0f },
        { 4000.0, 3000.0f, 24, 2.0f },        // under 2 samples: 2
        { 192000.0, 100000.0f, 964, 2.0f },
        { 192000.0, 20.0f, 964, 961.0f },     // longer than the line: length - 3
        { 192000.0, 0.0f, 964, 961.0f },      // the frequency counts as at least 1 Hz
    };
    for (const auto& c : kCases)
        EXPECT_FLOAT_EQ (wg::loopDelay (c.rate, c.frequency, c.length), c.delay) << c.frequency;
}

TEST (Waveguide, LoopFeedbackFallsBy60DbInT60)
{
    EXPECT_NEAR (std::pow (wg::loopFeedback (0.5f, 200.0f), 100.0f), 0.001f, 1.0e-5f);
    EXPECT_EQ (wg::loopFeedback (100.0f, 3000.0f), 0.9995f);
    EXPECT_FLOAT_EQ (wg::loopFeedback (0.0f, 500.0f), std::pow (0.001f, 1.0f / 5.0f)); // at least 10 ms
    EXPECT_FLOAT_EQ (wg::loopFeedback (0.01f, 20.0f), 0.001f);                         // at least one pass
}

TEST (Waveguide, CombDelayIsAShareOfThePeriod)
{
    EXPECT_EQ (wg::combDelay (0.0f, 192000.0, 200.0f, 964), 19);   // 2 % of 960
    EXPECT_EQ (wg::combDelay (1.0f, 192000.0, 200.0f, 964), 480);  // half of it
    EXPECT_EQ (wg::combDelay (0.0f, 48000.0, 3000.0f, 20), 1);     // never below one sample
    EXPECT_EQ (wg::combDelay (1.0f, 192000.0, 50.0f, 964), 963);  // at most length - 1
}

TEST (WaveguideMachines, SoundAtTheTriggerAndEndSoonAfterFallingSilent)
{
    // 20 ms to -60 dB with the most damping: the note ends on its own level, not a
    // follower's second-long release.
    std::unique_ptr<Machine> machines[] = { std::make_unique<WgStick>(), std::make_unique<WgTube>() };
    for (auto& m : machines)
        for (float pitch : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (pitch);
            m->prepare (kMachineRate, 512);
            m->setParam (0, pitch);
            m->setParam (1, 0.0f); // shortest decay
            m->setParam (2, 1.0f); // most damping
            const auto note = test::playNote (*m, 1.0f, (long) kMachineRate);
            ASSERT_TRUE (note.ended);
            EXPECT_LT (test::onsetSeconds (note.samples, kMachineRate), 0.001);
            EXPECT_LT ((double) note.samples.size(), 0.2 * kMachineRate);

            // Its last period is below the end threshold at the output gain's scale.
            const auto period = (size_t) std::ceil (kMachineRate / physicalValue (m->params().specs[0], pitch));
            EXPECT_LT (test::peak (note.samples, note.samples.size() - period), 1.0e-4f * 4.0f);
        }
}

TEST (WaveguideMachines, FundamentalStaysOnThePitchLaw)
{
    // Corners of pitch, stiffness and damping, at the rates of 44100, 48000 and 96000 Hz hosts
    // (the top pitch at full damping dies within a few periods, too soon to have a pitch).
    struct Corner { float pitch, stiff, damp; };
    const Corner kCorners[] = {
        { 0.4f, 0.1f, 0.45f }, { 0.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 1.0f }, { 0.6f, 1.0f, 1.0f },
        { 1.0f, 0.0f, 0.6f }, { 1.0f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.6f }, { 0.5f, 1.0f, 0.5f },
    };
    std::unique_ptr<Machine> machines[] = { std::make_unique<WgStick>(), std::make_unique<WgTube>() };
    for (auto& m : machines)
        for (double rate : { 176400.0, 192000.0, 384000.0 })
            for (const auto& c : kCorners)
            {
                SCOPED_TRACE (::testing::Message() << m->params().specs[0].maximum << " Hz range, rate " << rate << ", pitch "
                                                   << c.pitch << " stiff " << c.stiff << " damp " << c.damp);
                m->prepare (rate, 512);
                m->setParam (0, c.pitch);
                m->setParam (1, 0.6f); // a decay long enough to resolve the pitch
                m->setParam (2, c.damp);
                m->setParam (5, c.stiff);
                m->trigger (1.0f);
                const auto host = test::toHostRate (renderMachine (*m, (int) (0.4 * rate)), 4);
                const double law = physicalValue (m->params().specs[0], c.pitch);
                const double span = std::exp2 (300.0 / 1200.0);
                const double found = test::Spectrum (host, rate / 4.0).strongest (law / span, law * span, 2.0);
                EXPECT_NEAR (test::centsFrom (law, found), 0.0, 5.0);
            }
}

TEST (WaveguideMachines, HighPitchAtALowRatePlaysOnTheShortestLoop)
{
    WgStick stick;
    stick.prepare (4000.0, 64);
    stick.setParam (0, 1.0f); // 3000 Hz: under two samples a period
    stick.trigger (1.0f);
    const auto out = renderMachine (stick, 4000);
    double sum = 0.0;
    for (float v : out)
    {
        ASSERT_TRUE (std::isfinite (v));
        sum += std::abs (v);
    }
    EXPECT_GT (sum, 0.0);
}

TEST (WaveguideMachines, NotesRepeatAfterPrepareAndDifferBetween)
{
    WgTube a, b;
    a.prepare (192000.0, 512);
    b.prepare (192000.0, 512);
    a.trigger (1.0f);
    b.trigger (1.0f);
    const auto first = renderMachine (a, 8192);
    EXPECT_EQ (first, renderMachine (b, 8192));
    a.trigger (1.0f);
    EXPECT_NE (first, renderMachine (a, 8192));
}

TEST (WaveguideMachines, UnpreparedTriggerStaysSilent)
{
    WgStick stick;
    stick.trigger (1.0f);
    EXPECT_FALSE (stick.isActive());
    std::vector<float> out (64, 0.0f);
    stick.process (out.data(), 64);
    for (float v : out)
        EXPECT_EQ (v, 0.0f);
}
