// The friction machines: the cuica's pitch bend and the ring after the stroke.
#include "machines/friction/FrBase.h"
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

#include <cmath>

using tarvo::test::playNote;

namespace
{
// Plays whole notes on two friction machines and measures the recorded samples. The cuica is
// judged by its rate of zero crossings early and late in the stroke, with and without bend; the
// bowl by its peak just after the stroke and at the end of the note. Both rely on the stroke
// length computed from the layout.
constexpr double kRate = 192000.0;
constexpr long kMaxSamples = (long) (10.0 * kRate);

enum Param
{
    kRough = 4,
    kStroke = 6,
    kEighth = 7
};

// Upward zero crossings per second over [from, to).
double crossingRate (const std::vector<float>& s, size_t from, size_t to)
{
    // A rise from below zero to zero or above counts once per period, so 40 crossings in 19200
    // samples mean 40 x 192000 / 19200 = 400 Hz.
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f)
            ++crossings;
    return crossings * kRate / (double) (to - from);
}

// Reads the default, not the current setting, so it holds for machines whose stroke parameter was
// left alone. The value is in milliseconds: 100 would give 19200 samples.
size_t strokeSamples (const tarvo::Machine& m)
{
    return (size_t) (tarvo::physicalValue (m.params().specs[kStroke], m.params().specs[kStroke].defaultValue) * 0.001 * kRate);
}
} // namespace

TEST (FrictionMachines, TheCuicaGlidesUpwardOverTheStroke)
{
    tarvo::FrCuica cuica;
    cuica.prepare (kRate, 512);
    cuica.setParam (kRough, 0.0f);
    const auto note = playNote (cuica, 1.0f, kMaxSamples); // "bend" at its default, about +10.6 semitones
    const size_t stroke = strokeSamples (cuica);
    ASSERT_GT (note.samples.size(), stroke);
    const size_t window = stroke / 5;
    // The early window covers 10 to 30 percent of the stroke, leaving out the onset, and the late
    // one its last fifth.
    const double early = crossingRate (note.samples, window / 2, window / 2 + window);
    const double late = crossingRate (note.samples, stroke - window, stroke);
    // The full bend is a factor of about 1.85, but the windows average over part of the glide, so
    // a smaller rise is required.
    EXPECT_GT (late, early * 1.4);

    tarvo::FrCuica flat;
    flat.prepare (kRate, 512);
    flat.setParam (kRough, 0.0f);
    flat.setParam (kEighth, 0.5f); // no bend
    const auto steady = playNote (flat, 1.0f, kMaxSamples);
    const double flatEarly = crossingRate (steady.samples, window / 2, window / 2 + window);
    const double flatLate = crossingRate (steady.samples, stroke - window, stroke);
    EXPECT_NEAR (flatLate, flatEarly, flatEarly * 0.15);
}

TEST (FrictionMachines, ANoteRingsOnAfterTheStrokeUntilItsPeakFalls)
{
    tarvo::FrBowl bowl;
    bowl.prepare (kRate, 512);
    const auto note = playNote (bowl, 1.0f, kMaxSamples);
    ASSERT_TRUE (note.ended);
    const size_t stroke = strokeSamples (bowl);
    // Also keeps the loops below within the buffer: 19200 samples after the stroke exceed both the
    // 1920 and the 2000 they read.
    ASSERT_GT (note.samples.size(), stroke + (size_t) (0.1 * kRate));

    float afterStroke = 0.0f;
    for (size_t i = stroke; i < stroke + (size_t) (0.01 * kRate); ++i)
        afterStroke = std::max (afterStroke, std::abs (note.samples[i]));
    EXPECT_GT (afterStroke, 0.01f) << "the body still rings once the bow has left";

    float tail = 0.0f;
    for (size_t i = note.samples.size() - 2000; i < note.samples.size(); ++i)
        tail = std::max (tail, std::abs (note.samples[i]));
    EXPECT_LT (tail, 2.0e-4f);
}
