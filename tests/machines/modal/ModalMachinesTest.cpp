// The modal machines: partials, strike position, velocity and the end of a note.
#include "machines/modal/ModalMachines.h"
#include "machines/ParamLaw.h"
#include "tests/machines/MachineSignal.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>

using namespace tarvo;
using tarvo::test::magnitudeAt;
using tarvo::test::renderMachine;

namespace
{
constexpr double kRate = 192000.0;

// Pitch normalised value of a log spec for a frequency.
float normalisedPitch (const Machine& m, float hz)
{
    // The inverse of minimum * (maximum / minimum)^v, so hz has to lie within the spec's range to
    // give 0 to 1. For 500 Hz in 80 to 1200 it is ln 6.25 / ln 15 = 0.677.
    const ParamSpec& s = m.params().specs[0];
    return std::log (hz / s.minimum) / std::log (s.maximum / s.minimum);
}
} // namespace

TEST (ModalMachines, TuneZeroRingsAtHarmonicPartials)
{
    MoPlate plate;
    plate.prepare (kRate, 512);
    const float pitch = normalisedPitch (plate, 500.0f);
    plate.setParam (0, pitch);
    plate.setParam (1, 0.0f); // tune
    plate.setParam (3, 0.0f); // damp
    plate.trigger (1.0f);
    const auto out = renderMachine (plate, 38400);

    // Converts the float pitch back instead of using 500, so the expected partials share its
    // rounding. The range is written out, so a change of the plate's limits fails here.
    const double hz = 80.0 * std::pow (1200.0 / 80.0, (double) pitch);
    // Each partial is held against the gap half a harmonic above it, 500 Hz against 750 Hz for the
    // first, and must stand 20 dB clear.
    for (int h = 1; h <= 5; ++h)
        EXPECT_GT (magnitudeAt (out, hz * h, kRate), 10.0 * magnitudeAt (out, hz * (h + 0.5), kRate)) << "partial " << h;
}

TEST (ModalMachines, DrumPosZeroSilencesSecondAndFourthPartials)
{
    auto partials = [] (float pos)
    {
        MoDrum drum;
        drum.prepare (kRate, 512);
        drum.setParam (0, normalisedPitch (drum, 200.0f));
        drum.setParam (1, 0.0f); // harmonic partials
        drum.setParam (2, 0.8f); // long, sharp partials
        drum.setParam (3, 0.0f);
        drum.setParam (5, pos);
        drum.trigger (1.0f);
        const auto out = renderMachine (drum, 96000);
        std::vector<double> m;
        const double hz = 40.0 * std::pow (10.0, (double) normalisedPitch (drum, 200.0f));
        for (int h = 1; h <= 5; ++h)
            m.push_back (magnitudeAt (out, hz * h, kRate));
        return m;
    };

    const auto full = partials (1.0f);
    const auto silenced = partials (0.0f);
    // Indices count from 0, so 1 and 3 are partials 2 and 4. They must fall about 34 dB below
    // their level at position 1.
    EXPECT_LT (silenced[1], 0.02 * full[1]);
    EXPECT_LT (silenced[3], 0.02 * full[3]);
    // The odd partials keep their level within 10 %, which rules out a position control that
    // merely turns the whole drum down.
    for (int i : { 0, 2, 4 })
        EXPECT_NEAR (silenced[(size_t) i], full[(size_t) i], 0.1 * full[(size_t) i]) << "partial " << i + 1;
}

TEST (ModalMachines, VelocityZeroIsSilentUntilTheEnvelopeEnds)
{
    MoDrum drum;
    drum.prepare (kRate, 512);
    drum.setParam (2, 0.0f); // 60 ms decay
    drum.trigger (0.0f);
    EXPECT_TRUE (drum.isActive());

    // 2560 samples are 13 ms, well inside the envelope, so a machine that ended its note on silent
    // output would fail the second activity check.
    const auto out = renderMachine (drum, 2560);
    for (float v : out)
        ASSERT_EQ (v, 0.0f);
    EXPECT_TRUE (drum.isActive());

    // c60 over 60 ms: the envelope falls below 1e-4 after 4/3 x 11520 samples.
    renderMachine (drum, 16000);
    // Both renders together run 18560 samples, past the 15360 at which the envelope ends.
    EXPECT_FALSE (drum.isActive());
}

TEST (ModalMachines, NotesEndWithinTheirDecay)
{
    std::unique_ptr<Machine> machines[] = { std::make_unique<MoDrum>(), std::make_unique<MoPlate>() };
    for (auto& m : machines)
    {
        m->prepare (kRate, 512);
        m->setParam (2, 0.0f);
        m->trigger (1.0f);
        const float decay = m->params().specs[2].minimum * 0.001f;
        // A fall of 60 dB per decay reaches the end level of 80 dB after 4/3 of it: 15360 samples
        // for 60 ms. The renders stop 100 samples before and 100 after that point.
        const int endSample = (int) std::ceil (decay * kRate * 4.0 / 3.0);
        renderMachine (*m, endSample - 100);
        EXPECT_TRUE (m->isActive());
        renderMachine (*m, 200);
        EXPECT_FALSE (m->isActive());
    }
}

TEST (ModalMachines, StrikeNoiseIsReseededEachNote)
{
    MoPlate a, b;
    a.prepare (kRate, 512);
    b.prepare (kRate, 512);
    a.trigger (1.0f);
    b.trigger (1.0f);
    const auto firstA = renderMachine (a, 4096);
    EXPECT_EQ (firstA, renderMachine (b, 4096));

    a.reset();
    // reset() leaves the note counter alone, so this second note draws other noise although no
    // setting has changed.
    a.trigger (1.0f);
    EXPECT_NE (firstA, renderMachine (a, 4096));

    a.prepare (kRate, 512); // the counter starts again
    a.trigger (1.0f);
    EXPECT_EQ (firstA, renderMachine (a, 4096));
}

TEST (ModalMachines, RingFallsSixtyDecibelsInTheDecay)
{
    // With no damping every mode rings for the whole decay: half of it takes 30 dB.
    std::unique_ptr<Machine> machines[] = { std::make_unique<MoDrum>(), std::make_unique<MoPlate>() };
    for (auto& m : machines)
    {
        m->prepare (kRate, 512);
        m->setParam (2, 0.5f); // decay
        m->setParam (3, 0.0f); // damp
        m->trigger (1.0f);
        const double decay = 0.001 * physicalValue (m->params().specs[2], 0.5f);
        const auto out = renderMachine (*m, (int) (decay * kRate));
        // Two equal windows of 20 ms start at 20 % and 70 % of the decay. The late one stays
        // inside the render only while 30 % of the decay is at least 20 ms.
        const auto window = (size_t) (0.02 * kRate);
        const auto early = (size_t) (0.2 * decay * kRate);
        const auto late = early + (size_t) (0.5 * decay * kRate);
        const double fall = 20.0 * std::log10 (tarvo::test::rms (out, early, early + window) / tarvo::test::rms (out, late, late + window));
        EXPECT_NEAR (fall, 30.0, 3.0) << m->params().specs[0].id;
    }
}
