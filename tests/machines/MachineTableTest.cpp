// Checks every catalogue machine whose class exists (its factory is registered):
// construction state, sound at defaults and at every parameter's extremes, end of
// sound, determinism and stray parameter indices. Machines join by their factory row;
// the per-machine exceptions live in kOverrides. The machines that read a sample run
// twice: without one, and with a WAV fixture as track sample and in every bank slot.
#include "machines/MachineRegistry.h"
#include "machines/ParamLaw.h"
#include "machines/sample/SampleHandOut.h"
#include "tests/machines/CatalogueSlotPrinter.h"
#include "tests/machines/MachineSignal.h"
#include "tests/machines/SoundMeasures.h"
#include "tests/machines/sample/SampleFixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace tarvo;

namespace
{
constexpr double kRate = 192000.0;
constexpr int kBlock = 512;
constexpr double kDefaultEndBound = 10.0; // seconds
constexpr double kExtremeWindow = 0.25;   // seconds rendered at each parameter extreme
constexpr double kInputSeconds = 0.1;     // neighbour machines hear this much input
constexpr float kAudible = 1.0e-6f;

// What a machine needs that the common checks do not assume.
struct MachineOverride
{
    const char* id;
    double endBound = kDefaultEndBound; // seconds to end at default parameters; 0 = never ends by itself
    const char* silentReason = nullptr; // set when the machine makes no sound of its own here
    bool needsInput = false;            // a neighbour-effect machine: fed a signal through setInput
    const char* silentExtremes = "";    // "paramId:0 paramId:1 ...": extremes that may be silent
};

const MachineOverride kOverrides[] = {
    // Default decays taken to -80 dB (1e-4) or -100 dB (1e-5, the VA family), plus bursts and holds.
    { "an_kick", 0.54 },   // 400 ms decay
    { "an_snare", 0.21 },  // 155 ms noise decay
    { "an_tom", 0.46 },    // 338 ms decay
    { "an_hat", 0.085 },   // 63 ms decay
    { "an_clap", 0.25 },   // bursts over 32 ms, then a 158 ms tail
    { "an_metal", 0.053 }, // 39 ms decay
    { "ut_sine", 0.097 },  // 72 ms decay
    { "ut_noise", 0.035 }, // 26 ms decay
    { "ut_imp", 0.0041 },  // 0.08 ms up, 4 ms down
    { "va_kick", 0.8 },    // 475 ms decay
    { "va_snare", 0.24 },  // 141 ms tone decay
    { "va_hat", 0.082 },   // 49 ms decay
    { "va_clap", 0.4 },    // three claps 11 ms apart, then a 231 ms tail from level 0.6
    { "va_bell", 0.34 },   // 219 ms decay from level 0.4
    { "rm_play", 0.25 },   // the 80 ms sine, or the 0.2 s fixture
    { "rm_loop", 2.6 },    // the fixture looped through a 1.83 s decay
    { "rm_bank", 0.25 },
    { "rm_wave", 0.15 },   // 101 ms decay
    { "rm_rec", kDefaultEndBound, "records takes, never sounds" },
    { "nb_comb", kDefaultEndBound, nullptr, true },
    { "nb_ring", kDefaultEndBound, nullptr, true },
    { "nb_comp", kDefaultEndBound, nullptr, true },
    { "nb_ladder", kDefaultEndBound, nullptr, true },
    { "nb_svf", kDefaultEndBound, nullptr, true },
    { "nb_dist", kDefaultEndBound, nullptr, true },
    { "nb_chorus", kDefaultEndBound, nullptr, true },
    // Decays of 60 dB in the default decay time end (at 80 dB) after 4/3 of it; bounds 10 % above.
    { "fm_kick", 0.36 },    // 245 ms
    { "fm_snare", 0.48 },   // 322 ms
    { "fm_hat", 0.05 },     // 28 ms
    { "fm_tom", 0.3 },      // 203 ms
    { "fm_cym", 1.32 },     // 894 ms
    { "fm_perc", 0.15 },    // 100 ms
    { "pm_bell", 0.35 },    // 238 ms
    { "pm_clave", 0.03 },   // 19 ms
    { "pm_conga", 0.31 },   // 209 ms
    { "pm_shaker", 0.14 },  // 90 ms
    { "pm_rim", 0.05 },     // 28 ms
    { "pm_tom", 0.39 },     // 263 ms
    { "dx_kick", 0.31 },    // 210 ms
    { "dx_snare", 0.44 },   // noise 298 ms
    { "dx_tom", 0.31 },     // 210 ms
    { "mo_drum", 0.43 },    // 288 ms, the lowest mode's ring
    { "mo_plate", 1.15 },   // 780 ms
    // The waveguides end a period after their output falls below 1e-4.
    { "wg_stick", 0.09 },   // 40 ms loop decay, 75 ms to silence
    { "wg_tube", 0.55 },    // 534 ms loop decay, 488 ms to silence
};

// What every machine sounds like at defaults, triggered at velocity 1 at 192000 Hz
// (a 48000 Hz host), so that a change that alters a sound fails. Peak and RMS over
// the note at the machine rate; onset and end in ms; the dominant frequency and the
// fundamental's offset from the "pitch" parameter in cents, both at the host rate.
// A column a machine cannot meet by design is named, with the reason, in the last field.
constexpr float kUnpitched = 1.0e9f;

struct Fingerprint
{
    const char* row; // the machine id, "_with_sample" when given the fixture
    float peak;
    float rms;
    float onsetMs;
    float endMs; // 0: still sounding after kSoundSeconds
    float dominantHz;
    float centsOffLaw; // kUnpitched without a pitch in Hz
    const char* excluded = ""; // "column: reason; ..."
};

const Fingerprint kFingerprints[] = {
    { "an_clap", 0.64970f, 0.059710f, 0.000f, 245.33f, 1263.18f, kUnpitched, "" },
    { "an_hat", 1.04643f, 0.068560f, 0.000f, 85.33f, 8737.04f, 1.7f, "level: noise-struck, the noise differs from rate to rate (-1.5 dB at 96000)" },
    { "an_kick", 1.07516f, 0.164889f, 0.000f, 533.33f, 45.66f, 17.4f, "" },
    { "an_metal", 1.01618f, 0.174245f, 0.005f, 53.33f, 772.97f, 0.8f, "" },
    { "an_snare", 0.66569f, 0.053202f, 0.005f, 208.00f, 204.95f, 60.3f, "" },
    // an_tom: peak 1.12497 -> 1.12498 (+0.0001 dB), the rest unchanged, when its sine took the coarse
    // polynomial (within 7e-6): an inaudible change for a seventh less time alone.
    { "an_tom", 1.12498f, 0.164516f, 0.000f, 453.33f, 149.81f, 200.0f, "pitch: no partial within two semitones of it" },
    { "co_buzz", 0.83078f, 0.035429f, 0.031f, 789.33f, 440.76f, 0.0f, "level: noise-struck, the noise differs from rate to rate (+2.7 dB at 44100)" },
    { "co_snare", 1.18069f, 0.033352f, 0.021f, 1408.00f, 187.27f, 0.0f, "level: noise-struck, the noise differs from rate to rate (-6.0 dB at 96000)" },
    { "dx_kick", 1.26875f, 0.235071f, 0.000f, 282.67f, 49.33f, 21.1f, "" },
    { "dx_snare", 1.13776f, 0.094219f, 0.000f, 400.00f, 957.81f, -196.0f, "pitch: noise above the tone; level: noise-struck, the noise differs from rate to rate (-2.0 dB at 96000)" },
    { "dx_tom", 1.13880f, 0.260453f, 0.000f, 280.00f, 115.18f, 4.7f, "" },
    { "ec_rattle", 0.58150f, 0.070061f, 0.000f, 282.67f, 984.23f, 109.1f, "" },
    { "ec_room", 0.62985f, 0.035449f, 0.099f, 480.00f, 109.50f, 102.6f, "level: noise-struck, the noise differs from rate to rate (-1.0 dB at 96000)" },
    // fm_cym: peak 1.99590 -> 2.02478 (+0.13 dB), RMS 0.105058 -> 0.105621 (+0.05 dB), dominant
    // 5494.14 -> 5494.46 Hz (+0.1 cent), pitch unchanged, when the modulator's feedback sine took
    // a shorter chain: an inaudible change for a quarter less time.
    // fm_cym: peak 2.02478 -> 2.01215 (-0.05 dB), RMS 0.105621 -> 0.105218 (-0.03 dB), dominant
    // 5494.46 -> 5494.14 Hz (-0.1 cent), pitch unchanged, when both sines took the coarse
    // polynomial (within 7e-6): an inaudible change for a seventh less time.
    { "fm_cym", 2.01215f, 0.105218f, 0.000f, 1194.67f, 5494.14f, 20.9f, "" },
    // fm_hat: peak 1.27755 -> 1.27756 (+0.0001 dB), the rest unchanged, when both sines took the coarse polynomial.
    { "fm_hat", 1.27756f, 0.098922f, 0.000f, 37.33f, 496.91f, 24.7f, "" },
    // fm_kick: peak 1.02190 -> 1.02192 (+0.0002 dB), RMS 0.146400 -> 0.146376 (-0.001 dB), the
    // rest unchanged, when both sines took the coarse polynomial.
    { "fm_kick", 1.02192f, 0.146376f, 0.042f, 328.00f, 62.76f, 102.4f, "" },
    // fm_perc: peak 1.36943 -> 1.36944 (+0.0001 dB), the rest unchanged, when both sines took the coarse polynomial.
    { "fm_perc", 1.36944f, 0.174131f, 0.010f, 136.00f, 297.61f, 200.0f, "pitch: the ratio puts the strongest partial away from it" },
    { "fm_snare", 1.03633f, 0.118313f, 0.010f, 429.33f, 179.44f, 200.0f, "pitch: the ratio puts the strongest partial away from it" },
    { "fm_tom", 1.15885f, 0.164467f, 0.042f, 272.00f, 125.08f, 157.3f, "" },
    // fr_bowl: peak 0.97552 -> 0.97552, RMS 0.257953 -> 0.257953, dominant 343.66 -> 343.66 Hz,
    // pitch unchanged, when its bank's output became a rest plus the input's part (other
    // roundings, a chain a third shorter): inaudible, for a fifth less time.
    { "fr_bowl", 0.97552f, 0.257953f, 0.703f, 0.00f, 343.66f, 0.9f, "level: noise-struck, the noise differs from rate to rate (-1.4 dB at 96000)" },
    // fr_cuica: peak 0.54586 -> 0.54586, RMS 0.074380 -> 0.074380, dominant 207.45 -> 207.45 Hz
    // (207.46 before the bowed machines' shorter chain of the previous round), the same change.
    { "fr_cuica", 0.54586f, 0.074380f, 0.276f, 930.67f, 207.46f, 200.0f, "pitch: the friction sweeps away from it" },
    { "gr_shake", 0.90625f, 0.025225f, 0.000f, 112.00f, 5118.52f, kUnpitched, "" },
    { "gr_tamb", 0.81902f, 0.095134f, 0.000f, 130.67f, 3075.30f, 132.3f, "" },
    { "hy_kick", 0.89301f, 0.108633f, 0.005f, 309.33f, 43.37f, 11.7f, "" },
    { "hy_wood", 0.81913f, 0.097220f, 0.000f, 32.00f, 623.22f, 0.0f, "" },
    // in_cord: end 1400.00 -> 1386.67 ms, RMS 0.031317 -> 0.031467 (over the shorter note), the rest
    // unchanged, when the note ended on the sample its level fell below the end, not at the end of
    // a render call whose last sample happened to be below it.
    { "in_cord", 0.78117f, 0.031467f, 0.000f, 1386.67f, 6000.06f, 0.0f, "" },
    // in_pan: end 1384.00 -> 1376.00 ms, RMS 0.044780 -> 0.044910, the rest unchanged, the same change.
    { "in_pan", 0.48030f, 0.044910f, 0.083f, 1376.00f, 200.00f, 0.0f, "" },
    { "in_tine", 0.42120f, 0.080496f, 0.000f, 1325.33f, 200.00f, 0.0f, "" },
    // mo_drum: peak 1.06856 -> 1.06856, RMS 0.034837 -> 0.034837, dominant 89.47 -> 89.47 Hz, pitch
    // unchanged, when the strike stopped below the end level and its band once rung down.
    { "mo_drum", 1.06856f, 0.034837f, 0.005f, 384.00f, 89.47f, -1.5f, "level: noise-struck, the noise differs from rate to rate (-1.6 dB at 96000)" },
    // mo_plate: peak 1.02832 -> 1.02832, RMS 0.011913 -> 0.011913, dominant 611.81 -> 611.81 Hz,
    // pitch unchanged, when the strike stopped below the end level and its band once rung down:
    // inaudible, for a tenth less time.
    { "mo_plate", 1.02832f, 0.011913f, 0.016f, 1040.00f, 611.81f, 0.0f, "" },
    { "mt_cym", 1.06388f, 0.045144f, 0.000f, 1234.67f, 647.51f, kUnpitched, "" },
    { "mt_hat", 0.78183f, 0.064760f, 0.000f, 64.00f, 2965.06f, kUnpitched, "" },
    { "mt_open", 0.89514f, 0.039256f, 0.000f, 493.33f, 2064.53f, kUnpitched, "" },
    { "nb_chorus", 0.70699f, 0.346329f, 0.016f, 192.00f, 218.95f, kUnpitched, "" },
    { "nb_comb", 0.60488f, 0.175282f, 0.016f, 522.67f, 217.71f, 146.9f, "pitch: the sound is its neighbour's, its pitch sets the effect" },
    { "nb_comp", 0.73547f, 0.153909f, 0.010f, 152.00f, 219.95f, kUnpitched, "" },
    { "nb_dist", 0.45772f, 0.211935f, 0.010f, 312.00f, 219.86f, kUnpitched, "" },
    { "nb_ladder", 0.59383f, 0.198690f, 0.177f, 152.00f, 218.83f, 20.3f, "pitch: the sound is its neighbour's, its pitch sets the effect" },
    { "nb_ring", 0.48479f, 0.074226f, 0.042f, 320.00f, 219.96f, 196.1f, "pitch: the sound is its neighbour's, its pitch sets the effect" },
    { "nb_svf", 0.54557f, 0.197788f, 0.109f, 152.00f, 219.27f, -202.0f, "pitch: the sound is its neighbour's, its pitch sets the effect" },
    { "pm_bell", 0.51328f, 0.056059f, 0.000f, 320.00f, 392.24f, 0.0f, "" },
    { "pm_clave", 0.47929f, 0.045186f, 0.000f, 26.67f, 1246.37f, -0.8f, "" },
    { "pm_conga", 1.13642f, 0.187452f, 0.000f, 280.00f, 181.25f, 0.0f, "" },
    { "pm_rim", 1.16840f, 0.099837f, 0.000f, 40.00f, 12919.49f, 14.2f, "" },
    { "pm_shaker", 0.83405f, 0.080441f, 0.052f, 122.67f, 4567.20f, kUnpitched, "" },
    { "pm_tom", 1.04147f, 0.159617f, 0.000f, 352.00f, 126.09f, 6.9f, "" },
    { "rm_bank", 0.47632f, 0.095127f, 0.005f, 80.00f, 440.00f, kUnpitched, "" },
    { "rm_bank_with_sample", 0.53995f, 0.143326f, 0.000f, 200.00f, 200.00f, kUnpitched, "" },
    { "rm_loop", 0.47632f, 0.095127f, 0.005f, 80.00f, 440.00f, kUnpitched, "" },
    { "rm_loop_with_sample", 0.53999f, 0.116474f, 0.000f, 0.00f, 200.02f, kUnpitched, "" },
    { "rm_play", 0.47632f, 0.095127f, 0.005f, 80.00f, 440.00f, kUnpitched, "" },
    { "rm_play_with_sample", 0.53995f, 0.143326f, 0.000f, 200.00f, 200.00f, kUnpitched, "" },
    { "rm_rec", 0.00000f, 0.000000f, 2.667f, 2.67f, 19.71f, kUnpitched, "onset: never sounds; level: never sounds" },
    { "rm_wave", 0.46649f, 0.089719f, 0.016f, 136.00f, 100.24f, 0.1f, "" },
    { "rm_wave_with_sample", 0.43524f, 0.062525f, 0.000f, 136.00f, 902.17f, 1.0f, "" },
    { "sy_chip", 0.58000f, 0.078150f, 0.016f, 170.67f, 212.66f, 2.3f, "" },
    { "sy_chord", 0.59500f, 0.065150f, 0.000f, 482.67f, 319.15f, -10.0f, "" },
    { "sy_duo", 0.51034f, 0.054918f, 0.000f, 698.67f, 100.53f, 5.0f, "" },
    { "sy_fm", 0.69931f, 0.081626f, 0.005f, 432.00f, 158.87f, 0.0f, "" },
    { "sy_mono", 0.55354f, 0.065055f, 0.005f, 698.67f, 50.12f, 0.0f, "" },
    { "ut_imp", 0.80000f, 0.359687f, 0.000f, 5.33f, 19.71f, kUnpitched, "" },
    { "ut_noise", 0.19809f, 0.022524f, 0.000f, 34.67f, 3230.25f, kUnpitched, "" },
    { "ut_sine", 0.43862f, 0.088668f, 0.010f, 98.67f, 100.25f, 0.3f, "" },
    { "va_bell", 0.48404f, 0.024207f, 0.000f, 336.00f, 540.01f, kUnpitched, "" },
    { "va_clap", 0.44480f, 0.028973f, 0.000f, 392.00f, 1125.82f, kUnpitched, "level: noise-struck, the noise differs from rate to rate (-2.5 dB at 96000)" },
    { "va_hat", 0.68762f, 0.049718f, 0.000f, 82.67f, 3999.24f, kUnpitched, "" },
    // va_kick: peak 0.78716 -> 0.78716, RMS 0.125756 -> 0.125756, dominant 50.07 -> 50.07 Hz, pitch
    // unchanged, when the sweep took fast::exp2 (within 3e-7) four samples at a time, and again
    // unchanged when the click stopped below the end level: inaudible, for a fifth less time.
    { "va_kick", 0.78716f, 0.125756f, 0.000f, 794.67f, 50.07f, 46.8f, "" },
    // va_snare: peak 1.24859 -> 1.24859, RMS 0.108216 -> 0.108216, dominant 182.89 -> 182.89 Hz,
    // pitch unchanged, when the bend took fast::exp2 (within 3e-7) and the noise filter's states a
    // shorter chain of other roundings: inaudible, for a tenth less time.
    { "va_snare", 1.24859f, 0.108216f, 0.000f, 237.33f, 182.89f, 0.0f, "" },
    { "wg_stick", 0.77739f, 0.063722f, 0.062f, 74.67f, 8864.63f, -0.1f, "level: noise-struck, the noise differs from rate to rate (-1.6 dB at 44100)" },
    { "wg_tube", 0.66451f, 0.028442f, 0.000f, 488.00f, 1633.89f, 0.0f, "level: noise-struck, the noise differs from rate to rate (+1.4 dB at 96000)" },
};

// Tolerances of the fingerprint columns: a different rounding keeps a sound, a
// changed algorithm does not.
constexpr double kLevelToleranceDb = 0.05;
constexpr double kOnsetToleranceMs = 0.02;
constexpr double kEndToleranceMs = 0.1 + 1000.0 * kBlock / kRate; // one render block
constexpr double kFrequencyToleranceCents = 5.0;
constexpr double kLawToleranceCents = 2.0;     // the fundamental as it stands
constexpr double kWaveguideLawCents = 5.0;     // the waveguides: on the law
constexpr double kOnsetLimitMs = 1.0;
constexpr double kHostLevelToleranceDb = 1.0;
constexpr double kSoundSeconds = 1.5;
constexpr int kOversampling = 4;
constexpr double kHostRates[] = { 44100.0, 48000.0, 96000.0 };

const Fingerprint* fingerprintFor (const std::string& row)
{
    for (const auto& f : kFingerprints)
        if (row == f.row)
            return &f;
    return nullptr;
}

bool excludes (const Fingerprint& f, const char* column)
{
    return juce::String (f.excluded).contains (juce::String (column) + ":");
}

MachineOverride overrideFor (const char* id)
{
    for (const auto& o : kOverrides)
        if (std::strcmp (o.id, id) == 0)
            return o;
    return { id };
}

bool mayBeSilentAt (const MachineOverride& o, const char* paramId, float value)
{
    const juce::String token = juce::String (paramId) + ":" + (value > 0.5f ? "1" : "0");
    return juce::StringArray::fromTokens (o.silentExtremes, " ", "").contains (token);
}

struct TableCase
{
    int row;
    bool withSample; // the machine is given the WAV fixture
};

void PrintTo (const TableCase& c, std::ostream* os)
{
    test::printSlot (c.row, os);
    if (c.withSample)
        *os << " with the WAV fixture";
}

std::vector<TableCase> machinesWithFactory()
{
    std::vector<TableCase> cases;
    for (int i = 0; i < MachineRegistry::count(); ++i)
        if (MachineRegistry::get (i).factory != nullptr)
        {
            cases.push_back ({ i, false });
            if (MachineRegistry::playsSample (i))
                cases.push_back ({ i, true });
        }
    return cases;
}

// The signal a neighbour machine hears: a 220 Hz tone for kInputSeconds, then silence.
float inputSample (long long n, double rate)
{
    if (n >= static_cast<long long> (kInputSeconds * rate))
        return 0.0f;
    return 0.5f * static_cast<float> (std::sin (2.0 * 3.14159265358979323846 * 220.0 * static_cast<double> (n) / rate));
}

struct Render
{
    std::vector<float> samples;
    bool finite = true;
    float peak = 0.0f;
    bool ended = false;     // the machine went inactive
    double endSeconds = 0.0;
    long long rendered = 0; // samples, up to the end of the block in which it ended
};

class MachineTable : public ::testing::TestWithParam<TableCase>
{
protected:
    const MachineDescriptor& row() const { return MachineRegistry::get (GetParam().row); }
    MachineOverride special() const { return overrideFor (row().id); }

