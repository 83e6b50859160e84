#include "machines/overdrive/SweptTone.h"

#include "machines/ParamLaw.h"
#include "machines/dsp/Envelope.h"
#include "machines/dsp/Oscillators.h"

#include <cmath>

namespace tarvo::overdrive
{
void SweptTone::start (const ParamLayout& layout, const ParamValues& parameters, double sampleRate)
{
    const auto value = [&] (int i) { return physicalValue (layout.specs[i], parameters[i]); };
    endFrequency = value (0);
    startFrequency = endFrequency * std::pow (2.0f, value (1) / 12.0f);
    pitchCoefficient = dsp::cE (value (2) / 1000.0f, sampleRate);
    amplitudeCoefficient = dsp::c60 (value (3) / 1000.0f, sampleRate);
    drive.set (parameters[4], parameters[5]);
    phase = 0.0f;
    pitchEnvelope = amplitudeEnvelope = 1.0f;
}

float SweptTone::next (double sampleRate)
{
    const float f = (startFrequency - endFrequency) * pitchEnvelope + endFrequency;
    pitchEnvelope *= pitchCoefficient;
    phase += f / sampleRate;
    if (phase >= 1.0f)
        phase -= std::floor (phase);
    return drive (dsp::polySine (phase));
}

bool SweptTone::decayed()
{
    amplitudeEnvelope *= amplitudeCoefficient;
    return amplitudeEnvelope < dsp::kEndThreshold;
}

void SweptTone::clear()
{
    amplitudeEnvelope = pitchEnvelope = 0.0f;
    phase = 0.0f;
}
} // namespace tarvo::overdrive
