#pragma once

#include <array>
#include <vector>

// A small room: four parallel damped feedback combs, then two all-pass filters in series.
namespace tarvo::room
{
class RoomBody
{
public:
    // Sizes the buffers for rooms up to largestMs and clears them: the only allocation.
    void prepare (double rate, float largestMs);

    // Room size and 60 dB tail in ms, damping 0..1; buffers and positions are kept.
    void set (float sizeMs, float tailMs, float damp);

    float process (float x);

    // Buffers zeroed, positions and comb states 0.
    void clear();

    struct Comb
    {
        std::vector<float> buffer;
        int capacity = 0;
        int length = 2;
        int position = 0;
        float feedback = 0.0f;
        float damping = 0.0f;
        float state = 0.0f;
    };

    struct AllPass
    {
        std::vector<float> buffer;
        int capacity = 0;
        int length = 2;
        int position = 0;
    };

    std::array<Comb, 4> combs {};
    std::array<AllPass, 2> allPasses {};
    double sampleRate = 48000.0;
    float largestMs = 40.0f;
};
} // namespace tarvo::room
