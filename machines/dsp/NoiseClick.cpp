/*
 * Derives the click's low-pass coefficient per rate and its decay per note; prepare comes first,
 * since start uses the stored rate.
 */
#include "machines/dsp/NoiseClick.h"

#include "machines/dsp/Envelope.h"

#include <cmath>

namespace tarvo::dsp
{
float NoiseClick::lowpassCoefficientFor (double rate)
{
    if (rate == 192000.0)
        return 0.15f;
    // At 48000 Hz this gives 1 - 0.85^4, about 0.478.
    return static_cast<float> (1.0 - std::pow (0.85, 192000.0 / rate));
}

void NoiseClick::prepare (double rate)
{
    sampleRate = rate;
    lowpassCoefficient = lowpassCoefficientFor (rate);
}

void NoiseClick::start (double seconds, std::uint32_t seed)
{
    level = 1.0f;
    levelCoefficient = cE (seconds, sampleRate);
    lowpass = 0.0f;
    noise = nonZeroSeed (seed);
}
} // namespace tarvo::dsp
