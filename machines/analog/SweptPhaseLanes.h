#pragma once

#include "machines/analog/AnalogShapes.h"
#include "machines/dsp/Lanes.h"

// analog::SweptPhase in every lane, for the analog machines' batch renders.
namespace tarvo::analog
{
struct SweptPhaseLanes
{
    using Floats = dsp::lanes::Floats;

    Floats f0 {}, span {}, coefficient {}, envelope {}, phase {}; // span: f1 - f0

    void load (int lane, const SweptPhase& s)
    {
        f0[lane] = s.f0;
        span[lane] = s.f1 - s.f0;
        coefficient[lane] = s.coefficient;
        envelope[lane] = s.envelope;
        phase[lane] = s.phase;
    }

    void keep (int lane, SweptPhase& s) const
    {
        s.envelope = envelope[lane];
        s.phase = phase[lane];
    }

    // SweptPhase::next in every lane.
    Floats next (Floats period)
    {
        const Floats f = span * envelope + f0;
        envelope *= coefficient;
        phase += f * period;
        // Less 1 where it reached 1, less 0 (exactly itself) elsewhere: one step fewer than a select.
        phase -= (Floats) ((phase >= 1.0f) & (dsp::lanes::Ints) dsp::lanes::splat (1.0f));
        return phase;
    }
};
} // namespace tarvo::analog
