#include "machines/overdrive/DxTom.h"

#include "machines/MachineLayouts.h"
#include "machines/ParamLaw.h"
#include "machines/dsp/Envelope.h"

#include <cmath>

namespace tarvo
{
DxTom::DxTom()
    : parameters (layout())
{
}

const ParamLayout& DxTom::layout() { return catalogueLayout (23); }

void DxTom::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    reset();
}

void DxTom::reset()
{
    active = false;
    amplitudeEnvelope = pitchEnvelope = 0.0f;
    phase = 0.0f;
}

void DxTom::trigger (float vel)
{
    const auto value = [this] (int i) { return physicalValue (layout().specs[i], parameters[i]); };
    endFrequency = value (0);
    startFrequency = endFrequency * std::pow (2.0f, value (1) / 12.0f);
    pitchCoefficient = dsp::cE (value (2) / 1000.0f, sampleRate);
    amplitudeCoefficient = dsp::c60 (value (3) / 1000.0f, sampleRate);
    drive.set (parameters[4], parameters[5]);
    velocity = clampUnit (vel);
    phase = 0.0f;
    pitchEnvelope = amplitudeEnvelope = 1.0f;
    active = true;
}

void DxTom::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        const float s = overdrive::sweptSine (phase, pitchEnvelope, pitchCoefficient, endFrequency,
                                              startFrequency, sampleRate);
        out[i] += drive (s) * velocity * 1.36f * amplitudeEnvelope;
        amplitudeEnvelope *= amplitudeCoefficient;

        if (amplitudeEnvelope < dsp::kEndThreshold)
        {
            reset();
            return;
        }
    }
}
} // namespace tarvo
