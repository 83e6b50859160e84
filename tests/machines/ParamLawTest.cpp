// The normalised-to-physical parameter law, INF/OFF tests and transposition.
#include "machines/ParamLaw.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace tarvo;

namespace
{
// Builds a spec from the fields that shape the law; fields not set here keep their ParamSpec
// defaults. The id is a string literal, so the pointer stays valid in copies of the spec.
ParamSpec spec (int unit, float lo, float hi, bool log = false, bool cubic = false, int steps = 0, bool inf = false)
{
    ParamSpec s;
    s.id = "x";
    s.unit = unit;
    s.minimum = lo;
    s.maximum = hi;
    s.logarithmic = log;
    s.cubic = cubic;
    s.steps = steps;
    s.infAtMax = inf;
    return s;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where rounding to even
// would give 2 and -2.
TEST (ParamLaw, RoundsHalvesAwayFromZero)
{
    struct Case { float x; int r; };
    // 0.49999997f is the float just below one half. Adding 0.5 in float arithmetic and truncating
    // would yield 1, so this entry rules out that shortcut.
    const Case kCases[] = { { 0.5f, 1 }, { 1.5f, 2 }, { 2.5f, 3 }, { -0.5f, -1 }, { -2.5f, -3 },
                            { 0.49999997f, 0 }, { 2.4999998f, 2 }, { 3.0f, 3 } };
    for (const auto& c : kCases)
        EXPECT_EQ (roundHalfAway (c.x), c.r) << c.x;
}

// Out-of-range input is pulled to 0 or 1 before the law applies. NaN counts as 0 and so yields the
// minimum, which keeps it out of the audio maths.
TEST (ParamLaw, ClampsTheNormalisedValue)
{
    const auto s = spec (ParamUnit::Percent, 10.0f, 20.0f);
    EXPECT_FLOAT_EQ (physicalValue (s, -3.0f), 10.0f);
    EXPECT_FLOAT_EQ (physicalValue (s, 1.7f), 20.0f);
    EXPECT_FLOAT_EQ (physicalValue (s, kNaN), 10.0f);
    EXPECT_FLOAT_EQ (physicalValue (s, std::numeric_limits<float>::infinity()), 20.0f);
}

TEST (ParamLaw, LinearLogarithmicAndCubicShapes)
{
    EXPECT_FLOAT_EQ (physicalValue (spec (ParamUnit::Semitones, 0.0f, 48.0f), 0.5f), 24.0f);
    // The logarithmic law is minimum times (maximum / minimum) to the power n; at 0.5 that is the
    // geometric mean of 28 and 110.
    EXPECT_NEAR (physicalValue (spec (ParamUnit::Hertz, 28.0f, 110.0f, true), 0.5f), 55.497748f, 1e-4f);
    // The cubic law scales the range by n cubed: 0.125 of 100 is 12.5.
    EXPECT_FLOAT_EQ (physicalValue (spec (ParamUnit::Percent, 0.0f, 100.0f, false, true), 0.5f), 12.5f);
    // The logarithmic flag wins over the cubic one.
    EXPECT_NEAR (physicalValue (spec (ParamUnit::Hertz, 28.0f, 110.0f, true, true), 0.5f), 55.497748f, 1e-4f);
    // Ranges that run high to low fall as the value rises.
    const auto bits = spec (ParamUnit::Integer, 16.0f, 2.0f);
    EXPECT_FLOAT_EQ (physicalValue (bits, 0.0f), 16.0f);
    EXPECT_FLOAT_EQ (physicalValue (bits, 1.0f), 2.0f);
    const auto decayDown = spec (ParamUnit::Milliseconds, 1000.0f, 10.0f, true);
    // The same formula works downwards: 1000 times 0.01 to the power 0.5 is 100.
    EXPECT_NEAR (physicalValue (decayDown, 0.5f), 100.0f, 1e-3f);
}

// The normalised value is rounded to the nearest of steps equal intervals, and the linear or
// logarithmic shape is applied afterwards.
TEST (ParamLaw, StepsQuantiseBeforeTheShape)
{
    const auto three = spec (ParamUnit::Integer, 0.0f, 3.0f, false, false, 3);
    // 0.16 times 3 is 0.48 and rounds to step 0, while 0.17 times 3 is 0.51 and rounds to step 1.
    EXPECT_FLOAT_EQ (physicalValue (three, 0.16f), 0.0f);
    EXPECT_FLOAT_EQ (physicalValue (three, 0.17f), 1.0f);
    EXPECT_FLOAT_EQ (physicalValue (three, 0.5f), 2.0f); // 1.5 rounds up, not to even
    EXPECT_FLOAT_EQ (physicalValue (three, 1.0f), 3.0f);

    const auto rate = spec (ParamUnit::Rate, 8.0f, 1.0f, false, false, 7);
    EXPECT_FLOAT_EQ (physicalValue (rate, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ (physicalValue (rate, 0.0f), 8.0f);

    const auto interval = spec (ParamUnit::Semitones, -12.0f, 24.0f, false, false, 36);
    // One step per semitone: 0.33333334 times 36 is step 12, which lies 12 above -12 and so lands
    // on 0.
    EXPECT_FLOAT_EQ (physicalValue (interval, 0.33333334f), 0.0f);

    const auto ratio = spec (ParamUnit::Integer, 0.0f, 8.0f, false, false, 8);
    EXPECT_FLOAT_EQ (physicalValue (ratio, 0.125f), 1.0f);

    // Steps on a logarithmic spec pick log positions.
    const auto logSteps = spec (ParamUnit::Hertz, 100.0f, 10000.0f, true, false, 2);
    // 0.4 times 2 is 0.8, so step 1 is chosen. That is position 0.5, and 100 times 100 to the
    // power 0.5 is 1000; applying the steps after the shape would give a different value.
    EXPECT_NEAR (physicalValue (logSteps, 0.4f), 1000.0f, 0.05f);
}

TEST (ParamLaw, RetrigTimeReadsTheDivisionTable)
{
    // Range, law flags and steps play no part.
    const auto s = spec (ParamUnit::RetrigTime, 5.0f, 7.0f, true, false, 3);
    // The table index is the value times 16, rounded: 0.3125 gives index 5, which holds 0.5.
    EXPECT_FLOAT_EQ (physicalValue (s, 0.3125f), 0.5f);
    EXPECT_FLOAT_EQ (physicalValue (s, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ (physicalValue (s, 1.0f), 16.0f);
    EXPECT_FLOAT_EQ (physicalValue (s, 2.0f), 16.0f);
    // Compared exactly because the result is a table entry, not a computed number.
    EXPECT_EQ (physicalValue (s, 2.0f / 16.0f), 1.0f / 6.0f);
    EXPECT_EQ (physicalValue (s, 6.0f / 16.0f), 2.0f / 3.0f);
    // There are 17 entries, hence the inclusive bound. Sixteenths are exact in float, so i / 16
    // leads back to index i without rounding doubt.
    for (int i = 0; i <= 16; ++i)
        EXPECT_EQ (physicalValue (s, static_cast<float> (i) / 16.0f), kStepDivisions[i]) << i;
}

TEST (ParamLaw, FmRatioWalksTheStretchOfTheRange)
{
    // The range 0.5 to 2 covers table indices 0 to 7; 0.7 times 7 is 4.9, which rounds to index 5,
    // the ratio 1.5.
    EXPECT_EQ (fmRatioIndex (0.7f, 0.5f, 2.0f), 5);
    EXPECT_FLOAT_EQ (physicalValue (spec (ParamUnit::FmRatio, 0.5f, 2.0f), 0.7f), 1.5f);

    struct Case { float n, lo, hi; int index; };
    // The index is the first one of the stretch plus the rounded share of its length. For 3.5 to
    // 7.3 the stretch is 11 to 18, so 0.16 times 7 is 1.12 and gives 12. A range beyond either end
    // of the table still yields a valid index.
    const Case kCases[] = {
        { 0.0f, 0.5f, 2.0f, 0 },     { 1.0f, 0.5f, 2.0f, 7 },     { -1.0f, 0.5f, 2.0f, 0 },
        { 0.0f, 3.5f, 7.3f, 11 },    { 1.0f, 3.5f, 7.3f, 18 },    { 0.16f, 3.5f, 7.3f, 12 },
        { 1.0f, 0.5f, 13.0f, 23 },   { 0.5f, 0.5f, 13.0f, 12 },   // 11.5 rounds up
        { 0.0f, 14.0f, 20.0f, 23 },  { 1.0f, 14.0f, 20.0f, 23 },  // minimum above 13
        { 1.0f, 0.1f, 0.6f, 0 },     { 1.0f, 0.1f, 0.4f, 0 },     // maximum below 0.75
        { 1.0f, 4.0f, 2.0f, 12 },                                   // inverted range: lo wins
        { 0.5f, 0.6f, 0.9f, 1 },
    };
    for (const auto& c : kCases)
        EXPECT_EQ (fmRatioIndex (c.n, c.lo, c.hi), c.index) << c.n << " " << c.lo << " " << c.hi;
}

TEST (ParamLaw, NormalisedValueInvertsTheLaw)
{
    // Each row gives a spec, a physical value and the normalised value expected back. In the
    // stepped row 0.4 times 3 is 1.2, so step 1 gives 1/3; for 0.6, the division 2/3 is about
    // 0.067 away and 1/2 is 0.1 away. NaN maps to 0, infinity to 1.
    const struct { ParamSpec s; double physical; float normalised; } kCases[] = {
        { spec (ParamUnit::Semitones, 0, 48), 24.0, 0.5f },
        { spec (ParamUnit::Hertz, 28, 110, true), 28.0 * std::sqrt (110.0 / 28.0), 0.5f },
        { spec (ParamUnit::Percent, 0, 100, false, true), 12.5, 0.5f },
        { spec (ParamUnit::Integer, 16, 2), 2.0, 1.0f },        // falling range
        { spec (ParamUnit::Plain, 0, 1, false, false, 3), 0.4, 1.0f / 3.0f }, // nearest step
        { spec (ParamUnit::Hertz, 28, 110, true), 1.0e9, 1.0f },  // beyond the ends: clamped
        { spec (ParamUnit::Hertz, 28, 110, true), -5.0, 0.0f },
        { spec (ParamUnit::Hertz, 28, 110, true), HUGE_VAL, 1.0f },
        { spec (ParamUnit::Percent, 0, 100), std::nan (""), 0.0f },
        { spec (ParamUnit::RetrigTime, 0, 16), 0.5, 5.0f / 16.0f },   // nearest division
        { spec (ParamUnit::RetrigTime, 0, 16), 0.6, 6.0f / 16.0f }, // 2/3 is nearer than 1/2
        { spec (ParamUnit::RetrigTime, 0, 16), HUGE_VAL, 1.0f },
        { spec (ParamUnit::FmRatio, 0.5f, 2.0f), 1.5, 5.0f / 7.0f }, // nearest ratio of the stretch
        { spec (ParamUnit::FmRatio, 0.5f, 2.0f), 9.0, 1.0f },
    };
    for (const auto& c : kCases)
    {
        EXPECT_NEAR (normalisedValue (c.s, c.physical), c.normalised, 1e-6f) << unitName (c.s.unit) << " " << c.physical;
    }
}

TEST (ParamLaw, InfiniteAtTheTopStepOrThreshold)
{
    // Without steps the infinite zone starts at 253/254, about 0.99606299, and includes that
    // value. Input above 1 is infinite too, but NaN is not.
    const auto cont = spec (ParamUnit::Milliseconds, 5.0f, 4000.0f, true, false, 0, true);
    EXPECT_TRUE (isInfinite (cont, 0.996063f));
    EXPECT_TRUE (isInfinite (cont, 253.0f / 254.0f));
    EXPECT_FALSE (isInfinite (cont, 0.996062f));
    EXPECT_TRUE (isInfinite (cont, 1.0f));
    EXPECT_TRUE (isInfinite (cont, 5.0f));
    EXPECT_FALSE (isInfinite (cont, kNaN));

    const auto stepped = spec (ParamUnit::Integer, 0.0f, 17.0f, false, false, 17, true);
    // With 17 steps the top step decides: 16.5 rounds to 17 and is infinite, while 0.9705 times 17
    // is about 16.4985 and stays at step 16.
    EXPECT_TRUE (isInfinite (stepped, 16.5f / 17.0f));
    EXPECT_FALSE (isInfinite (stepped, 0.9705f));
    EXPECT_TRUE (isInfinite (stepped, 1.0f));
    EXPECT_FALSE (isInfinite (stepped, 0.5f));

    // Without infAtMax even the top position is an ordinary finite value.
    auto notInf = cont;
    notInf.infAtMax = false;
    EXPECT_FALSE (isInfinite (notInf, 1.0f));
}

TEST (ParamLaw, DecibelsOffBelowTheThreshold)
{
    // Off applies strictly below 1/254, about 0.003937008, so 0.0039370 is off and 1/254 itself is
    // not. The unit matters as well: a Percent spec at 0 is not off.
    const auto db = spec (ParamUnit::Decibels, -24.0f, 24.0f);
    EXPECT_TRUE (isOff (db, 0.0f));
    EXPECT_TRUE (isOff (db, -1.0f));
    EXPECT_TRUE (isOff (db, 0.0039370f));
    EXPECT_FALSE (isOff (db, 1.0f / 254.0f));
    EXPECT_FALSE (isOff (db, 0.5f));
    EXPECT_FALSE (isOff (spec (ParamUnit::Percent, 0.0f, 100.0f), 0.0f));
}

TEST (ParamLaw, TranspositionBySemitones)
{
    // The shift is the semitones divided by the range: 12 of 48 moves the value by 0.25. Results
    // past either end are clamped to 0 or 1.
    const auto semis = spec (ParamUnit::Semitones, -24.0f, 24.0f);
    EXPECT_FLOAT_EQ (transposed (semis, 0.5f, 12.0f), 0.75f);
    EXPECT_FLOAT_EQ (transposed (semis, 0.5f, -12.0f), 0.25f);
    EXPECT_FLOAT_EQ (transposed (semis, 0.9f, 24.0f), 1.0f);
    EXPECT_FLOAT_EQ (transposed (semis, 0.1f, -24.0f), 0.0f);

    const auto hz = spec (ParamUnit::Hertz, 20.0f, 2000.0f, true);
    const float up = transposed (hz, 0.5f, 12.0f);
    // An octave doubles the frequency, which on this range is a shift of ln 2 / ln 100, about
    // 0.1505. From 0.5 (200 Hz) that reaches ln 20 / ln 100, about 0.6505, or 400 Hz.
    EXPECT_NEAR (up, std::log (20.0f) / std::log (100.0f), 1e-6f);
    EXPECT_NEAR (physicalValue (hz, up), 400.0f, 0.01f);
    EXPECT_FLOAT_EQ (transposed (hz, 0.95f, 24.0f), 1.0f);

    // Not transposable: linear Percent, RetrigTime, a log spec starting at 0.
    EXPECT_FLOAT_EQ (transposed (spec (ParamUnit::Percent, 0.0f, 100.0f), 0.3f, 12.0f), 0.3f);
    EXPECT_FLOAT_EQ (transposed (spec (ParamUnit::RetrigTime, 0.0f, 16.0f), 0.3f, 12.0f), 0.3f);
    // With a minimum of 0 the ratio between the ends does not exist, so no shift can be worked out
    // from it.
    EXPECT_FLOAT_EQ (transposed (spec (ParamUnit::Hertz, 0.0f, 100.0f, true), 0.3f, 12.0f), 0.3f);

    // A logarithmic Percent factor follows frequency too.
    const auto factor = spec (ParamUnit::Percent, 50.0f, 200.0f, true);
    // The midpoint of 50 to 200 is 100, and one octave up lands exactly on the maximum.
    EXPECT_NEAR (physicalValue (factor, transposed (factor, 0.5f, 12.0f)), 200.0f, 0.01f);

    // A degenerate range leaves the value alone instead of dividing by zero.
    EXPECT_FLOAT_EQ (transposed (spec (ParamUnit::Semitones, 3.0f, 3.0f), 0.4f, 5.0f), 0.4f);
    // The ends are equal, so the logarithm of their ratio is 0 and cannot serve as a divisor.
    EXPECT_FLOAT_EQ (transposed (spec (ParamUnit::Hertz, 50.0f, 50.0f, true), 0.4f, 5.0f), 0.4f);
}

TEST (ParamSpecModel, DefaultSpecAndEquality)
{
    const ParamSpec d;
    EXPECT_EQ (d.id, nullptr);
    EXPECT_EQ (d.unit, ParamUnit::Plain);
    EXPECT_EQ (d.minimum, 0.0f);
    EXPECT_EQ (d.maximum, 1.0f);
    EXPECT_FALSE (d.logarithmic || d.cubic || d.infAtMax || d.blank);
    EXPECT_EQ (d.steps, 0);

    // An array has its own address, distinct from the literal used by spec(), so equality holds
    // only if the characters are compared rather than the pointers.
    char idCopy[] = "x";
    auto a = spec (ParamUnit::Hertz, 1.0f, 2.0f);
    auto b = a;
    b.id = idCopy;
    EXPECT_EQ (a, b); // texts compare by content
    b.steps = 1;
    EXPECT_NE (a, b);
    EXPECT_NE (a, ParamSpec {});

    ParamLayout la, lb;
    la.count = lb.count = 1;
    la.specs[0] = lb.specs[0] = a;
    EXPECT_EQ (la, lb);
    lb.specs[5].maximum = 2.0f; // the unused tail counts too
    EXPECT_NE (la, lb);
}

TEST (ParamSpecModel, ParamValuesClampAndIgnoreStrayIndices)
{
    // Five parameters in use with defaults 0.1 to 0.5. The value array has kMaxParams slots, so
    // the bound that matters for set() is the count, not the array size.
    ParamLayout layout;
    layout.count = 5;
    for (int i = 0; i < 5; ++i)
        layout.specs[i].defaultValue = 0.1f * static_cast<float> (i + 1);
    ParamValues p (layout);
    EXPECT_FLOAT_EQ (p[4], 0.5f);

    p.set (0, 1.7f);
    EXPECT_EQ (p[0], 1.0f);
    p.set (0, -3.0f);
    EXPECT_EQ (p[0], 0.0f);
    // A NaN write stores 0 rather than keeping the old value of 0.2.
    p.set (1, kNaN);
    EXPECT_EQ (p[1], 0.0f);

    const ParamValues before = p;
    // Index 5 is the first one past the count; writes there and at the other stray indices must
    // change nothing.
    for (int index : { -1, 5, 7, 8, 1000 })
        p.set (index, 0.75f);
    // Compares the slots past the count too, because p[i] on the used ones alone would not reveal
    // a stray write into the tail.
    for (int i = 0; i < kMaxParams; ++i)
        EXPECT_EQ (p.values[i], before.values[i]) << i;
}

// Pins the defaults of TakeRequest, so code that fills in just some fields can rely on the rest.
// -1 stands for no source and no destination, and the exact comparisons work because these values
// are exact in binary.
TEST (ParamSpecModel, NeutralTakeRequest)
{
    const TakeRequest d;
    EXPECT_EQ (d.source, -1);
    EXPECT_EQ (d.destination, -1);
    EXPECT_EQ (d.mainL, 0.5f);
    EXPECT_EQ (d.mainR, 0.5f);
    EXPECT_EQ (d.inL, 0.0f);
    EXPECT_EQ (d.inR, 0.0f);
    EXPECT_EQ (d.length, 0.0);
    EXPECT_EQ (d.rateDivisor, 1);
}
