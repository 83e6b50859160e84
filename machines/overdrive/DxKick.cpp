#include "machines/overdrive/DxKick.h"

#include "machines/ParamLaw.h"
#include "machines/dsp/Envelope.h"

#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kClickSeconds = 0.0025;

const ParamLayout kLayout { {
                                { "pitch", "Pitch", "PITCH", 0.35f, ParamUnit::Hertz, 30.0f, 120.0f, true },
                                { "bend", "Bend", "BEND", 0.4f, ParamUnit::Semitones, 0.0f, 48.0f },
                                { "bendt", "Bend Time", "BNDT", 0.35f, ParamUnit::Milliseconds, 2.0f, 200.0f, true },
                                { "decay", "Decay", "DECAY", 0.45f, ParamUnit::Milliseconds, 40.0f, 1600.0f, true },
                                { "dist", "Dist", "DIST", 0.45f, ParamUnit::Percent, 0.0f, 1.0f },
                                { "hard", "Hard", "HARD", 0.3f, ParamUnit::Percent, 0.0f, 1.0f },
                                { "click", "Click", "CLICK", 0.45f, ParamUnit::Percent, 0.0f, 1.0f },
                            },
                            7 };
} // namespace

DxKick::DxKick()
    : parameters (kLayout)
{
}

const ParamLayout& DxKick::layout() { return kLayout; }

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
    const auto value = [this] (int i) { return physicalValue (kLayout.specs[i], parameters[i]); };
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
