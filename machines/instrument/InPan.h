#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/modal/ModalBank.h"

#include <cstdint>

namespace tarvo
{
namespace instrument
{
// Mode ratios of the handpan.
constexpr float kPan[modal::kModes] = { 1.0f, 2.0f, 3.0f, 4.37f, 5.81f };
} // namespace instrument

// Handpan: a filtered noise strike on five resonant modes.
class InPan : public CatalogueMachine
{
public:
    InPan();

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

private:
    modal::Bank bank;
    float exciter = 0.0f;
    float exciterDecay = 0.0f;
    float low1 = 0.0f, low2 = 0.0f;
    float lowStep = 0.0f;
    float peak = 0.0f;
    std::uint32_t noise = 0x9E3779B9u;
};
} // namespace tarvo