    // A new instance, given the fixture as its samples when the case asks for it.
    std::unique_ptr<Machine> made() const
    {
        auto m = row().factory();
        if (GetParam().withSample)
        {
            RmBase::Bank bank;
            bank.fill (test::toneFixture());
            handOutSamples (*m, test::toneFixture(), bank);
        }
        return m;
    }

    std::unique_ptr<Machine> prepared (double rate = kRate) const
    {
        auto m = made();
        m->prepare (rate, kBlock);
        return m;
    }

    // Renders up to the given seconds in blocks, stopping early once the machine has ended.
    Render render (Machine& m, double seconds, bool keep = false, double rate = kRate, int blockLength = kBlock) const
    {
        Render r;
        const auto total = static_cast<long long> (seconds * rate);
        std::vector<float> block (static_cast<size_t> (blockLength)), input (static_cast<size_t> (blockLength));
        for (long long done = 0; done < total; done += blockLength)
        {
            const int n = static_cast<int> (std::min<long long> (blockLength, total - done));
            if (special().needsInput)
            {
                for (int i = 0; i < n; ++i)
                    input[static_cast<size_t> (i)] = inputSample (done + i, rate);
                m.setInput (input.data(), n);
            }
            std::fill (block.begin(), block.end(), 0.0f);
            if (m.isActive())
                m.process (block.data(), n);
            for (int i = 0; i < n; ++i)
            {
                const float y = block[static_cast<size_t> (i)];
                r.finite = r.finite && std::isfinite (y);
                r.peak = std::max (r.peak, std::abs (y));
            }
            if (keep)
                r.samples.insert (r.samples.end(), block.begin(), block.begin() + n);
            r.rendered = done + n;
            const bool inputDone = ! special().needsInput || done + n >= static_cast<long long> (kInputSeconds * rate);
            if (inputDone && ! m.isActive())
            {
                r.ended = true;
                r.endSeconds = static_cast<double> (r.rendered) / rate;
                break;
            }
        }
        return r;
    }
};

} // namespace

