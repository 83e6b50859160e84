/*
 * Runs the six FM presets through one set of parameterised tests, then checks pitch, bend and
 * retriggering on single presets. Each test builds a machine from its preset, prepares it, sets
 * normalised parameters, triggers a note and renders it to a buffer. Where the result must be
 * identical, whole buffers are compared exactly; elsewhere the tests measure the period or the
 * share of a sine. Parameters are addressed by index, so the tests depend on the order of the
 * layout.
 */
#include "machines/MachineLayouts.h"
#include "machines/ParamLaw.h"
#include "machines/fm/FmMachine.h"
#include "tests/machines/CatalogueSlotPrinter.h"
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace tarvo
{
namespace
{
using namespace test;

// These values index both the layout and the defaults of a preset, so their order must match the
// list of ids checked in the layout test.
enum FmParam
{
    kPitch,
    kRatio,
    kIndex,
    kIndexDecay,
    kFeedback,
    kBend,
    kDecay,
    kCutoff
};

struct Preset
{
    const char* name;
    int slot;
    // A reference, not a copy: it stays valid because preset() binds it to the static config of
    // the Cfg type.
    const FmConfig& config;
    std::function<std::unique_ptr<Machine>()> make;
    float defaultRatio;
};

void PrintTo (const Preset& p, std::ostream* os) { printSlot (p.slot, os); }

template <typename Cfg>
Preset preset (const char* name, int slot, float defaultRatio)
{
    // The lambda captures nothing; the machine type is fixed by the template argument, which lets
    // presets of different types share one table.
    return { name, slot, Cfg::config, [] { return std::make_unique<FmMachineT<Cfg>>(); }, defaultRatio };
}

const Preset kPresets[] = {
    preset<FmKickCfg> ("kick", 6, 1.5f), preset<FmSnareCfg> ("snare", 7, 4.0f), preset<FmHatCfg> ("hat", 8, 8.0f),
    preset<FmTomCfg> ("tom", 9, 1.5f),   preset<FmCymCfg> ("cym", 10, 7.3f),     preset<FmPercCfg> ("perc", 11, 2.76f),
};

std::unique_ptr<Machine> prepared (const Preset& p)
{
    auto m = p.make();
    m->prepare (kRate, kBlock);
    return m;
}

// A machine with no modulation and no bend, so the carrier is a plain sine at the pitch.
std::unique_ptr<Machine> plainSine (const Preset& p, float pitch, float cutoff)
{
    auto m = prepared (p);
    // Ratio and feedback keep their defaults, as they have no effect at index 0.
    setParams (*m, { { kPitch, pitch }, { kIndex, 0.0f }, { kBend, 0.0f }, { kDecay, 1.0f }, { kCutoff, cutoff } });
    return m;
}

// How much of a sine at f the signal holds over whole periods (1 for the sine itself).
double sineContent (const std::vector<float>& x, double f, int periods)
{
    const auto n = static_cast<size_t> (std::lround (periods * kRate / f));
    double dot = 0.0, norm = 0.0;
    for (size_t i = 0; i < n && i < x.size(); ++i)
    {
        // The sine is taken at i + 1, so the first sample is compared with a phase already one
        // step on, not with 0.
        const double s = std::sin (2.0 * M_PI * f * static_cast<double> (i + 1) / kRate);
        dot += x[i] * s;
        norm += s * s;
    }
    return dot / norm;
}

class FmPresets : public ::testing::TestWithParam<Preset>
{
};

TEST_P (FmPresets, LayoutComesFromThePresetWithItsDefaults)
{
    const Preset& p = GetParam();
    auto m = p.make();
    const ParamLayout layout = m->params();
    EXPECT_EQ (layout, fmLayout (p.config));
    EXPECT_EQ (layout, catalogueLayout (p.slot));
    ASSERT_EQ (layout.count, 8);

    const char* ids[] = { "pitch", "ratio", "index", "idxdec", "fb", "bend", "decay", "cutoff" };
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_STREQ (layout.specs[i].id, ids[i]);
        EXPECT_EQ (layout.specs[i].defaultValue, p.config.defaults[i]);
    }
    EXPECT_EQ (layout.specs[kPitch].minimum, p.config.pitchMin);
    EXPECT_EQ (layout.specs[kCutoff].maximum, p.config.cutoffMax);
    EXPECT_EQ (layout.specs[kRatio].unit, ParamUnit::FmRatio);
    EXPECT_EQ (layout.specs[kIndex].maximum, p.config.indexMax);
}

TEST_P (FmPresets, DefaultRatio)
{
    const Preset& p = GetParam();
    const ParamLayout layout = fmLayout (p.config);
    EXPECT_EQ (physicalValue (layout.specs[kRatio], layout.specs[kRatio].defaultValue), p.defaultRatio);
}

TEST_P (FmPresets, IndexZeroIsAPureSineCarrierWhateverFeedbackAndRatio)
{
    const Preset& p = GetParam();
    // Each call makes a new machine, so no filter state or note count from an earlier note can
    // reach the comparison.
    const auto note = [&p] (float index, float fb, float ratio)
    {
        auto m = prepared (p);
        setParams (*m, { { kIndex, index }, { kFeedback, fb }, { kRatio, ratio } });
        m->trigger (1.0f);
        return renderMachine (*m, 4096);
    };

    const auto reference = note (0.0f, 0.0f, 0.0f);
    EXPECT_EQ (note (0.0f, 1.0f, 1.0f), reference);
    EXPECT_EQ (note (0.0f, 0.5f, 0.3f), reference);
    EXPECT_NE (note (1.0f, 1.0f, 1.0f), note (1.0f, 0.0f, 1.0f)) << "feedback must change a modulated note";
    EXPECT_NE (note (1.0f, 0.0f, 0.0f), note (1.0f, 0.0f, 1.0f)) << "ratio must change a modulated note";
}

TEST_P (FmPresets, NoiseOnlyInTheSnareAndHat)
{
    const Preset& p = GetParam();
    auto m = prepared (p);
    m->trigger (1.0f);
    const auto first = renderToEnd (*m, 10 * static_cast<int> (kRate));
    // The first note must have ended by itself within the ten seconds; if it were cut off, the
    // second trigger would start over a sounding note and the buffers could differ without any
    // noise.
    ASSERT_FALSE (m->isActive());
    m->trigger (1.0f);
    const auto second = renderToEnd (*m, 10 * static_cast<int> (kRate));

    // Without noise a note that has ended (filter cleared) repeats exactly.
    if (p.config.noiseAmount > 0.0f)
        EXPECT_NE (first, second);
    else
        EXPECT_EQ (first, second);

    // The k-th note after any prepare is the same.
    m->prepare (kRate, kBlock);
    // Compared with the first note, not the second: in a preset with noise these differ, so
    // equality shows that prepare() takes the noise sequence back to its start.
    m->trigger (1.0f);
    EXPECT_EQ (renderToEnd (*m, 10 * static_cast<int> (kRate)), first);
}

TEST_P (FmPresets, OutputFilterIsHighPassForHatAndCymbalElseLowPass)
{
    // A low sine far below the highest cutoff passes a low-pass and is removed by a high-pass.
    const Preset& p = GetParam();
    // Pitch 0 is the preset's pitchMin and cutoff 1 its highest cutoff, which puts the sine as far
    // below the cutoff as the parameters allow.
    auto m = plainSine (p, 0.0f, 1.0f);
    m->trigger (1.0f);
    const double content = sineContent (renderMachine (*m, 40000), p.config.pitchMin, 4);
    if (p.config.highPass)
        EXPECT_LT (std::abs (content), 0.02);
    else
        EXPECT_GT (content, 0.3);
}

TEST_P (FmPresets, SilentAtVelocityZeroUntilTheEnvelopeEnds)
{
    auto quiet = prepared (GetParam());
    auto loud = prepared (GetParam());
    // A velocity below 0 must act as 0; unclamped, it would give an inverted but audible note.
    quiet->trigger (-0.5f);
    loud->trigger (1.0f);
    const auto silent = renderToEnd (*quiet, 10 * static_cast<int> (kRate));
    EXPECT_EQ (peak (silent), 0.0f);
    // Equal lengths show that the end of a note does not depend on its velocity.
    EXPECT_EQ (silent.size(), renderToEnd (*loud, 10 * static_cast<int> (kRate)).size());
}

// The preset names become part of the test names, so they must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P (Fm, FmPresets, ::testing::ValuesIn (kPresets),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST (FmMachine, CarrierAtIndexZeroRunsAtThePitch)
{
    auto m = plainSine (kPresets[0], 0.5f, 1.0f);
    m->trigger (1.0f);
    const auto out = renderMachine (*m, 20000);
    const float pitch = physicalValue (m->params().specs[kPitch], 0.5f);
    EXPECT_NEAR (meanPeriod (out, 100, out.size()), kRate / pitch, 1.0);
    // The decay lowers the projection below 1 even for a perfect sine, so 0.8 leaves room for it.
    EXPECT_GT (sineContent (out, pitch, 3), 0.8); // a plain sine under a slow decay
}

TEST (FmMachine, BendStartsHighAndFallsToThePitch)
{
    auto m = prepared (kPresets[5]); // perc: 48 semitones of bend
    setParams (*m, { { kPitch, 0.3f }, { kIndex, 0.0f }, { kBend, 0.5f }, { kDecay, 0.5f }, { kCutoff, 1.0f } });
    m->trigger (1.0f);
    const auto out = renderMachine (*m, 48000);
    const double period = kRate / physicalValue (m->params().specs[kPitch], 0.3f);
    // Half of 48 semitones is 24, a factor of 4 in frequency. The bend already falls within these
    // 2000 samples, so the mean period is asked to be below a half, not a quarter.
    EXPECT_LT (meanPeriod (out, 0, 2000), 0.5 * period);                // two octaves up at the start
    EXPECT_NEAR (meanPeriod (out, 28800, 48000), period, 0.03 * period); // settled near the pitch
}

TEST (FmMachine, RetriggerRestartsTheNoteAndCarriesTheFilter)
{
    auto fresh = prepared (kPresets[0]);
    fresh->trigger (1.0f);
    const auto expected = renderMachine (*fresh, 2000);

    auto m = prepared (kPresets[0]);
    m->trigger (1.0f);
    renderMachine (*m, 5000);
    m->trigger (1.0f);
    const auto retriggered = renderMachine (*m, 2000);
    EXPECT_NE (retriggered, expected); // the filter state carries over
    // By sample 1000 the remainder of the old filter state must have faded to within 0.02; before
    // that the two notes may differ freely.
    for (size_t i = 1000; i < 2000; ++i)
        EXPECT_NEAR (retriggered[i], expected[i], 0.02f);
}
} // namespace
} // namespace tarvo
