#pragma once

#include <cmath>

// Fractional reads from a circular delay line.
namespace tarvo::dsp
{
// The line's value `delay` samples behind the write index, interpolated linearly
// between the two neighbouring samples.
inline float readBehind (const float* line, int length, int writeIndex, float delay)
{
    float q = static_cast<float> (writeIndex) - delay;
    while (q < 0.0f)
        q += static_cast<float> (length);
    const float whole = std::floor (q);
    int i = static_cast<int> (whole);
    if (i >= length) // q rounded up to the length itself
        i -= length;
    const int next = i + 1 < length ? i + 1 : 0;
    const float t = q - whole;
    return line[i] + (line[next] - line[i]) * t;
}
} // namespace tarvo::dsp