namespace tarvo
{
// Readable failure messages for layouts that differ.
void PrintTo (const ParamSpec& s, std::ostream* os)
{
    *os << (s.id != nullptr ? s.id : "(null)") << " default " << s.defaultValue << " unit " << s.unit << " "
        << s.minimum << " .. " << s.maximum << (s.logarithmic ? " log" : "") << (s.cubic ? " cubic" : "")
        << " steps " << s.steps << (s.infAtMax ? " INF" : "");
}
} // namespace tarvo

namespace
{
std::string rowName (const ::testing::TestParamInfo<TableCase>& info)
{
    return std::string (MachineRegistry::get (info.param.row).id) + (info.param.withSample ? "_with_sample" : "");
}
} // namespace

namespace
{
struct Sound
{
    float peak = 0.0f;
    double rms = 0.0;
    double onsetMs = 0.0;
    double endMs = 0.0;
    double dominantHz = 0.0;
    double centsOffLaw = kUnpitched;
    double hostLevelDb = 0.0;
};

// The measured columns as a row of the fingerprint table.
std::string asRow (const Sound& m)
{
    const auto number = [] (double v, int digits) { return juce::String (v, digits).toStdString() + "f, "; };
    return number (m.peak, 5) + number (m.rms, 6) + number (m.onsetMs, 3) + number (m.endMs, 2)
           + number (m.dominantHz, 2)
           + (m.centsOffLaw == kUnpitched ? std::string ("kUnpitched") : juce::String (m.centsOffLaw, 1).toStdString() + "f");
}

// The value of the machine's "pitch" parameter in Hz at its default, or 0 without one.
double lawPitch (const ParamLayout& layout)
{
    for (int p = 0; p < layout.count; ++p)
        if (std::strcmp (layout.specs[p].id, "pitch") == 0 && layout.specs[p].unit == ParamUnit::Hertz)
            return physicalValue (layout.specs[p], layout.specs[p].defaultValue);
    return 0.0;
}
} // namespace

