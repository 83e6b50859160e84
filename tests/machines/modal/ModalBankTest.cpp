// The modal resonator bank: tuning, decays, the quality clamp, gains, states.
#include "machines/dsp/Noise.h"
#include "machines/modal/ModalBank.h"
#include "tests/machines/MachineSignal.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using tarvo::modal::Bank;
using tarvo::modal::kModes;
using tarvo::test::impulseResponse;
using tarvo::test::magnitudeAt;

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = 192000.0;

// The rate must be in place before set() is called, because the coefficients and the mode gains
// are computed from it.
Bank preparedBank()
{
    Bank bank;
    bank.setSampleRate (kRate);
    return bank;
}

// The frequency a resonator is tuned to, read back from its coefficients.
double tunedFrequency (const tarvo::dsp::Svf& svf)
{
    // In this filter a2 / a1 is g = tan(pi f / rate), so the arctangent gives the frequency back.
    // At 192 kHz a g of 1 means pi/4, which is 48000 Hz.
    return std::atan (svf.a2 / svf.a1) * svf.sampleRate / kPi;
}

// The filter stores its damping k, the inverse of the quality.
double quality (const tarvo::dsp::Svf& svf) { return 1.0 / svf.k; }
} // namespace

TEST (ModalBank, NewBankState)
{
    // Zero gains keep a bank silent until set() is called, and the bank and its filters must agree
    // on the default rate.
    const Bank bank;
    EXPECT_EQ (bank.sampleRate, 48000.0);
    for (int m = 0; m < kModes; ++m)
    {
        EXPECT_EQ (bank.gains[m], 0.0f);
        EXPECT_EQ (bank.modes[m].sampleRate, 48000.0);
    }
}

TEST (ModalBank, RatioTables)
{
    const float membrane[] = { 1.0f, 1.594f, 2.136f, 2.296f, 2.653f };
    const float plate[] = { 1.0f, 1.41f, 1.732f, 2.236f, 2.646f };
    for (int m = 0; m < kModes; ++m)
    {
        EXPECT_EQ (tarvo::modal::kMembrane[m], membrane[m]);
        EXPECT_EQ (tarvo::modal::kPlate[m], plate[m]);
    }
}

TEST (ModalBank, TuneBlendsHarmonicSeriesIntoTheTable)
{
    const float* tables[] = { tarvo::modal::kMembrane, tarvo::modal::kPlate };
    for (const float* table : tables)
        for (float tune : { 0.0f, 0.5f, 1.0f })
        {
            Bank bank = preparedBank();
            // The arguments are frequency, ratio table, tune, decay in seconds, damp, the gain of
            // modes 1 and 3, and whether to clear the filter states.
            bank.set (200.0f, table, tune, 0.5f, 0.0f, 1.0f, true);
            for (int m = 0; m < kModes; ++m)
            {
                const double h = m + 1;
                // Tune 0 gives the harmonic series and tune 1 the table. For mode 1 of the
                // membrane at 0.5 the ratio is 2 + (1.594 - 2) x 0.5 = 1.797, or 359.4 Hz.
                const double expected = 200.0 * (h + (table[m] - h) * tune);
                EXPECT_NEAR (tunedFrequency (bank.modes[m]), expected, expected * 1.0e-4) << "mode " << m << " tune " << tune;
            }
        }
}

TEST (ModalBank, TuneZeroRingsAtPartialsOneToFive)
{
    // The long decay of 0.3 s keeps the modes narrow, so the points halfway between partials stay
    // low.
    Bank bank = preparedBank();
    bank.set (1000.0f, tarvo::modal::kMembrane, 0.0f, 0.3f, 0.0f, 1.0f, true);
    const auto response = impulseResponse (bank, 19200);

    for (int h = 1; h <= kModes; ++h)
    {
        const double onPartial = magnitudeAt (response, 1000.0 * h, kRate);
        const double between = magnitudeAt (response, 1000.0 * h + 500.0, kRate);
        EXPECT_GT (onPartial, 30.0 * between) << "partial " << h;
    }
}

TEST (ModalBank, DampShortensHigherModes)
{
    struct Case { float damp; double factor; };
    // The factor shortens the decay once per mode number and falls in a straight line with damp: 1
    // - 0.85 x 0.5 = 0.575.
    const Case kCases[] = { { 0.0f, 1.0 }, { 1.0f, 0.15 }, { 0.5f, 0.575 } };
    for (const auto& c : kCases)
    {
        Bank bank = preparedBank();
        // The margins are thin, so change this with care. With damp 0 mode 4 reaches a Q of about
        // 1805, under the 2000 limit; with damp 1 its decay is 1.5 x 0.15^4, about 0.76 ms, and
        // its Q about 0.91, just over 0.7.
        const float decay = 1.5f; // every mode's Q stays inside the clamp
        bank.set (1000.0f, tarvo::modal::kPlate, 1.0f, decay, c.damp, 1.0f, true);
        for (int m = 0; m < kModes; ++m)
        {
            const double fm = 1000.0 * tarvo::modal::kPlate[m];
            // Solves Q = pi f T / 6.9078 for T, which is valid just while Q is not clamped.
            const double decayOfMode = quality (bank.modes[m]) * 6.9078 / (kPi * fm);
            const double expected = decay * std::pow (c.factor, m);
            EXPECT_NEAR (decayOfMode, expected, expected * 1.0e-4) << "damp " << c.damp << " mode " << m;
        }
    }
}

