#pragma once

#include "machines/CatalogueMachine.h"

#include <cstdint>
#include <vector>

namespace tarvo
{
// Plucked string: a fractional-delay loop with damping and all-pass stiffness,
// excited by a filtered noise burst combed at the pick position.
class InCord : public CatalogueMachine
{
public:
    InCord();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

    // The loop delay in samples for a pitch, damping coefficient and all-pass
    // coefficient, held to 2 .. longest.
    static float loopDelay (double pitch, double sampleRate, float damping, float allpass, float longest);

private:
    struct Allpass
    {
        float lastIn = 0.0f, lastOut = 0.0f;
    };

    void excite (float velocity, float hardness, float position);
    float loopSample();

    std::vector<float> line, excitation, burst;
    std::int64_t excitationIndex = 0, excitationLength = 0;
    Allpass stages[4];
    int writeIndex = 0;
    float delay = 100.0f;
    float loopGain = 0.99f;
    float damped = 0.0f;
    float damping = 1.0f;
    float allpass = 0.0f;
    float peak = 0.0f;
    std::uint32_t noise = 0x9E3779B9u;
};
} // namespace tarvo
