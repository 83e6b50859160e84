/*
 * Checks six percussion machines by rendering their notes and comparing the samples. A table row
 * supplies a factory, a catalogue slot and a noise flag, and three parameterised tests run over
 * those rows for layout, velocity and seeding. The remaining tests pin down rules of the bell,
 * clave, conga and tom alone. In the tests that render, a machine is prepared first, then given
 * its parameters, triggered and rendered, and the note count since prepare decides which noise a
 * note gets.
 */
#include "machines/MachineLayouts.h"
#include "machines/dsp/NoiseClick.h"
#include "machines/physical/PmBell.h"
#include "machines/physical/PmClave.h"
#include "machines/physical/PmConga.h"
#include "machines/physical/PmRim.h"
#include "machines/physical/PmShaker.h"
#include "machines/physical/PmTom.h"
#include "tests/machines/CatalogueSlotPrinter.h"
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarvo
{
namespace
{
using namespace test;

constexpr int kLongest = 10 * static_cast<int> (kRate);

struct PmRow
{
    const char* name;
    int slot;
    // A factory rather than an instance, because the velocity test needs two independent machines
    // of the same kind at once.
    std::function<std::unique_ptr<Machine>()> make;
    // True when two successive notes must differ; the bell is the one row whose repeated note has
    // to be identical.
    bool noise;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// PmRow; without it a failing row would be printed as raw bytes.
void PrintTo (const PmRow& r, std::ostream* os) { printSlot (r.slot, os); }

const PmRow kRows[] = {
    { "bell", 15, [] { return std::make_unique<PmBell>(); }, false },
    { "clave", 16, [] { return std::make_unique<PmClave>(); }, true },
    { "conga", 17, [] { return std::make_unique<PmConga>(); }, true },
    { "shaker", 18, [] { return std::make_unique<PmShaker>(); }, true },
    { "rim", 19, [] { return std::make_unique<PmRim>(); }, true },
    { "tom", 20, [] { return std::make_unique<PmTom>(); }, true },
};

class PmMachines : public ::testing::TestWithParam<PmRow>
{
protected:
    std::unique_ptr<Machine> prepared() const
    {
        auto m = GetParam().make();
        m->prepare (kRate, kBlock);
        return m;
    }
};

TEST_P (PmMachines, LayoutIsTheCatalogueRow)
{
    EXPECT_EQ (GetParam().make()->params(), catalogueLayout (GetParam().slot));
}

TEST_P (PmMachines, VelocityZeroIsSilentButLastsAsLong)
{
    auto quiet = prepared();
    auto loud = prepared();
    quiet->trigger (0.0f);
    loud->trigger (1.0f);
    // Velocity 0 still starts a note: it scales the output to exact zero but must not shorten the
    // note, hence the equal sizes below.
    EXPECT_TRUE (quiet->isActive());
    const auto silent = renderToEnd (*quiet, kLongest);
    EXPECT_EQ (peak (silent), 0.0f);
    EXPECT_EQ (silent.size(), renderToEnd (*loud, kLongest).size());
}

TEST_P (PmMachines, NoiseSeedFollowsTheTriggerCountSincePrepare)
{
    auto m = prepared();
    m->trigger (1.0f);
    const auto first = renderToEnd (*m, kLongest);
    m->trigger (1.0f);
    const auto second = renderToEnd (*m, kLongest);
    if (GetParam().noise)
        EXPECT_NE (first, second);
    else
        EXPECT_EQ (first, second);

    // A second prepare restarts the trigger count, so the next note must equal the first one
    // sample for sample.
    m->prepare (kRate, kBlock);
    m->trigger (1.0f);
    EXPECT_EQ (renderToEnd (*m, kLongest), first);
}

INSTANTIATE_TEST_SUITE_P (Pm, PmMachines, ::testing::ValuesIn (kRows),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST (PmBell, RetriggerContinuesTheSquaresUntilTheSoundEnds)
{
    PmBell fresh;
    fresh.prepare (kRate, kBlock);
    fresh.setParam (5, 1.0f); // snap: the squares heard directly
    fresh.trigger (1.0f);
    const auto expected = renderMachine (fresh, 4000);

    PmBell m;
    m.prepare (kRate, kBlock);
    m.setParam (5, 1.0f);
    m.trigger (1.0f);
    // Stops after 777 samples, while the note still sounds, so the next trigger meets running
    // squares and the result differs from a fresh start.
    renderMachine (m, 777);
    m.trigger (1.0f);
    EXPECT_NE (renderMachine (m, 4000), expected);

    // Once the note has run out, a trigger starts the squares afresh and matches the new machine
    // again.
    renderToEnd (m, kLongest);
    m.trigger (1.0f);
    EXPECT_EQ (renderMachine (m, 4000), expected);
}

TEST (PmClave, ShortestClickStillPlaysANoiseSample)
{
    // The click of 0.05 ms spans 0.4 samples at 8000 Hz, 2.4 at 48000 Hz and 9.6 at 192000 Hz; the
    // lowest rate fails if the length is cut to zero.
    for (const double rate : { 8000.0, 48000.0, 192000.0 })
    {
        PmClave m;
        m.prepare (rate, kBlock);
        m.setParam (3, 0.0f); // 0.05 ms: under one sample at 8000 Hz
        m.trigger (1.0f);
        EXPECT_GT (peak (renderMachine (m, 2000)), 0.0f) << rate;
    }
}

// The order is the parameter index passed to setParam, so it has to follow the machine's layout.
enum CongaParam
{
    kCongaPitch,
    kCongaBend,
    kCongaBendTime,
    kCongaDecay,
    kCongaSlap,
    kCongaTone
};

TEST (PmConga, SlapZeroIsAPureBentSine)
{
    PmConga m;
    m.prepare (kRate, kBlock);
    m.setParam (kCongaSlap, 0.0f);
    m.trigger (1.0f);
    const auto first = renderMachine (m, 20000);
    m.setParam (kCongaTone, 1.0f);
    m.trigger (1.0f); // another seed and tone: nothing changes
    EXPECT_EQ (renderMachine (m, 20000), first);
}

TEST (PmConga, NoiseBurstLastsTheBendTime)
{
    // Two notes differ only in their noise, which stops after the bend time.
    PmConga m;
    m.prepare (kRate, kBlock);
    setParams (m, { { kCongaSlap, 1.0f }, { kCongaBendTime, 0.5f } });
    m.trigger (1.0f);
    const auto first = renderMachine (m, 20000);
    m.trigger (1.0f);
    const auto second = renderMachine (m, 20000);

    // A bend time of 0.5 lands on the geometric middle of the range: 2 x 11.18 = 22.36 ms. The
    // last differing index is burst - 1 because counting starts at 0.
    const auto burst = static_cast<size_t> (kRate * 2.0 * std::sqrt (125.0) / 1000.0); // 2 x 125^0.5 ms
    size_t lastDifference = 0;
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i] != second[i])
            lastDifference = i;
    EXPECT_NEAR (static_cast<double> (lastDifference), static_cast<double> (burst - 1), 1.0);
}

enum TomParam
{
    kTomPitch,
    kTomBend,
    kTomBendTime,
    kTomHold,
    kTomDecay,
    kTomStick,
    kTomStickTime
};

TEST (PmTom, HoldKeepsFullLevelBeforeTheDecay)
{
    const auto note = [] (float hold)
    {
        PmTom m;
        m.prepare (kRate, kBlock);
        setParams (m, { { kTomBend, 0.0f }, { kTomDecay, 0.0f }, { kTomStick, 0.0f }, { kTomHold, hold } });
        m.trigger (1.0f);
        return renderToEnd (m, kLongest);
    };
    const auto ms = [] (double t) { return static_cast<size_t> (t * kRate / 1000.0); };

    const auto held = note (1.0f); // 200 ms of hold, then 50 ms to -60 dB
    // Looks at the last 20 ms of the hold, where a decay that began too early would already show.
    EXPECT_NEAR (peak (held, ms (180), ms (200)), 0.97f, 0.01f);
    // At 250 ms the decay has run its 50 ms and reached -60 dB, a factor of 0.001; the limit of
    // 0.002 leaves room for twice that.
    EXPECT_LT (peak (held, ms (250), ms (260)), 0.97f * 2e-3f);
    // The note goes on past -60 dB to 4/3 of the decay time, about 66.7 ms, which is -80 dB on the
    // same slope. With the hold that makes about 266.7 ms, give or take one block.
    EXPECT_NEAR (static_cast<double> (held.size()), static_cast<double> (ms (200 + 50 * 4.0 / 3.0)), kBlock);

    const auto unheld = note (0.0f); // decays from the first sample
    EXPECT_LT (peak (unheld, ms (50), ms (60)), 0.97f * 2e-3f);
    EXPECT_NEAR (static_cast<double> (unheld.size()), static_cast<double> (ms (50 * 4.0 / 3.0)), kBlock);
}

TEST (PmTom, FirstStickUsesTheSeedAfterTheCounter)
{
    // The two notes differ only in the stick level, so subtracting them leaves the click alone.
    const auto note = [] (float stick)
    {
        PmTom m;
        m.prepare (kRate, kBlock);
        m.setParam (kTomStick, stick);
        m.trigger (1.0f);
        return renderMachine (m, 1000);
    };
    const auto withStick = note (1.0f);
    const auto without = note (0.0f);

    dsp::NoiseClick reference;
    reference.prepare (kRate);
    // 0.5 x 80^0.25 is about 1.495 ms, the click length with kTomStickTime left at its default.
    const float stickSeconds = 0.5f * std::pow (80.0f, 0.25f) / 1000.0f;
    // The first note therefore seeds with count 1; a count still at 0 would give another noise
    // sequence and fail at once.
    reference.start (stickSeconds, 1u * 7919u + 0x070A3000u); // the counter is incremented first
    for (size_t i = 0; i < withStick.size(); ++i)
        EXPECT_NEAR (withStick[i] - without[i], 0.97f * 0.6f * reference.tick(), 1e-5f) << i;
}
} // namespace
} // namespace tarvo
