#include "machines/overdrive/DxKick.h"

#include "machines/MachineLayouts.h"
#include "machines/ParamLaw.h"
#include "machines/dsp/Envelope.h"

#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kClickSeconds = 0.0025;
} // namespace

DxKick::DxKick()
    : parameters (layout())
{
}

const ParamLayout& DxKick::layout() { return catalogueLayout (21); }

void DxKick::prepare (double rate, int /*maxBlock*/)
{
    sampleRate = rate;
    click.prepare (rate);
    triggerCount = 0;
    reset();
}

void DxKick::reset()
{
    active = false;
    amplitudeEnvelope = pitchEnvelope = 0.0f;
    phase = 0.0f;
    click.level = click.lowpass = 0.0f;
}

void DxKick::trigger (float vel)
{
    const auto value = [this] (int i) { return physicalValue (layout().specs[i], parameters[i]); };
    endFrequency = value (0);
    startFrequency = endFrequency * std::pow (2.0f, value (1) / 12.0f);
    pitchCoefficient = dsp::cE (value (2) / 1000.0f, sampleRate);
    amplitudeCoefficient = dsp::c60 (value (3) / 1000.0f, sampleRate);
    drive.set (parameters[4], parameters[5]);
    clickLevel = parameters[6];
    if (clickLevel > 0.0f)
        click.start (kClickSeconds, dsp::noteSeed (dsp::reseed::kDxKick, triggerCount));

    velocity = clampUnit (vel);
    phase = 0.0f;
    pitchEnvelope = amplitudeEnvelope = 1.0f;
    active = true;
}

void DxKick::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    for (int i = 0; i < n; ++i)
    {
        const float s = overdrive::sweptSine (phase, pitchEnvelope, pitchCoefficient, endFrequency,
                                              startFrequency, sampleRate);
        const float y = drive (s);
        const float c = click.tick();
        out[i] += (y * amplitudeEnvelope + c * clickLevel * 0.5f) * velocity * 1.25f;
        amplitudeEnvelope *= amplitudeCoefficient;

        if (amplitudeEnvelope < dsp::kEndThreshold)
        {
            reset();
            return;
        }
    }
}
} // namespace tarvo
