#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Svf.h"

namespace tarvo
{
// Metal: two squares at a chosen ratio through a resonant band-pass.
class AnMetal final : public CatalogueMachine
{
public:
    AnMetal();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void silence();

    float velocity = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float envelope = 0.0f;
    float increment1 = 0.0f;
    float increment2 = 0.0f;
    float phase1 = 0.0f;
    float phase2 = 0.0f;
    dsp::Svf filter;
};
} // namespace tarvo