class MachineSound : public MachineTable
{
protected:
    // One note at defaults, played by a voice of a host at hostRate.
    Sound measure (double hostRate) const
    {
        const double rate = kOversampling * hostRate;
        auto m = prepared (rate);
        m->trigger (1.0f);
        const auto r = render (*m, kSoundSeconds, true, rate);

        Sound s;
        s.peak = r.peak;
        s.rms = test::rms (r.samples, 0, r.samples.size());
        s.onsetMs = 1000.0 * test::onsetSeconds (r.samples, rate);
        s.endMs = r.ended ? 1000.0 * r.endSeconds : 0.0;
        const auto host = test::toHostRate (r.samples, kOversampling);
        s.hostLevelDb = test::levelDb (host, hostRate);

        // The spectrum of the first half second.
        const auto headLength = static_cast<long> (std::min (host.size(), static_cast<size_t> (0.5 * hostRate)));
        const std::vector<float> head (host.begin(), host.begin() + headLength);
        const test::Spectrum spectrum (head, hostRate);
        s.dominantHz = spectrum.strongest (20.0, std::min (20000.0, 0.45 * hostRate), 25.0);
        if (const double law = lawPitch (row().layout); law > 0.0)
        {
            const double span = std::exp2 (200.0 / 1200.0);
            s.centsOffLaw = test::centsFrom (law, spectrum.strongest (law / span, law * span, 2.0));
        }
        return s;
    }

