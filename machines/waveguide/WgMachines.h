#pragma once

#include "machines/Machine.h"
#include "machines/dsp/NoiseClick.h"
#include "machines/dsp/Svf.h"
#include "machines/waveguide/Guide.h"

#include <cstdint>
#include <vector>

namespace tarvo
{

// The waveguide machines: a filtered noise strike through a strike-position
// comb excites the waveguide. The derived classes give params() (the lowest
// pitch sizes the delay lines) and the output gain.
class WgBase : public Machine
{
public:
    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;
    bool isActive() const override { return active; }
    void setParam (int index, float value) override { parameters.set (index, value); }

protected:
    WgBase (const ParamLayout& layout, float outputGain);

private:
    float value (const ParamLayout& layout, int index) const;
    float comb (float x);

    const float outputGain;
    ParamValues parameters;
    wg::Guide guide;
    dsp::NoiseClick strike;
    dsp::Svf tone;
    std::vector<float> positionBuffer;
    int32_t positionIndex = 0;
    int32_t positionDelay = 1;
    double sampleRate = 48000.0;
    float follower = 0.0f;
    float gain = 0.0f;
    bool active = false;
    uint32_t triggerCounter = 0;
};

// Struck stick: from 200 Hz, short decays.
class WgStick final : public WgBase
{
public:
    WgStick();
    ParamLayout params() const override;
};

// Struck tube: from 40 Hz, long decays.
class WgTube final : public WgBase
{
public:
    WgTube();
    ParamLayout params() const override;
};

} // namespace tarvo
