/*
 * Turns a dry signal into a short reverberant one. prepare() allocates delay lines for the largest
 * room, set() picks lengths and feedback within them, and process() averages four recirculating
 * combs and smears the result through two all-passes. prepare() has to precede set(), since delay
 * lengths are clamped to the buffer capacity. A delay line reads the slot at its position and then
 * overwrites it, which gives a delay of length samples.
 */
#include "machines/room/RoomBody.h"

#include <algorithm>
#include <cmath>

namespace tarvo::room
{
namespace
{
// Comb lengths and all-pass lengths relative to the room size.
constexpr float kCombScale[4] = { 1.0f, 1.183f, 1.397f, 1.617f };
constexpr float kAllPassScale[2] = { 0.213f, 0.081f };
constexpr float kMaxFeedback = 0.9995f;
constexpr float kAllPassGain = 0.6f;

int bufferCapacity (double rate, float largestMs, double scale)
{
    return static_cast<int> (std::ceil (rate * static_cast<double> (largestMs) * 0.001 * scale)) + 4;
}

// A delay length in samples for ms, at least 2 and below the capacity.
int delayLength (float ms, double rate, int capacity)
{
    const long samples = std::lround (static_cast<double> (ms) * 0.001 * rate);
    if (samples < 2)
        return 2;
    return static_cast<int> (std::min<long> (samples, capacity - 1));
}

// Advances a delay position; a length shortened by set() below the position wraps too.
int advance (int position, int length)
{
    ++position;
    return position >= length ? 0 : position;
}
} // namespace

void RoomBody::prepare (double rate, float largestMs_)
{
    sampleRate = rate;
    largestMs = largestMs_;
    for (auto& c : combs)
    {
        // 1.617 here and 0.213 below are the largest entries of the two scale tables and must stay
        // in step with them.
        c.capacity = bufferCapacity (rate, largestMs, 1.617);
        c.buffer.assign ((size_t) c.capacity, 0.0f);
        c.length = std::min (c.length, c.capacity - 1);
    }
    for (auto& a : allPasses)
    {
        a.capacity = bufferCapacity (rate, largestMs, 0.213);
        a.buffer.assign ((size_t) a.capacity, 0.0f);
        a.length = std::min (a.length, a.capacity - 1);
    }
    clear();
}

void RoomBody::set (float sizeMs, float tailMs, float damp)
{
    const float s = sizeMs < 1.0f ? 1.0f : std::min (sizeMs, largestMs);
    const double tailSamples = static_cast<double> (tailMs) * 0.001 * sampleRate;
    const float damping = std::min (0.92f * damp, 0.92f);

    for (size_t k = 0; k < combs.size(); ++k)
    {
        auto& c = combs[k];
        c.length = delayLength (kCombScale[k] * s, sampleRate, c.capacity);
        // The number of passes that fit in the tail: 10 passes give a feedback of exp(-0.69078),
        // about 0.501, and ten of those lose 60 dB.
        const double ratio = std::max (tailSamples / c.length, 1.0);
        c.feedback = std::min (static_cast<float> (std::exp (-6.9078 / ratio)), kMaxFeedback);
        c.damping = damping;
    }
    for (size_t k = 0; k < allPasses.size(); ++k)
        allPasses[k].length = delayLength (kAllPassScale[k] * s, sampleRate, allPasses[k].capacity);
}

float RoomBody::process (float x)
{
    if (combs[0].buffer.empty())
        return 0.0f; // not prepared: no room to ring in

    float sum = 0.0f;
    for (auto& c : combs)
    {
        const float y = c.buffer[(size_t) c.position];
        // One-pole low-pass in the loop: more damping makes the highs die faster, while a steady
        // level passes unchanged.
        c.state = y + (c.state - y) * c.damping;
        c.buffer[(size_t) c.position] = x + c.feedback * c.state;
        c.position = advance (c.position, c.length);
        sum += y;
    }

    float signal = 0.25f * sum;
    for (auto& a : allPasses)
    {
        const float v = a.buffer[(size_t) a.position];
        // The same gain with opposite signs here and in the output makes the stage all-pass: it
        // spreads echoes while passing all frequencies equally.
        const float w = signal + kAllPassGain * v;
        a.buffer[(size_t) a.position] = w;
        a.position = advance (a.position, a.length);
        signal = v - kAllPassGain * w;
    }
    return signal;
}

void RoomBody::clear()
{
    for (auto& c : combs)
    {
        std::fill (c.buffer.begin(), c.buffer.end(), 0.0f);
        c.position = 0;
        c.state = 0.0f;
    }
    for (auto& a : allPasses)
    {
        std::fill (a.buffer.begin(), a.buffer.end(), 0.0f);
        a.position = 0;
    }
}
} // namespace tarvo::room