    const Fingerprint& expected() const
    {
        const auto* f = fingerprintFor (rowName (::testing::TestParamInfo<TableCase> (GetParam(), 0)));
        static const Fingerprint none { "", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kUnpitched, "" };
        EXPECT_NE (f, nullptr) << "no fingerprint row for " << row().id;
        return f != nullptr ? *f : none;
    }
};

TEST_P (MachineSound, SoundsAtItsTriggerOnItsPitchAndKeepsItsFingerprint)
{
    const auto& f = expected();
    const Sound s = measure (48000.0);
    const auto name = rowName (::testing::TestParamInfo<TableCase> (GetParam(), 0));
    SCOPED_TRACE ("measured: { \"" + name + "\", " + asRow (s) + ", \"" + f.excluded + "\" },");

    if (! excludes (f, "onset"))
    {
        EXPECT_LE (s.onsetMs, kOnsetLimitMs);
    }
    if (f.centsOffLaw != kUnpitched && ! excludes (f, "pitch"))
    {
        const bool waveguide = std::strncmp (row().id, "wg_", 3) == 0;
        EXPECT_NEAR (s.centsOffLaw, waveguide ? 0.0 : f.centsOffLaw, waveguide ? kWaveguideLawCents : kLawToleranceCents);
    }

    const auto db = [] (double a, double b) { return 20.0 * std::log10 ((a + 1.0e-12) / (b + 1.0e-12)); };
    EXPECT_NEAR (db (s.peak, f.peak), 0.0, kLevelToleranceDb);
    EXPECT_NEAR (db (s.rms, f.rms), 0.0, kLevelToleranceDb);
    EXPECT_NEAR (s.onsetMs, f.onsetMs, kOnsetToleranceMs);
    EXPECT_NEAR (s.endMs, f.endMs, kEndToleranceMs);
    EXPECT_NEAR (test::centsFrom (f.dominantHz, s.dominantHz), 0.0, kFrequencyToleranceCents);
}

