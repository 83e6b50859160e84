#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/NoiseClick.h"
#include "machines/dsp/Svf.h"
#include "machines/waveguide/Guide.h"

#include <cstdint>
#include <vector>

namespace tarvo
{

// The waveguide machines: a filtered noise strike through a strike-position
// comb excites the waveguide. The derived classes give the catalogue row (its
// lowest pitch sizes the delay lines) and the output gain.
class WgBase : public CatalogueMachine
{
public:
    void prepare (double sampleRate, int maxBlock) override;
    void reset() override;
    void trigger (float velocity) override;
    void process (float* out, int n) override;

protected:
    WgBase (int slot, float outputGain);

private:
    float comb (float x);
    void startWindow();
    // Takes one output level; true once a whole period has stayed below the end threshold.
    bool periodEnds (float level);

    const float outputGain;
    wg::Guide guide;
    dsp::NoiseClick strike;
    dsp::Svf tone;
    std::vector<float> positionBuffer;
    int32_t positionIndex = 0;
    int32_t positionDelay = 1;
    int32_t window = 1;     // samples in one period of the pitch
    int32_t windowLeft = 1;
    float windowPeak = 0.0f; // peak output level within the current period
    float gain = 0.0f;
    uint32_t triggerCounter = 0;
};

// Struck stick: from 200 Hz, short decays.
class WgStick final : public WgBase
{
public:
    WgStick();
};

// Struck tube: from 40 Hz, long decays.
class WgTube final : public WgBase
{
public:
    WgTube();
};

} // namespace tarvo
