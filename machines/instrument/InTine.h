#pragma once

#include "machines/CatalogueMachine.h"

#include <cstdint>

namespace tarvo
{
// Electric-piano tine: two sine partials, hammer noise, "bark" saturation and tremolo.
class InTine : public CatalogueMachine
{
public:
    InTine();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void setRate (double rate);
    float nextSample();

    double phase0 = 0.0, phase1 = 0.0;
    float fundamental = 200.0f;
    float amp0 = 0.0f, amp1 = 0.0f, ampHammer = 0.0f;
    float decay0 = 0.0f, decay1 = 0.0f, decayHammer = 0.0f;
    float bark = 0.0f;
    float tremDepth = 0.0f;
    float tremStep = 0.0f;
    float tremPhase = 0.0f;
    float dc = 0.0f;
    float dcStep = 0.0f;
    bool bellAudible = true;
    std::uint32_t noise = 0x9E3779B9u;
};
} // namespace tarvo
