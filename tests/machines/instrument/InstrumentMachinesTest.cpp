// The plucked and struck instruments: the string before prepare, its loop delay and
// pitch, the tine's bell partial, the handpan's modes and retriggers, note ends.
#include "machines/instrument/InCord.h"
#include "machines/instrument/InPan.h"
#include "machines/instrument/InTine.h"
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
constexpr double kRate = 48000.0;

using tarvo::test::windowedMagnitudeAt;
using tarvo::test::peak;
using tarvo::test::renderMachine;

// Holds a factory rather than a machine, so each test starts from its own instance with no state
// left by another.
struct InstrumentCase
{
    const char* name;
    std::function<std::unique_ptr<tarvo::Machine>()> make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo (const InstrumentCase& c, std::ostream* os) { *os << "in_" << c.name; }

const InstrumentCase kInstruments[] = {
    { "tine", tarvo::test::makeMachine<tarvo::InTine> },
    { "pan", tarvo::test::makeMachine<tarvo::InPan> },
    { "cord", tarvo::test::makeMachine<tarvo::InCord> },
};

class Instruments : public ::testing::TestWithParam<InstrumentCase>
{
};

// GoogleTest needs these names to be unique and made of letters, digits and underscores, so a name
// added to the table must follow that.
std::string instrumentName (const ::testing::TestParamInfo<InstrumentCase>& info) { return info.param.name; }

// Renders until the machine ends (at most 30 s) and returns how many samples that took.
int samplesToEnd (tarvo::Machine& m, float* loudest = nullptr)
{
    // The cap is 1440000 samples. A machine that fails to end still yields a count, so callers
    // check isActive() afterwards.
    const auto out = tarvo::test::renderToEnd (m, 30 * static_cast<int> (kRate), 512);
    if (loudest != nullptr)
        *loudest = peak (out);
    return static_cast<int> (out.size());
}
} // namespace

TEST (InCord, TriggeredBeforePrepareDoesNothing)
{
    tarvo::InCord cord;
    // No prepare has run, so the string has no set-up to play with; trigger must leave the machine
    // inactive rather than start a note.
    cord.trigger (1.0f);
    EXPECT_FALSE (cord.isActive());
    std::vector<float> out (512, 0.0f);
    cord.process (out.data(), 512);
    EXPECT_EQ (peak (out), 0.0f);
}

// The arguments are pitch, rate, damping and stiffness coefficients, and the longest delay
// allowed. At 200 Hz and 48 kHz a period is 240 samples, and the filter stages take their share of
// it. In the second case the period is just 4 samples; in the third it is 2400, far beyond the
// limit of 1000.
TEST (InCord, LoopDelayAccountsForTheFiltersAndIsHeldToItsRange)
{
    // No damping and no stiffness: four one-sample stages.
    EXPECT_NEAR (tarvo::InCord::loopDelay (200.0, kRate, 1.0f, 0.0f, 2000.0f), 240.0f - 4.0f, 1.0e-3f);
    // A high pitch, strong damping and stiffness at a low rate: below 2 samples, held at 2.
    EXPECT_EQ (tarvo::InCord::loopDelay (2000.0, 8000.0, 0.1f, -0.6f, 400.0f), 2.0f);
    // Longer than the line: held at its length less 4.
    EXPECT_EQ (tarvo::InCord::loopDelay (20.0, kRate, 1.0f, 0.0f, 1000.0f), 1000.0f);
}

TEST (InCord, RingsAtItsPitch)
{
    // Stiffness changes the delay of the filters in the loop. Both extremes must stay on 200 Hz,
    // which holds only if the loop delay makes up for that change.
    for (float stiffness : { 0.0f, 1.0f })
    {
        tarvo::InCord cord;
        cord.setParam (5, stiffness);
        cord.prepare (kRate, 512);
        cord.trigger (1.0f);
        // 16384 samples at 48 kHz resolve about 2.9 Hz, fine enough to separate 200 Hz from its
        // semitone neighbours near 188.8 and 211.9 Hz.
        const std::vector<float> out = renderMachine (cord, 16384);
        const double at = windowedMagnitudeAt (out, 200.0, kRate);
        EXPECT_GT (at, 4.0 * windowedMagnitudeAt (out, 200.0 * std::exp2 (-1.0 / 12.0), kRate)) << stiffness;
        EXPECT_GT (at, 4.0 * windowedMagnitudeAt (out, 200.0 * std::exp2 (1.0 / 12.0), kRate)) << stiffness;
    }
}

