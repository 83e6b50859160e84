/*
 * Filters samples through the main state-variable stages and, with a width above zero, on through
 * the width stages. setMode comes before tune, because a new mode only marks the coefficients
 * stale and tune then recomputes them. process and processBlock share withMode, which picks one of
 * twelve compiled variants of step. The stages' states carry over from call to call until clear.
 */
#include "engine/chain/TrackFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace tarvo::dsp
{
namespace
{
constexpr float kButterworthDamping = 1.4142271f;

float pick (Svf::Out o, int type)
{
    switch (type)
    {
        case TrackFilter::kBandPass: return o.bp;
        case TrackFilter::kHighPass: return o.hp;
        default: return o.lp;
    }
}

constexpr int widthType (int type)
{
    switch (type)
    {
        case TrackFilter::kLowPass: return TrackFilter::kHighPass;
        case TrackFilter::kHighPass: return TrackFilter::kLowPass;
        default: return TrackFilter::kBandPass;
    }
}

// Comparing bits lets a repeated NaN count as unchanged, where == would force a recomputation each
// time.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

bool quiet (const Svf& s, float limit) { return std::abs (s.ic1) + std::abs (s.ic2) <= limit; }
} // namespace

void TrackFilter::prepare (double machineRate)
{
    for (auto* s : { &stages.main, &stages.width, &stages.mainSecond, &stages.widthSecond })
        s->sampleRate = machineRate;
    tuned = false;
    clear();
}

void TrackFilter::clear()
{
    for (auto* s : { &stages.main, &stages.width, &stages.mainSecond, &stages.widthSecond })
        s->clear();
}

void TrackFilter::setMode (int newType, bool newSteep)
{
    // Must run before type and steep are overwritten, as it compares them with the new mode.
    tuned = tuned && newType == type && newSteep == steep;
    type = newType;
    steep = newSteep;
}

void TrackFilter::tune (float fc, float q, float w)
{
    // The coefficients follow from the arguments, the mode and the rate alone.
    if (tuned && sameBits (fc, lastFc) && sameBits (q, lastQ) && sameBits (w, lastW))
        return;
    tuned = true;
    lastFc = fc;
    lastQ = q;
    lastW = w;

    // The floor on q caps the damping at 2: q = 4 gives 0.25, q = 0.25 gives 2.
    stages.main.setDamping (fc, 1.0f / std::max (q, 0.5f));
    if (steep)
        stages.mainSecond.setDamping (fc, kButterworthDamping);

    // Stored before the early return, because withMode reads it to decide whether the width stages
    // run.
    widthAmount = w;
    if (w <= 0.0f)
        return;

    // The spread grows from 0.0025 to 0.8. For a low-pass at 1000 Hz the width stage sits near 45
    // Hz at w = 0.5 and at 800 Hz at w = 1; for a high-pass at w = 1 it sits at 1250 Hz.
    const float spread = 0.0025f * std::pow (320.0f, std::min (w, 1.0f));
    const float fw = type == kHighPass ? fc / spread : fc * spread;
    stages.width.setDamping (fw, kButterworthDamping);
    if (steep)
        stages.widthSecond.setDamping (fw, kButterworthDamping);
}

template <int Type, bool Steep, bool Wide>
float TrackFilter::step (Stages& s, float widthAmount, float x)
{
    float y = pick (s.main.tick (x), Type);
    if constexpr (Steep)
        y = pick (s.mainSecond.tick (y), Type);

    if constexpr (! Wide)
        return y;

    constexpr int wt = widthType (Type);
    float z = pick (s.width.tick (y), wt);
    if constexpr (Steep)
        z = pick (s.widthSecond.tick (z), wt);

    // A band-pass blends the width stage in by amount, leaving z alone at 1. The other types take
    // z whole, their width being set by the spread in tune.
    return Type == kBandPass ? y + widthAmount * (z - y) : z;
}

template <typename F>
void TrackFilter::withMode (F&& f) const
{
    using Yes = std::true_type;
    using No = std::false_type;
    // Negated so that a NaN width counts as wide, in line with tune, whose early return it also
    // fails.
    const bool wide = ! (widthAmount <= 0.0f);
    auto withType = [&] (auto t)
    {
        if (steep)
            wide ? f (t, Yes {}, Yes {}) : f (t, Yes {}, No {});
        else
            wide ? f (t, No {}, Yes {}) : f (t, No {}, No {});
    };
    switch (type)
    {
        case kBandPass: withType (std::integral_constant<int, kBandPass> {}); break;
        case kHighPass: withType (std::integral_constant<int, kHighPass> {}); break;
        default: withType (std::integral_constant<int, kLowPass> {}); break;
    }
}

float TrackFilter::process (float x)
{
    withMode ([&] (auto t, auto s, auto w) { x = step<decltype (t)::value, decltype (s)::value, decltype (w)::value> (stages, widthAmount, x); });
    return x;
}

void TrackFilter::processBlock (float* x, int n)
{
    withMode ([&] (auto t, auto s, auto w)
    {
        Stages local = stages; // kept in registers, away from the samples
        for (int i = 0; i < n; ++i)
            x[i] = step<decltype (t)::value, decltype (s)::value, decltype (w)::value> (local, widthAmount, x[i]);
        stages = local;
    });
}

bool TrackFilter::settled (float limit) const
{
    return quiet (stages.main, limit) && quiet (stages.mainSecond, limit);
}
} // namespace tarvo::dsp
