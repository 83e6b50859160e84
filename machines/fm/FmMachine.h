#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/Svf.h"
#include "machines/fm/FmConfig.h"

#include <cstdint>

namespace tarvo
{
// Two-operator FM drum voice: a feedback sine modulator driving a sine carrier
// with a pitch sweep, through a low- or high-pass filter; the preset sets the ranges.
class FmMachine : public CatalogueMachine
{
public:
    FmMachine (int slot, const FmConfig& preset);

    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    BatchRender batchRender() const override { return &renderBatch; }

private:
    struct Lanes;
    static void renderBatch (Machine* const* machines, float* const* outs, int count, int n);

    FmConfig config;
    float velocity = 0.0f;
    float ratio = 1.0f;
    float modIndex = 0.0f;
    float feedback = 0.0f;
    float endFrequency = 0.0f;
    float startFrequency = 0.0f;
    float pitchCoefficient = 0.0f;
    float indexCoefficient = 0.0f;
    float amplitudeCoefficient = 0.0f;
    float amplitudeEnvelope = 0.0f;
    float indexEnvelope = 0.0f;
    float pitchEnvelope = 0.0f;
    float carrierPhase = 0.0f;
    float modulatorPhase = 0.0f;
    float previousModulator = 0.0f;
    dsp::Svf filter;
    std::uint32_t noise = 0;
    std::uint32_t triggerCount = 0;
};

// One class per preset, so that each has a factory of its own.
template <typename Preset>
class FmMachineT final : public FmMachine
{
public:
    FmMachineT()
        : FmMachine (Preset::slot, Preset::config)
    {
    }

    ~FmMachineT() override = default;
};
} // namespace tarvo
