#include "machines/physical/PmRim.h"

#include "machines/ParamLaw.h"
#include "machines/dsp/Envelope.h"
#include "machines/physical/Resonance.h"

namespace tarvo
{
namespace
{
const ParamLayout kLayout { {
                                { "pitch", "Pitch", "PITCH", 0.45f, ParamUnit::Hertz, 200.0f, 1800.0f, true },
                                { "snap", "Snap", "SNAP", 0.6f, ParamUnit::Percent, 0.0f, 1.0f },
                                { "snapt", "Snap Time", "SNPT", 0.3f, ParamUnit::Milliseconds, 0.5f, 20.0f, true },
                                { "decay", "Decay", "DECAY", 0.35f, ParamUnit::Milliseconds, 8.0f, 300.0f, true },
                                { "reso", "Reso", "RESO", 0.45f, ParamUnit::Plain, 2.0f, 24.0f, true },
                            },
                            5 };
} // namespace

PmRim::PmRim()
    : parameters (kLayout)
{
}

const ParamLayout& PmRim::layout() { return kLayout; }

void PmRim::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    click.prepare (rate);
    filter.sampleRate = rate;
    triggerCount = 0;
    reset();
}

void PmRim::reset()
{
    active = false;
    envelope = 0.0f;
    click.level = click.lowpass = 0.0f;
    filter.clear();
}

void PmRim::trigger (float vel)
{
    const auto value = [this] (int i) { return physicalValue (kLayout.specs[i], parameters[i]); };
    const float q = physical::resonance (value (4));
    inverseQ = 1.0f / q;
    filter.set (value (0), q);
    filter.clear();
    snap = parameters[1];
    click.start (value (2) / 1000.0f, dsp::noteSeed (dsp::reseed::kPmRim, triggerCount));
    decayCoefficient = dsp::c60 (value (3) / 1000.0f, sampleRate);
    velocity = clampUnit (vel);
    envelope = 1.0f;
    active = true;
}

void PmRim::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        const float e = click.tick();
        const float y = filter.tick (e).bp * inverseQ;
        out[i] += (y * envelope + 0.6f * snap * e) * velocity * 3.43f;
        envelope *= decayCoefficient;

        if (envelope < dsp::kEndThreshold)
        {
            reset();
            return;
        }
    }
}
} // namespace tarvo
