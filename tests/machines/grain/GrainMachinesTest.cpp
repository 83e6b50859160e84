// The granular shaker and tambourine: determinism after prepare and the reverse envelope.
#include "machines/grain/GrShake.h"
#include "machines/grain/GrTamb.h"
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

#include <memory>

using tarvo::test::energy;
using tarvo::test::playNote;

namespace
{
constexpr double kRate = 192000.0;
// At 192 kHz this is 576000 samples, the limit handed to playNote. Tests that rely on a note
// finishing check its ended flag as well.
constexpr long kMaxSamples = (long) (3.0 * kRate);

template <typename M>
std::unique_ptr<M> preparedMachine()
{
    auto m = std::make_unique<M>();
    m->prepare (kRate, 512);
    return m;
}

template <typename M>
void expectRepeatsAfterPrepare()
{
    // One instance plays both notes with no prepare between them, so the second shows what a note
    // count does to the grains.
    auto m = preparedMachine<M>();
    const auto first = playNote (*m, 1.0f, kMaxSamples);
    const auto second = playNote (*m, 1.0f, kMaxSamples);
    ASSERT_TRUE (first.ended);
    // Without this check, a machine that gave identical grains to successive notes would also pass
    // the comparisons below.
    EXPECT_NE (first.samples, second.samples) << "successive notes have new grains";

    // Preparing again must rewind the note sequence. Both notes are compared, in order, so
    // restarting with the wrong grains or advancing differently shows up.
    m->prepare (kRate, 512);
    EXPECT_EQ (playNote (*m, 1.0f, kMaxSamples).samples, first.samples);
    EXPECT_EQ (playNote (*m, 1.0f, kMaxSamples).samples, second.samples);
}

// Samples of the decay period of a machine whose "decay" parameter is number 2.
long decaySamples (const tarvo::Machine& m, float value)
{
    // The specs count from 0, so parameter number 2 is index 1, the same index the tests pass to
    // setParam.
    const auto spec = m.params().specs[1];
    // The physical value is in milliseconds: 100 ms becomes 0.1 x 192000 = 19200 samples. The cast
    // drops a fraction of a sample.
    return (long) (tarvo::physicalValue (spec, value) * 0.001 * kRate);
}
} // namespace

TEST (GrainMachines, TheKthNoteAfterPrepareAlwaysSoundsTheSame)
{
    expectRepeatsAfterPrepare<tarvo::GrShake>();
    expectRepeatsAfterPrepare<tarvo::GrTamb>();
}

// Unlike prepare, reset must not rewind the sequence, or a note played after it would repeat the
// first.
TEST (GrainMachines, ResetKeepsTheNoteCount)
{
    auto m = preparedMachine<tarvo::GrShake>();
    const auto first = playNote (*m, 1.0f, kMaxSamples);
    m->reset();
    EXPECT_NE (playNote (*m, 1.0f, kMaxSamples).samples, first.samples);
}

TEST (GrainMachines, ReverseCrossfadesADecayWithASwell)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<tarvo::Machine> machine;
        // The reverse parameter sits at a different index in the two machines, 6 and 7, so it
        // travels with the case.
        int revIndex;
    };
    Case cases[] = { { "gr_shake", preparedMachine<tarvo::GrShake>(), 6 }, { "gr_tamb", preparedMachine<tarvo::GrTamb>(), 7 } };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& m = *c.machine;
        m.setParam (1, 0.6f);
        // decaySamples works from the value it is given, not from the machine's current setting,
        // so this 0.6 must match the one set above.
        const auto decay = (size_t) decaySamples (m, 0.6f);
        const size_t tenth = decay / 10;

        m.setParam (c.revIndex, 0.0f);
        const auto plain = playNote (m, 1.0f, kMaxSamples);
        // A factor of 100 in energy is 20 dB between the first and last tenth of the decay. The
        // swell check below asks for the same ratio the other way round.
        EXPECT_GT (energy (plain.samples, 0, tenth), 100.0 * energy (plain.samples, decay - tenth, decay));

        m.setParam (c.revIndex, 1.0f);
        const auto swell = playNote (m, 1.0f, kMaxSamples);
        EXPECT_LT (100.0 * energy (swell.samples, 0, tenth), energy (swell.samples, decay - tenth, decay));
        // The swell is cut by the 1.5 ms fade once the decay time is over.
        ASSERT_TRUE (swell.ended);
        // The allowance is 480 samples: 288 for the fade and 192, or 1 ms, to spare.
        EXPECT_LE (swell.samples.size(), decay + (size_t) (0.0025 * kRate));
    }
}

// A quiet output must not be taken for a finished note. The full reverse setting starts low and
// velocity 0 gives silence, so both invite an end test based on level to stop too early.
TEST (GrainMachines, TheShakeNeverEndsDuringItsDecay)
{
    auto m = preparedMachine<tarvo::GrShake>();
    m->setParam (6, 1.0f); // the swell starts at -60 dB
    for (const float decay : { 0.0f, 0.5f, 1.0f })
    {
        m->setParam (1, decay);
        const auto note = playNote (*m, 0.0f, kMaxSamples); // velocity 0: silent, yet it runs its course
        EXPECT_TRUE (note.ended);
        EXPECT_GE ((long) note.samples.size(), decaySamples (*m, decay)) << "decay " << decay;
    }
}
