#pragma once

#include <cstddef>
#include <vector>

// The delay lines of the master bus: a float ring buffer, and the room's comb
// and all-pass built on it.
namespace tarvo::fx
{
struct RingBuffer
{
    std::vector<float> buffer;
    int write = 0;

    // Allocates max(1, n) samples of silence.
    void resize (int n);
    void clear();
    int size() const { return (int) buffer.size(); }

    // The sample written d samples ago (read before this sample's write).
    float read (int d) const
    {
        int i = write - d;
        if (i < 0)
            i += size();
        return buffer[(std::size_t) i];
    }

    // The sample p back, p fractional, interpolated between floor(p) and
    // floor(p) + 1 back.
    float readFractional (double p) const;

    void push (float x)
    {
        buffer[(std::size_t) write] = x;
        if (++write >= size())
            write = 0;
    }
};

// A line read one sample short of its nominal length (1 back below 2).
struct FixedLine
{
    RingBuffer ring;
    int length = 1;

    void resize (int nominal);
    int delay() const;
};

struct Comb : FixedLine
{
    float feedback = 0.0f;
    float damping = 0.0f;
    float state = 0.0f;

    // Feeds x; returns the delayed sample that the room hears.
    float tick (float x)
    {
        const float y = ring.read (delay());
        state = (1.0f - damping) * y + damping * state;
        ring.push (state * feedback + x);
        return y;
    }
};

struct AllPass : FixedLine
{
    float tick (float x)
    {
        const float v = ring.read (delay());
        ring.push (x + 0.5f * v);
        return v - 0.5f * x;
    }
};
} // namespace tarvo::fx