TEST_P (MachineSound, LevelHoldsAcrossHostRates)
{
    const auto& f = expected();
    if (excludes (f, "level"))
        return; // the row says why
    const double reference = measure (48000.0).hostLevelDb;
    for (double host : kHostRates)
    {
        const double level = measure (host).hostLevelDb;
        EXPECT_NEAR (level, reference, kHostLevelToleranceDb) << "host at " << host << " Hz: " << level - reference << " dB";
    }
}

TEST_P (MachineTable, NewInstanceIsInactiveSilentAndReportsItsLayout)
{
    auto m = made();
    ASSERT_NE (m, nullptr);
    EXPECT_FALSE (m->isActive());
    const auto layout = m->params();
    EXPECT_EQ (layout.count, row().layout.count);
    for (int p = 0; p < kMaxParams; ++p)
        EXPECT_EQ (layout.specs[p], row().layout.specs[p]) << "parameter " << p + 1;
    EXPECT_EQ (m->isNeighbour(), special().needsInput);

    std::vector<float> buffer (kBlock, 0.25f);
    m->process (buffer.data(), kBlock);
    for (float y : buffer)
        ASSERT_EQ (y, 0.25f);
}

TEST_P (MachineTable, SoundsAtDefaultsAndEndsWithinItsBound)
{
    auto m = prepared();
    m->trigger (1.0f);
    const auto o = special();
    if (o.silentReason == nullptr && ! o.needsInput) // a neighbour machine wakes on its input
    {
        EXPECT_TRUE (m->isActive());
    }

    const double bound = o.endBound > 0.0 ? o.endBound : 1.0;
    const auto r = render (*m, bound + kInputSeconds);
    EXPECT_TRUE (r.finite);
    if (o.silentReason == nullptr)
    {
        EXPECT_GT (r.peak, kAudible);
    }
    if (o.endBound > 0.0)
    {
        EXPECT_TRUE (r.ended) << row().id << " still sounds after " << bound << " s";
    }
}