TEST (ModalBank, QualityIsClampedToItsLimits)
{
    struct Case { float frequency, decay; double q0; };
    // Q = pi f T / 6.9078 for mode 0: far below 0.7, inside, far above 2000.
    const Case kCases[] = { { 50.0f, 0.001f, 0.7 }, { 40.0f, 0.01f, 0.7 }, { 100.0f, 0.1f, kPi * 100.0 * 0.1 / 6.9078 },
                            { 2000.0f, 3.0f, 2000.0 }, { 1000.0f, 10.0f, 2000.0 } };
    for (const auto& c : kCases)
    {
        Bank bank = preparedBank();
        bank.set (c.frequency, tarvo::modal::kMembrane, 1.0f, c.decay, 0.0f, 1.0f, true);
        // Before clamping, the five cases give about 0.023, 0.18, 4.55, 2729 and 4548, so two meet
        // the lower limit, one passes through and two meet the upper.
        EXPECT_NEAR (quality (bank.modes[0]), c.q0, c.q0 * 1.0e-5) << c.frequency << " Hz, " << c.decay << " s";
        for (int m = 0; m < kModes; ++m)
        {
            // The small allowance covers rounding, as the quality is read back through its stored
            // inverse.
            EXPECT_GE (quality (bank.modes[m]), 0.7 * (1.0 - 1.0e-6));
            EXPECT_LE (quality (bank.modes[m]), 2000.0 * (1.0 + 1.0e-6));
        }
    }
}

TEST (ModalBank, GainsFollowModeFrequencyAndOddGain)
{
    for (float oddGain : { 0.0f, 0.3f, 1.0f })
    {
        Bank bank = preparedBank();
        bank.set (150.0f, tarvo::modal::kMembrane, 1.0f, 0.5f, 0.2f, oddGain, true);
        for (int m = 0; m < kModes; ++m)
        {
            const double fm = 150.0 * tarvo::modal::kMembrane[m];
            // At 192 kHz the gain is 200 / fm, so mode 0 at 150 Hz gets about 1.333. Counting from
            // 0, modes 1 and 3 are the second and fourth partials, the ones oddGain scales.
            const double expected = kRate / (960.0 * fm) * ((m == 1 || m == 3) ? oddGain : 1.0);
            // The fixed 1e-9 keeps a tolerance when oddGain is 0 and the expected gain is 0 too.
            EXPECT_NEAR (bank.gains[m], expected, expected * 1.0e-5 + 1.0e-9) << "mode " << m << " odd gain " << oddGain;
        }
    }
}

TEST (ModalBank, ModeAboveTheFilterLimitKeepsItsOwnGainAndQuality)
{
    Bank bank = preparedBank();
    // Modes 2 to 4 ask for 90, 120 and 150 kHz, above the limit of 86.4 kHz.
    const float f = 30000.0f; // mode 2 and up lie above 0.45 x rate
    bank.set (f, tarvo::modal::kMembrane, 0.0f, 0.001f, 0.0f, 1.0f, true);
    for (int m = 2; m < kModes; ++m)
    {
        // Gain and quality follow the requested frequency and not the limited one. For mode 2 that
        // means a gain of 200 / 90000 and a Q of about 40.9; using 86400 Hz would give 39.3 and
        // fail.
        const double fm = f * (m + 1.0);
        EXPECT_NEAR (tunedFrequency (bank.modes[m]), 0.45 * kRate, 1.0);
        EXPECT_NEAR (bank.gains[m], kRate / (960.0 * fm), 1.0e-6);
        const double q = std::min (2000.0, std::max (0.7, kPi * fm * 0.001 / 6.9078));
        EXPECT_NEAR (quality (bank.modes[m]), q, q * 1.0e-5);
    }
}

