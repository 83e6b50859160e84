#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/collision/Strands.h"
#include "machines/collision/NoiseBurst.h"
#include "machines/dsp/Svf.h"
#include "machines/modal/ModalBank.h"

#include <cstdint>

namespace tarvo
{
// A struck modal body whose strands collide with it (snare wires, a buzzing bar).
class CoBase : public CatalogueMachine
{
public:
    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

protected:
    // ratios: the five mode ratios of the body.
    CoBase (int slot, const float* ratios, float baseBankGain, bool rateScaling, float rattleWeight, float outputGain);

private:
    const float* const ratios;
    const float baseBankGain;
    const bool rateScaling;
    const float rattleWeight;
    const float outputGain;

    int fiveMs = 0;
    int fortyFiveMs = 0;
    int counter = 0;
    float bankGain = 0.0f;
    modal::Bank bank;
    collision::NoiseBurst noise;
    dsp::Svf noiseFilter;
    collision::Strands strands;
    float envelope = 0.0f;
    float envelopeFactor = 0.0f;
    float velocity = 0.0f;
    float buzz = 0.0f;
    float peak = 0.0f;
    std::uint32_t triggerCount = 0;
};

// "co_snare": a membrane with snare wires.
class CoSnare final : public CoBase
{
public:
    CoSnare();
};

// "co_buzz": a bar with a buzzing rattle.
class CoBuzz final : public CoBase
{
public:
    CoBuzz();
};
} // namespace tarvo