TEST_P (MachineTable, SoundsAtEveryParameterExtreme)
{
    const auto o = special();
    const auto& layout = row().layout;
    for (int p = 0; p < layout.count; ++p)
        for (float v : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (juce::String (layout.specs[p].id) + " = " + juce::String (v));
            auto m = prepared();
            m->setParam (p, v);
            m->trigger (1.0f);
            const auto r = render (*m, kExtremeWindow);
            EXPECT_TRUE (r.finite);
            if (o.silentReason == nullptr && ! mayBeSilentAt (o, layout.specs[p].id, v))
            {
                EXPECT_GT (r.peak, kAudible);
            }
        }
}

TEST_P (MachineTable, FreshInstancesGiveIdenticalOutput)
{
    // The second instance also receives its defaults explicitly: a new instance holds them.
    auto a = prepared();
    auto b = prepared();
    for (int p = 0; p < row().layout.count; ++p)
        b->setParam (p, row().layout.specs[p].defaultValue);

    for (int note = 0; note < 2; ++note)
    {
        SCOPED_TRACE (note);
        a->trigger (0.8f);
        b->trigger (0.8f);
        const auto ra = render (*a, 0.5, true);
        const auto rb = render (*b, 0.5, true);
        ASSERT_EQ (ra.samples.size(), rb.samples.size());
        EXPECT_TRUE (ra.samples == rb.samples);
    }
}

