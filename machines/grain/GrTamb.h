#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/grain/Cloud.h"
#include "machines/grain/ReverseEnvelope.h"

#include <cstdint>

namespace tarvo
{
// "gr_tamb": a granular tambourine, a jingle cloud with a faster, higher rattle cloud.
class GrTamb final : public CatalogueMachine
{
public:
    static constexpr int kSlot = 34;

    GrTamb() : CatalogueMachine (kSlot) {}

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    grain::Cloud jingles;
    grain::Cloud rattle;
    grain::ReverseEnvelope envelope;
    float velocity = 0.0f;
    float rattleAmount = 0.0f;
    std::uint32_t triggerCount = 0;
};
} // namespace tarvo
