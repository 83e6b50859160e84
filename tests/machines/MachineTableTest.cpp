// Checks every catalogue machine whose class exists (its factory is registered):
// construction state, sound at defaults and at every parameter's extremes, end of
// sound, determinism and stray parameter indices. Machines join by their factory row;
// the per-machine exceptions live in kOverrides. The machines that read a sample run
// twice: without one, and with a WAV fixture as track sample and in every bank slot.
#include "machines/MachineRegistry.h"
#include "machines/ParamLaw.h"
#include "machines/sample/SampleHandOut.h"
#include "tests/machines/MachineSignal.h"
#include "tests/machines/SoundMeasures.h"
#include "tests/machines/sample/SampleFixture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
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

#include "tests/machines/MachineFingerprints.inc"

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
    Render render (Machine& m, double seconds, bool keep = false, double rate = kRate) const
    {
        Render r;
        const auto total = static_cast<long long> (seconds * rate);
        std::vector<float> block (kBlock), input (kBlock);
        for (long long done = 0; done < total; done += kBlock)
        {
            const int n = static_cast<int> (std::min<long long> (kBlock, total - done));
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
            const bool inputDone = ! special().needsInput || done + n >= static_cast<long long> (kInputSeconds * rate);
            if (inputDone && ! m.isActive())
            {
                r.ended = true;
                r.endSeconds = static_cast<double> (done + n) / rate;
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
        GTEST_SKIP() << f.excluded;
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
