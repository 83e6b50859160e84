/*
 * Checks the drive and the three machines built around it, first by numbers, then in rows shared
 * by kick, snare and tom, and last by what is particular to each. Many checks compare whole
 * renders bit for bit, so they depend on the noise seeds: a fresh or newly prepared machine starts
 * its seeds again, and notes played on the same machine move on through them. Tests that need
 * equal noise therefore build or prepare a machine for each note.
 */
#include "machines/MachineLayouts.h"
#include "machines/dsp/NoiseClick.h"
#include "machines/overdrive/DxKick.h"
#include "machines/overdrive/DxSnare.h"
#include "machines/overdrive/DxTom.h"
#include "tests/machines/CatalogueSlotPrinter.h"
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace tarvo
{
namespace
{
using namespace test;

TEST (DxDrive, BlendsSoftAndHardSaturationWithMakeUpGain)
{
    struct Case
    {
        float dist, hard, x, expected;
    };
    // The values follow a gain of 1 + 22 * dist and a division by 1 + 0.45 * dist. For dist 0.5
    // and x 0.1 the driven signal is 0.1 * 12 = 1.2, the soft half gives tanh (1.2), the hard half
    // clips to 1, and the sum is divided by 1.225.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.3f, 0.3f },                                  // bypassed
        { 0.0f, 1.0f, -0.7f, -0.7f },                                // bypassed whatever the hardness
        { 1.0f, 1.0f, 0.01f, 0.23f / 1.45f },                         // below the clip
        { 1.0f, 1.0f, 0.5f, 1.0f / 1.45f },                           // clipped
        { 1.0f, 1.0f, -0.5f, -1.0f / 1.45f },
        { 1.0f, 0.0f, 0.05f, std::tanh (1.15f) / 1.45f },             // soft
        { 0.5f, 0.5f, 0.1f, (0.5f * std::tanh (1.2f) + 0.5f) / 1.225f }, // halfway blend
    };
    for (const auto& c : cases)
    {
        overdrive::Drive drive;
        drive.set (c.dist, c.hard);
        EXPECT_NEAR (drive (c.x), c.expected, 1e-6f) << c.dist << " " << c.hard << " " << c.x;
    }
}

struct DxRow
{
    const char* name;
    int slot;
    std::function<std::unique_ptr<Machine>()> make;
    // Parameter indices of the two drive controls, which differ between the machines: the snare
    // has them one place later.
    int dist, hard;
    float gain; // output gain after the drive
    int click;  // the click parameter, or -1
};

void PrintTo (const DxRow& r, std::ostream* os) { printSlot (r.slot, os); }

const DxRow kRows[] = {
    { "kick", 21, [] { return std::make_unique<DxKick>(); }, 4, 5, 1.25f, 6 },
    { "snare", 22, [] { return std::make_unique<DxSnare>(); }, 5, 6, 1.33f, -1 },
    { "tom", 23, [] { return std::make_unique<DxTom>(); }, 4, 5, 1.36f, -1 },
};

class DxMachines : public ::testing::TestWithParam<DxRow>
{
protected:
    // Builds a new machine for each note, so two calls share the same seeds and differ only by the
    // values passed.
    std::vector<float> note (std::initializer_list<std::pair<int, float>> values, int n = 20000)
    {
        auto m = GetParam().make();
        m->prepare (kRate, kBlock);
        setParams (*m, values);
        m->trigger (1.0f);
        return renderMachine (*m, n);
    }
};

TEST_P (DxMachines, LayoutIsTheCatalogueRow)
{
    EXPECT_EQ (GetParam().make()->params(), catalogueLayout (GetParam().slot));
}

TEST_P (DxMachines, DistZeroBypassesTheDriveWhateverTheHardness)
{
    const int dist = GetParam().dist, hard = GetParam().hard;
    EXPECT_EQ (note ({ { dist, 0.0f }, { hard, 0.0f } }), note ({ { dist, 0.0f }, { hard, 1.0f } }));
    // The counterpart at half drive shows that the hardness index really reaches the drive,
    // without which the equality above would prove nothing.
    EXPECT_NE (note ({ { dist, 0.5f }, { hard, 0.0f } }), note ({ { dist, 0.5f }, { hard, 1.0f } }));
}

TEST_P (DxMachines, FullHardDriveClipsAtTheMakeUpLevel)
{
    // At full drive the signal is x 23 clipped to -1 .. 1, over 1.45: it mostly sits at the clip level.
    const DxRow& row = GetParam();
    const auto clipped = note ({ { row.dist, 1.0f }, { row.hard, 1.0f }, { row.click, 0.0f } }, 1000);
    // The output gain comes after the drive, so the ceiling is the clip level times that gain:
    // 1.25 / 1.45 = 0.862 for the kick.
    const float level = row.gain / 1.45f;
    EXPECT_LE (peak (clipped), level * (1.0f + 1e-6f));
    const auto atClip = std::count_if (clipped.begin(), clipped.end(),
                                       [level] (float y) { return std::abs (y) > 0.9f * level; });
    // More than half of the 1000 samples must sit within 10 % of the ceiling, which a signal that
    // only touches it at its peaks would not manage.
    EXPECT_GT (atClip, 500);

    // Soft at full drive stays below the clip level.
    const auto soft = note ({ { row.dist, 1.0f }, { row.hard, 0.0f }, { row.click, 0.0f } }, 1000);
    EXPECT_LT (peak (soft), level);
    EXPECT_GT (peak (soft), 0.9f * level);
}

INSTANTIATE_TEST_SUITE_P (Dx, DxMachines, ::testing::ValuesIn (kRows),
                          [] (const auto& test) { return std::string (test.param.name); });

// The order has to match the machine's parameter layout, as the values are used as indices; dist,
// hard and click are 4, 5 and 6 here as in the kick's row above.
enum KickParam
{
    kKickPitch,
    kKickBend,
    kKickBendTime,
    kKickDecay,
    kKickDist,
    kKickHard,
    kKickClick
};

std::unique_ptr<DxKick> kick()
{
    auto m = std::make_unique<DxKick>();
    m->prepare (kRate, kBlock);
    return m;
}

std::vector<float> kickNote (DxKick& m, float click, int n = 4000)
{
    m.setParam (kKickClick, click);
    m.trigger (1.0f);
    return renderMachine (m, n);
}

TEST (DxKick, ClicklessNotesLeaveTheClickSeedAlone)
{
    auto first = kick();
    const auto expected = kickNote (*first, 0.8f);

    auto later = kick();
    for (int i = 0; i < 2; ++i)
    {
        // Renders nothing yet. The next line plays the clickless note to its end, so the later
        // note starts from an idle machine.
        kickNote (*later, 0.0f, 0);
        renderToEnd (*later, 10 * static_cast<int> (kRate));
    }
    // Equality after two clickless notes means that they used up no seed and left nothing behind
    // in the machine.
    EXPECT_EQ (kickNote (*later, 0.8f), expected);

    // A clicking note does take the next seed.
    EXPECT_NE (kickNote (*later, 0.8f), expected);
}

TEST (DxKick, FirstClickUsesTheSeedOfCounterZero)
{
    auto clicking = kick();
    auto plain = kick();
    const auto withClick = kickNote (*clicking, 1.0f, 1000);
    const auto without = kickNote (*plain, 0.0f, 1000);

    dsp::NoiseClick reference;
    reference.prepare (kRate);
    reference.start (0.0025, 0x0D2C3AEFu); // counter 0
    // Both notes have the same settings, so their difference is the click alone, scaled by its
    // level of 0.5 and the output gain of 1.25. The reference advances one tick per sample and has
    // to be read in order.
    for (size_t i = 0; i < withClick.size(); ++i)
        EXPECT_NEAR (withClick[i] - without[i], reference.tick() * 0.5f * 1.25f, 1e-5f) << i;
}

TEST (DxKick, ClickLevelZeroSilencesADecayingClick)
{
    auto fresh = kick();
    const auto expected = kickNote (*fresh, 0.0f);

    auto m = kick();
    // Stops after 50 samples so that the next trig meets a click in progress, which must not leak
    // into the clickless note.
    kickNote (*m, 1.0f, 50); // the click is still ringing
    EXPECT_EQ (kickNote (*m, 0.0f), expected);
}

enum SnareParam
{
    kSnarePitch,
    kSnareDetune,
    kSnareBody,
    kSnareNoiseDecay,
    kSnareTone,
    kSnareDist,
    kSnareHard,
    kSnareBalance
};

TEST (DxSnare, BalanceZeroIsTheSinesAloneAndOneTheNoiseAlone)
{
    DxSnare m;
    m.prepare (kRate, kBlock);

    m.setParam (kSnareBalance, 0.0f);
    m.trigger (1.0f);
    const auto sines = renderMachine (m, 8000);
    m.trigger (1.0f); // a new noise seed changes nothing
    EXPECT_EQ (renderMachine (m, 8000), sines);

    m.setParam (kSnareBalance, 1.0f);
    m.setParam (kSnarePitch, 0.0f);
    // Preparing again restarts the noise seeds. Without it the two noise notes would differ by
    // their seeds, whatever the sines did.
    m.prepare (kRate, kBlock);
    m.trigger (1.0f);
    const auto band = renderMachine (m, 8000);
    m.setParam (kSnarePitch, 1.0f);
    m.setParam (kSnareDetune, 1.0f);
    m.prepare (kRate, kBlock);
    m.trigger (1.0f);
    EXPECT_EQ (renderMachine (m, 8000), band); // the sines play no part
    // Guards against two silent renders passing as equal.
    EXPECT_GT (peak (band), 0.01f);
}

TEST (DxSnare, EndsOnlyWhenBothEnvelopesHaveDecayed)
{
    // 60 dB in the decay time, so the end (80 dB) comes after 4/3 of the longer decay.
    struct Case
    {
        float body, noise;
        double longerSeconds;
    };
    // Each case makes a different envelope the longer one. With 0.7 s of noise the note must last
    // 0.933 s, with 0.5 s of body 0.667 s.
    for (const Case c : { Case { 0.0f, 1.0f, 0.7 }, Case { 1.0f, 0.0f, 0.5 } })
    {
        DxSnare m;
        m.prepare (kRate, kBlock);
        m.setParam (kSnareBody, c.body);
        m.setParam (kSnareNoiseDecay, c.noise);
        m.trigger (1.0f);
        const auto out = renderToEnd (m, 10 * static_cast<int> (kRate));
        EXPECT_NEAR (static_cast<double> (out.size()) / kRate, c.longerSeconds * 4.0 / 3.0, 0.01);
    }
}

TEST (DxTom, BendZeroPlaysASteadyPitch)
{
    DxTom m;
    m.prepare (kRate, kBlock);
    // Index 4 is the tom's dist, and zero bypasses the drive, so the period is measured on the
    // undistorted wave.
    setParams (m, { { 0, 0.5f }, { 1, 0.0f }, { 3, 1.0f }, { 4, 0.0f } });
    m.trigger (1.0f);
    const auto out = renderMachine (m, 96000);
    const double period = kRate / 141.421356; // 50 x 8^0.5 Hz
    // The mean period is taken over the first and the last 9600 samples; a pitch still gliding
    // would show up as a difference between them.
    EXPECT_NEAR (meanPeriod (out, 0, 9600), period, 1.0);
    EXPECT_NEAR (meanPeriod (out, 86400, 96000), period, 1.0);

    m.setParam (1, 1.0f); // two octaves of bend start high
    m.trigger (1.0f);
    // Two octaves up is a quarter of the period. The bend falls back during the window, so the
    // mean is only required to stay below half.
    EXPECT_LT (meanPeriod (renderMachine (m, 2000), 0, 2000), 0.5 * period);
}
} // namespace
} // namespace tarvo
