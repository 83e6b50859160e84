/*
 * Declares the ring modulator's envelope stages, its state between blocks and the coefficients
 * that process() recomputes for each block.
 */
#pragma once

#include "machines/neighbour/NbBase.h"

namespace tarvo
{
// Attack-hold-decay envelope and ring modulator on the preceding track's sound.
class NbRing : public NbBase
{
public:
    NbRing();

    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    // A running envelope counts as active too, so process() does not return early before the stage
    // is back to Idle.
    bool isActive() const override { return NbBase::isActive() || stage != Idle; }

private:
    enum Stage : int { Idle = 0, Attack = 1, Hold = 2, Decay = 3 };

    struct Coefficients
    {
        float attackStep, decay;
        int holdSamples;
    };

    void stepEnvelope (const Coefficients& c);

    float level = 0.0f;
    float velocityTarget = 1.0f;
    double phase = 0.0;
    int stage = Idle;
    int holdCounter = 0;
};
} // namespace tarvo
