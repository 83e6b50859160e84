#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/analog2/VaCommon.h"
#include "machines/dsp/Svf.h"

namespace tarvo
{
// Cowbell: two band-limited squares through a band-pass, with a short and a long envelope.
class VaBell final : public CatalogueMachine
{
public:
    VaBell();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    void silence();

    float phase1 = 0.0f;
    float phase2 = 0.0f;
    float increment1 = 0.0f;
    float increment2 = 0.0f;
    float envelope1 = 0.0f;
    float envelope2 = 0.0f;
    float factor1 = 0.0f;
    float factor2 = 0.0f;
    float velocity = 0.0f;
    dsp::Svf bandpass;
};
} // namespace tarvo