TEST (InCord, ZeroVelocityPlucksSilentlyButRunsItsPeakFollowerOut)
{
    tarvo::InCord cord;
    cord.prepare (kRate, 512);
    cord.trigger (0.0f);
    EXPECT_TRUE (cord.isActive());
    // Starts at 1 so that the zero check fails unless samplesToEnd writes the result. In this test
    // the name hides the peak function.
    float peak = 1.0f;
    const int n = samplesToEnd (cord, &peak);
    EXPECT_EQ (peak, 0.0f);
    EXPECT_FALSE (cord.isActive());
    // 0.9995^n falls below 1e-5 after about 23000 samples.
    EXPECT_GT (n, 22000);
    // The exact crossing is ln(100000) / -ln(0.9995), about 23020 samples, so the two limits leave
    // roughly 1000 on either side.
    EXPECT_LT (n, 24000);
}

TEST (InCord, TheSameSettingPlucksTheSameNote)
{
    tarvo::InCord cord;
    cord.prepare (kRate, 512);
    cord.trigger (1.0f);
    const std::vector<float> first = renderMachine (cord, 1024);
    // Clears the string that is still ringing. The second pluck then starts from rest, and
    // equality shows that the excitation itself does not change from note to note.
    cord.reset();
    cord.trigger (1.0f);
    EXPECT_EQ (renderMachine (cord, 1024), first);
}

TEST (InTine, BellPartialIsLeftOutFromNearHalfTheRate)
{
    // At a pitch of 2000 Hz the bell partial (12534 Hz) stays below 0.45 of 28000 Hz, not of 27000 Hz.
    auto bellAt = [] (double rate) {
        tarvo::InTine tine;
        // The top of the pitch range, 2000 Hz, puts the bell partial at 6.267 x 2000 = 12534 Hz.
        // The limits are 0.45 x 28000 = 12600 and 0.45 x 27000 = 12150 Hz, so the two rates fall
        // on either side of it.
        tine.setParam (0, 1.0f);
        tine.setParam (1, 0.0f); // no hammer noise
        tine.setParam (3, 1.0f);
        tine.setParam (4, 0.0f);
        tine.prepare (rate, 512);
        tine.trigger (1.0f);
        const std::vector<float> out = renderMachine (tine, 1024);
        // Dividing by the fundamental takes out the overall level, so one scale serves both rates.
        return windowedMagnitudeAt (out, 6.267 * 2000.0, rate) / windowedMagnitudeAt (out, 2000.0, rate);
    };
    EXPECT_GT (bellAt (28000.0), 0.02);
    EXPECT_LT (bellAt (27000.0), 1.0e-4);
}

TEST (InTine, TremoloDepthModulatesTheLevel)
{
    // Returns the peak of the quietest 10 ms window, not a difference. The 9600 samples last 200
    // ms, and a 12 Hz cycle takes about 83 ms, so more than two tremolo cycles, with their
    // troughs, are covered.
    auto envelopeSpread = [] (float depth) {
        tarvo::InTine tine;
        tine.setParam (5, depth);
        tine.setParam (6, 1.0f); // 12 Hz
        tine.prepare (kRate, 512);
        tine.trigger (1.0f);
        const std::vector<float> out = renderMachine (tine, 9600);
        float lowest = 1.0f;
        for (size_t start = 0; start + 480 <= out.size(); start += 480)
            lowest = std::min (lowest, peak (std::vector<float> (out.begin() + static_cast<long> (start), out.begin() + static_cast<long> (start + 480))));
        return lowest;
    };
    // With no tremolo the natural decay alone must keep the quietest window above 0.1; at full
    // depth a trough must pull it below 0.02.
    EXPECT_GT (envelopeSpread (0.0f), 0.1f);
    EXPECT_LT (envelopeSpread (1.0f), 0.02f);
}