TEST_P (MachineTable, StrayParameterIndicesAreIgnored)
{
    auto a = prepared();
    auto b = prepared();
    for (int index : { -1, row().layout.count, 7, 8, 1000 })
        if (index < 0 || index >= row().layout.count)
            b->setParam (index, 0.93f);

    a->trigger (1.0f);
    b->trigger (1.0f);
    EXPECT_TRUE (render (*a, 0.5, true).samples == render (*b, 0.5, true).samples);
}

TEST_P (MachineTable, OneHitPlaysTheSameToItsEndAtEveryBlockLength)
{
    // The whole note at defaults, so that a decision taken once per process call,
    // not on the machine's own samples, shows, the end included. Every machine ends
    // within its bound: a voice at its decay, a neighbour machine 0.05 s after its
    // input falls silent, the recorder (never sounding) at once.
    const double bound = special().endBound;
    const auto played = [this, bound] (int blockLength)
    {
        auto m = prepared();
        m->trigger (1.0f);
        return render (*m, bound + kInputSeconds, true, kRate, blockLength);
    };
    const auto total = static_cast<long long> ((bound + kInputSeconds) * kRate);
    const auto single = played (1);
    ASSERT_TRUE (single.ended) << row().id << " still sounds after " << bound << " s";
    for (int blockLength : { 37, 64, 512 })
    {
        SCOPED_TRACE ("blocks of " + std::to_string (blockLength));
        const auto r = played (blockLength);
        ASSERT_TRUE (r.ended);
        // It ends in the block that holds the sample it ends at alone...
        const long long blockEnd = (single.rendered + blockLength - 1) / blockLength * blockLength;
        EXPECT_EQ (r.rendered, std::min (blockEnd, total)) << "alone it ends after " << single.rendered << " samples";
        // ...and plays nothing after that sample.
        auto alone = single.samples;
        alone.resize (r.samples.size(), 0.0f);
        const auto differs = std::mismatch (alone.begin(), alone.end(), r.samples.begin());
        const auto firstDifference = differs.first - alone.begin();
        EXPECT_EQ (firstDifference, alone.end() - alone.begin())
            << "sample " << firstDifference << ": " << *differs.second << " where alone " << *differs.first
            << " (alone it ends after " << single.rendered << " samples)";
    }
}

INSTANTIATE_TEST_SUITE_P (Catalogue, MachineTable, ::testing::ValuesIn (machinesWithFactory()), rowName);
INSTANTIATE_TEST_SUITE_P (Catalogue, MachineSound, ::testing::ValuesIn (machinesWithFactory()), rowName);
// Until the first machine class is registered the suite has no rows.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST (MachineTable);

TEST (MachineFactories, OnlyCatalogueIdsHaveFactories)
{
    EXPECT_EQ (machineFactoryFor ("nonesuch"), nullptr);
    EXPECT_EQ (machineFactoryFor ("rsv_66"), nullptr);
    EXPECT_EQ (machineFactoryFor (""), nullptr);
    for (int i = 0; i < MachineRegistry::count(); ++i)
        EXPECT_EQ (MachineRegistry::get (i).factory, machineFactoryFor (MachineRegistry::get (i).id));
}
