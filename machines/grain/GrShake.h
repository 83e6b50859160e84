#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/grain/Cloud.h"
#include "machines/grain/ReverseEnvelope.h"

#include <cstdint>

namespace tarvo
{
// "gr_shake": random grains ringing four resonators, under a decay that can be
// crossfaded with its own reverse.
class GrShake final : public CatalogueMachine
{
public:
    static constexpr int kSlot = 33;

    GrShake() : CatalogueMachine (kSlot) {}

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    grain::Cloud cloud;
    grain::ReverseEnvelope envelope;
    float velocity = 0.0f;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
