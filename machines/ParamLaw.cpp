/*
 * Converts parameter values between the normalised 0..1 range and physical units, following the
 * unit, range, curve and step count of a ParamSpec. physicalValue goes one way and normalisedValue
 * the other; a change to one needs the matching change in the other. Two units read their values
 * from fixed tables instead of a formula. The remaining functions build on this pair to handle
 * infinite and off positions, typed values and transposition.
 */
#include "machines/ParamLaw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace tarvo
{
const float kStepDivisions[17] = { 0.0f,        1.0f / 8.0f, 1.0f / 6.0f, 1.0f / 4.0f, 1.0f / 3.0f, 1.0f / 2.0f,
                                  2.0f / 3.0f, 3.0f / 4.0f, 1.0f,        1.5f,        2.0f,        3.0f,
                                  4.0f,        6.0f,        8.0f,        12.0f,       16.0f };

const float kFmRatios[24] = { 0.5f, 0.75f, 1.0f, 1.25f, 1.41f, 1.5f, 1.68f, 2.0f, 2.41f, 2.76f, 3.0f, 3.5f,
                              4.0f, 4.73f, 5.0f, 5.66f, 6.0f,  7.0f, 7.3f,  8.0f, 9.4f,  10.5f, 11.7f, 13.0f };

namespace
{
constexpr const char* kUnitNames[ParamUnit::count] = { "Percent", "Hertz",   "Milliseconds", "Semitones", "Plain",
                                                       "Integer", "FmRatio", "Steps",        "RetrigTime", "Decibels",
                                                       "Source",  "Destination", "Rate" };
constexpr int kRatioCount = 24;
constexpr float kInfThreshold = 253.0f / 254.0f;
constexpr float kOffThreshold = 1.0f / 254.0f;
// Half the last place of a table entry written with two decimals.
constexpr double kEntryTolerance = 0.005 + 1.0e-9;

// R(v k): the step that v falls on, in float arithmetic like the machines.
int stepOf (float v, int steps) { return roundHalfAway (v * static_cast<float> (steps)); }

float quantised (float v, int steps)
{
    // With 4 steps, 0.6 becomes round (2.4) / 4 = 0.5; zero steps means continuous.
    return steps > 0 ? static_cast<float> (stepOf (v, steps)) / static_cast<float> (steps) : v;
}

// The first and last index of kFmRatios within minimum..maximum.
std::pair<int, int> ratioStretch (float minimum, float maximum)
{
    int lo = kRatioCount - 1;
    for (int i = 0; i < kRatioCount; ++i)
        if (kFmRatios[i] >= minimum)
        {
            lo = i;
            break;
        }

    int hi = 0;
    for (int i = kRatioCount - 1; i >= 0; --i)
        if (kFmRatios[i] <= maximum)
        {
            hi = i;
            break;
        }
    return { lo, hi };
}

// The index of the entry of the ascending table[from..to] nearest to x (the first of equals).
int nearestIndex (const float* table, int from, int to, double x)
{
    // Clamping also makes an infinite x finite; otherwise all distances would be infinite and the
    // first entry would win.
    x = std::clamp (x, static_cast<double> (table[from]), static_cast<double> (table[to]));
    int best = from;
    for (int i = from + 1; i <= to; ++i)
        if (std::abs (table[i] - x) < std::abs (table[best] - x))
            best = i;
    return best;
}

// The normalised value of physical p on the law's mapping between minimum and maximum.
double unquantised (const ParamSpec& s, double p)
{
    // 640 in 20..20480 gives log 32 / log 1024 = 0.5. The logarithmic flag wins over cubic, as in
    // physicalValue.
    if (s.logarithmic)
        return std::log (p / s.minimum) / std::log (static_cast<double> (s.maximum) / s.minimum);
    const double w = (p - s.minimum) / (static_cast<double> (s.maximum) - s.minimum);
    // cbrt accepts the negative w of a p below the minimum, where a fractional power would give
    // NaN.
    return s.cubic ? std::cbrt (w) : w;
}
} // namespace

int roundHalfAway (float x)
{
    return static_cast<int> (std::round (x));
}

int fmRatioIndex (float n, float minimum, float maximum)
{
    const auto [lo, hi] = ratioStretch (minimum, maximum);
    // For 1..8 and n = 0.5 this is 2 + round (8.5) = 11, the ratio 3.5. The max keeps an empty
    // stretch at lo.
    return lo + roundHalfAway (static_cast<float> (std::max (hi - lo, 0)) * clampUnit (n));
}

float physicalValue (const ParamSpec& s, float n)
{
    float v = clampUnit (n);

    if (s.unit == ParamUnit::RetrigTime)
        return kStepDivisions[roundHalfAway (16.0f * v)];

    if (s.unit == ParamUnit::FmRatio)
        return kFmRatios[fmRatioIndex (n, s.minimum, s.maximum)];

    // Steps are applied before the curve, so they are even in normalised terms, not in physical
    // ones.
    v = quantised (v, s.steps);

    if (s.logarithmic)
        return s.minimum * std::pow (s.maximum / s.minimum, v);

    const float w = s.cubic ? v * v * v : v;
    return s.minimum + (s.maximum - s.minimum) * w;
}

float normalisedValue (const ParamSpec& s, double p)
{
    if (std::isnan (p))
        return 0.0f;
    if (s.unit == ParamUnit::RetrigTime)
        return static_cast<float> (nearestIndex (kStepDivisions, 0, 16, p)) / 16.0f;
    if (s.unit == ParamUnit::FmRatio)
    {
        const auto [lo, hi] = ratioStretch (s.minimum, s.maximum);
        return hi > lo ? static_cast<float> (nearestIndex (kFmRatios, lo, hi, p) - lo) / static_cast<float> (hi - lo) : 0.0f;
    }
    const double v = unquantised (s, p);
    // NaN arises from the logarithm of a negative ratio or from p equal to both ends of an empty
    // range; it becomes 0 before the clamp.
    const float w = std::isnan (v) ? 0.0f : clampUnit (static_cast<float> (v));
    return quantised (w, s.steps);
}

bool isInfinite (const ParamSpec& s, float n)
{
    if (! s.infAtMax)
        return false;

    const float v = clampUnit (n);
    // With steps only the top step is infinite; a continuous parameter uses a threshold just below
    // 1.
    return s.steps > 0 ? stepOf (v, s.steps) >= s.steps : v >= kInfThreshold;
}

// Normalises p, but settles values that land on the infinite position by physical distance. For a
// logarithmic 1..256 with 8 steps, 185 rounds to step 8, yet it is 57 from 128 and 71 from 256, so
// the result is 7/8. A tie stays finite.
float finiteOrInfinite (const ParamSpec& s, double p)
{
    const float n = normalisedValue (s, p);
    if (! isInfinite (s, n))
        return n;
    const float lastFinite = s.steps > 0 ? static_cast<float> (s.steps - 1) / static_cast<float> (s.steps)
                                         : std::nextafter (kInfThreshold, 0.0f);
    const bool nearerTheTop = std::abs (p - physicalValue (s, 1.0f)) < std::abs (p - physicalValue (s, lastFinite));
    return nearerTheTop ? 1.0f : lastFinite;
}

bool namesAValue (const ParamSpec& s, double p)
{
    if (s.unit != ParamUnit::RetrigTime && s.unit != ParamUnit::FmRatio)
        return true;
    // Accepts table values typed with two decimals: 0.67 is within 0.005 of 2/3.
    return std::abs (physicalValue (s, normalisedValue (s, p)) - p) <= kEntryTolerance;
}

bool isOff (const ParamSpec& s, float n)
{
    return s.unit == ParamUnit::Decibels && clampUnit (n) < kOffThreshold;
}

const char* unitName (int unit)
{
    return unit >= 0 && unit < ParamUnit::count ? kUnitNames[unit] : "?";
}

float transposed (const ParamSpec& s, float n, float semitones)
{
    const float u = physicalValue (s, n);
    // Parameters that cannot be transposed keep n, apart from the clamp.
    double result = n;

    if (s.unit == ParamUnit::Semitones)
    {
        const double span = static_cast<double> (s.maximum) - s.minimum;
        if (span != 0.0)
            result = (u + semitones - s.minimum) / span;
    }
    else if (s.logarithmic && s.minimum > 0.0f)
    {
        const double logSpan = std::log (static_cast<double> (s.maximum) / s.minimum);
        // Multiplies the value by 2^(semitones / 12) and maps it back. In 20..20480, n = 0.5 is
        // 640; 12 semitones up is 1280, or 0.6.
        if (std::isfinite (logSpan) && logSpan != 0.0)
            result = std::log (std::pow (2.0, semitones / 12.0) * u / s.minimum) / logSpan;
    }

    return clampUnit (static_cast<float> (result));
}

bool transposable (const ParamSpec& s)
{
    return s.unit == ParamUnit::Semitones || (s.logarithmic && s.minimum > 0.0f);
}

int pitchParamIndex (const ParamLayout& layout)
{
    // Both limits apply, so a count above kMaxParams cannot read past the bound; a null id is
    // skipped before strcmp.
    for (int p = 0; p < layout.count && p < kMaxParams; ++p)
        if (layout.specs[p].id != nullptr && std::strcmp (layout.specs[p].id, "pitch") == 0)
            return p;
    return -1;
}
} // namespace tarvo
