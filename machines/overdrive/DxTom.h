#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/overdrive/SweptTone.h"

namespace tarvo
{
// Overdriven tom: a swept sine through the drive.
class DxTom final : public CatalogueMachine
{
public:
    DxTom();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    overdrive::SweptTone tone;
    float velocity = 0.0f;
};
} // namespace tarvo
