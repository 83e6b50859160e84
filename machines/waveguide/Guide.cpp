#include "machines/waveguide/Guide.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarvo::wg
{

float Guide::readDelayed() const
{
    const int length = (int) buffer.size();
    double r = (double) writeIndex - (double) delay;
    while (r < 0.0)
        r += length;

    int i = (int) r;
    const float fraction = (float) (r - i);
    if (i >= length)
        i -= length;
    const int j = (i + 1) % length;
    return buffer[(size_t) i] + (buffer[(size_t) j] - buffer[(size_t) i]) * fraction;
}

float Guide::disperse (float y)
{
    const float c = allpassCoefficient;
    for (int s = 0; s < kAllpassSections; ++s)
    {
        const float out = c * y + allpassIn[s] - c * allpassOut[s];
        allpassIn[s] = y;
        allpassOut[s] = out;
        y = out;
    }
    return y;
}

float Guide::process (float x)
{
    if (buffer.empty())
        return 0.0f;

    float y = readDelayed();

    lossState += (y - lossState) * lossCoefficient;
    y = lossState;

    if (stiffness > 0.0f)
        y = disperse (y);

    const float result = feedback * y;
    buffer[(size_t) writeIndex] = x + result;
    writeIndex = (writeIndex + 1) % (int) buffer.size();
    return result;
}

void Guide::allocate (int length)
{
    buffer.assign ((size_t) std::max (length, 1), 0.0f);
    clear();
}

void Guide::clear()
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
    lossState = 0.0f;
    std::fill (std::begin (allpassIn), std::end (allpassIn), 0.0f);
    std::fill (std::begin (allpassOut), std::end (allpassOut), 0.0f);
}

float loopDelay (double sampleRate, float frequency, int bufferLength)
{
    const float period = (float) (sampleRate / std::max (frequency, 1.0f));
    return period < 2.0f ? 2.0f : std::min (period, (float) bufferLength - 3.0f);
}

float loopFeedback (float t60, float frequency)
{
    const float passes = std::max (1.0f, std::max (t60, 0.01f) * frequency);
    return std::min (0.9995f, std::pow (0.001f, 1.0f / passes));
}

int32_t combDelay (float position, double sampleRate, float frequency, int bufferLength)
{
    const float share = 0.02f + 0.48f * position;
    const long delay = std::lround (share * sampleRate / std::max (frequency, 1.0f));
    return delay > 0 ? (int32_t) std::min (delay, (long) bufferLength - 1) : 1;
}

} // namespace tarvo::wg