TEST (InPan, NoTuneSoundsHarmonicModes)
{
    // Compares the level at a harmonic with that at 4.37 times the pitch. For a ratio of 4 these
    // are 800 and 874 Hz: with tune 0 the mode sits on the first, with tune 1 on the second.
    auto modeRatio = [] (float tune, double ratio) {
        tarvo::InPan pan;
        pan.setParam (3, tune);
        pan.setParam (4, 1.0f); // modes 2 and 4 at full weight
        pan.prepare (kRate, 512);
        pan.trigger (1.0f);
        const std::vector<float> out = renderMachine (pan, 16384);
        return windowedMagnitudeAt (out, 200.0 * ratio, kRate) / windowedMagnitudeAt (out, 200.0 * 4.37, kRate);
    };
    EXPECT_GT (modeRatio (0.0f, 4.0), 10.0);
    EXPECT_LT (modeRatio (1.0f, 4.0), 0.1);
}

TEST (InPan, RetriggerAddsToTheRingingModes)
{
    tarvo::InPan once, twice;
    for (tarvo::InPan* pan : { &once, &twice })
        pan->prepare (kRate, 512);
    twice.trigger (1.0f);
    // Lets the first strike ring for 100 ms, so the modes are still moving when the second
    // arrives.
    renderMachine (twice, 4800);
    twice.trigger (1.0f);
    once.trigger (1.0f);
    const std::vector<float> fresh = renderMachine (once, 2048);
    const std::vector<float> again = renderMachine (twice, 2048);
    EXPECT_NE (fresh, again);

    // After a reset both pans must match, though they have been struck a different number of
    // times. The difference above therefore came from the ringing modes and not from a count of
    // notes.
    twice.reset();
    twice.trigger (1.0f);
    once.reset();
    once.trigger (1.0f);
    EXPECT_EQ (renderMachine (twice, 2048), renderMachine (once, 2048));
}

// An exciter started at exactly its threshold never decays: it must still count as spent.
TEST (InPan, StrikeAtTheExciterThresholdStillEnds)
{
    tarvo::InPan pan;
    pan.prepare (kRate, 512);
    // If the exciter did not count as spent here, samplesToEnd would run into its 30 s cap and the
    // pan would still be active.
    pan.trigger (1.0e-6f);
    ASSERT_TRUE (pan.isActive());
    samplesToEnd (pan);
    EXPECT_FALSE (pan.isActive());
}

TEST_P (Instruments, StrikeSoundsAndEndsByItself)
{
    auto m = GetParam().make();
    m->prepare (kRate, 512);
    EXPECT_FALSE (m->isActive());
    m->trigger (1.0f);
    ASSERT_TRUE (m->isActive());
    float peak = 0.0f;
    samplesToEnd (*m, &peak);
    EXPECT_FALSE (m->isActive());
    // The bounds are wide on purpose: loud enough to be a real strike and not running away, while
    // peaks above 1 are allowed.
    EXPECT_GT (peak, 0.05f);
    EXPECT_LT (peak, 4.0f);
}

TEST_P (Instruments, ExtremeSettingsStayFinite)
{
    for (float v : { 0.0f, 1.0f })
    {
        auto m = GetParam().make();
        for (int i = 0; i < 8; ++i)
            m->setParam (i, v);
        // A rate of 8000 Hz strains the limits. With the settings at 1 the tine's pitch is 2000
        // Hz, and its bell partial lies far above half the rate.
        m->prepare (8000.0, 512);
        m->trigger (1.0f);
        const std::vector<float> out = renderMachine (*m, 8000);
        EXPECT_TRUE (tarvo::test::allFinite (out)) << v;
    }
}

TEST_P (Instruments, ResetSilencesAtOnce)
{
    auto m = GetParam().make();
    m->prepare (kRate, 512);
    m->trigger (1.0f);
    // Renders one block first so that the reset meets a sounding machine rather than a fresh one.
    renderMachine (*m, 512);
    m->reset();
    EXPECT_FALSE (m->isActive());
    // Rendering on shows that reset leaves no tail behind, which isActive() alone would not
    // reveal.
    EXPECT_EQ (peak (renderMachine (*m, 512)), 0.0f);
}

// Runs the three parameterised tests above for each row of kInstruments, so a new instrument needs
// just a new row.
INSTANTIATE_TEST_SUITE_P (All, Instruments, ::testing::ValuesIn (kInstruments), instrumentName);