TEST (ModalBank, OddGainZeroSilencesSecondAndFourthPartials)
{
    Bank full = preparedBank(), odd = preparedBank();
    full.set (1000.0f, tarvo::modal::kMembrane, 0.0f, 0.3f, 0.0f, 1.0f, true);
    odd.set (1000.0f, tarvo::modal::kMembrane, 0.0f, 0.3f, 0.0f, 0.0f, true);
    const auto withAll = impulseResponse (full, 19200);
    const auto without = impulseResponse (odd, 19200);

    // Some level remains at the silenced partials because the neighbouring resonators have skirts
    // there, hence a ratio and not zero. The same overlap explains the 10 percent allowed for the
    // partials that stay.
    for (int h : { 2, 4 })
        EXPECT_LT (magnitudeAt (without, 1000.0 * h, kRate), 0.02 * magnitudeAt (withAll, 1000.0 * h, kRate)) << h;
    for (int h : { 1, 3, 5 })
        EXPECT_NEAR (magnitudeAt (without, 1000.0 * h, kRate), magnitudeAt (withAll, 1000.0 * h, kRate),
                     0.1 * magnitudeAt (withAll, 1000.0 * h, kRate)) << h;
}

TEST (ModalBank, RetuningKeepsStatesUnlessAskedToClear)
{
    Bank bank = preparedBank();
    bank.set (300.0f, tarvo::modal::kMembrane, 1.0f, 1.0f, 0.0f, 1.0f, true);
    // Excites the bank so that its states are not zero when it is retuned.
    impulseResponse (bank, 100);

    bank.set (450.0f, tarvo::modal::kMembrane, 1.0f, 1.0f, 0.0f, 1.0f, false);
    // The input is zero, so a nonzero output can come just from the kept states.
    EXPECT_NE (bank.process (0.0f), 0.0f) << "a glide rings on";

    bank.set (450.0f, tarvo::modal::kMembrane, 1.0f, 1.0f, 0.0f, 1.0f, true);
    for (int m = 0; m < kModes; ++m)
    {
        EXPECT_EQ (bank.state1[m], 0.0f);
        EXPECT_EQ (bank.state2[m], 0.0f);
    }
    // Zero input into cleared states must give exactly zero, with no trace of the earlier ringing.
    EXPECT_EQ (bank.process (0.0f), 0.0f);
}

TEST (ModalBank, ProcessSumsWeightedBandPassOutputs)
{
    Bank bank = preparedBank();
    bank.set (220.0f, tarvo::modal::kPlate, 0.7f, 0.4f, 0.3f, 0.5f, true);
    // The copies are taken after set() has cleared the states and before the first sample, so both
    // sides start from rest and then run on their own states.
    tarvo::dsp::Svf copies[kModes];
    for (int m = 0; m < kModes; ++m)
        copies[m] = bank.modes[m];

    for (int i = 0; i < 64; ++i)
    {
        // The input steps down from 1 to -0.75 in eight samples and then stops, so both driven and
        // free ringing are compared.
        const float x = i < 8 ? 1.0f - 0.25f * (float) i : 0.0f;
        float expected = 0.0f;
        for (int m = 0; m < kModes; ++m)
            expected += bank.gains[m] * copies[m].tick (x).bp;
        EXPECT_FLOAT_EQ (bank.process (x), expected) << i;
    }
}

TEST (ModalBank, ZeroFrequencyModesStaySilent)
{
    Bank bank = preparedBank();
    // A frequency of 0 would put a zero under the division in the gain rule, so the modes must get
    // gain 0 instead of infinity, and the output must stay finite.
    bank.set (0.0f, tarvo::modal::kMembrane, 1.0f, 0.5f, 0.0f, 1.0f, true);
    for (int m = 0; m < kModes; ++m)
        EXPECT_EQ (bank.gains[m], 0.0f);
    for (float v : impulseResponse (bank, 256))
        ASSERT_TRUE (std::isfinite (v));
}

TEST (ModalBank, NoiseRingsAtOneLevelAtAnyRate)
{
    // White noise of one variance at each rate: the energy a mode gathers grows with the
    // rate's root, and the gain takes it out again (exactly at 192000 Hz, as before).
    std::vector<double> levels;
    for (double rate : { 176400.0, 192000.0, 384000.0 })
    {
        Bank bank;
        bank.setSampleRate (rate);
        bank.set (200.0f, tarvo::modal::kMembrane, 1.0f, 0.01f, 0.0f, 1.0f, true); // broad modes: a steady level
        // Each rate starts from the same seed, so the noise values are the same and just their
        // spacing in time differs.
        std::uint32_t noise = tarvo::dsp::kNoiseSeed;
        std::vector<float> out ((size_t) rate); // one second
        for (auto& y : out)
            y = bank.process (tarvo::dsp::nextNoise (noise));
        // The first half second, fifty decay times, is left out so that the level has settled.
        levels.push_back (tarvo::test::rms (out, out.size() / 2, out.size()));
    }
    // Levels are judged against index 1, the 192000 Hz run, and must lie within 0.5 dB of it.
    for (double level : levels)
        EXPECT_NEAR (20.0 * std::log10 (level / levels[1]), 0.0, 0.5);
}
