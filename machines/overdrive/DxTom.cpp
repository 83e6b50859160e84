#include "machines/overdrive/DxTom.h"

#include "machines/ParamLaw.h"
#include "machines/dsp/Envelope.h"

#include <cmath>

namespace tarvo
{
namespace
{
const ParamLayout kLayout { {
                                { "pitch", "Pitch", "PITCH", 0.4f, ParamUnit::Hertz, 50.0f, 400.0f, true },
                                { "bend", "Bend", "BEND", 0.3f, ParamUnit::Semitones, 0.0f, 24.0f },
                                { "bendt", "Bend Time", "BNDT", 0.3f, ParamUnit::Milliseconds, 2.0f, 300.0f, true },
                                { "decay", "Decay", "DECAY", 0.4f, ParamUnit::Milliseconds, 50.0f, 1800.0f, true },
                                { "dist", "Dist", "DIST", 0.4f, ParamUnit::Percent, 0.0f, 1.0f },
                                { "hard", "Hard", "HARD", 0.35f, ParamUnit::Percent, 0.0f, 1.0f },
                            },
                            6 };
} // namespace

DxTom::DxTom()
    : parameters (kLayout)
{
}

const ParamLayout& DxTom::layout() { return kLayout; }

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
    const auto value = [this] (int i) { return physicalValue (kLayout.specs[i], parameters[i]); };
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
