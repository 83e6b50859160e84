// The machine-rate stages of the track chain: tremolo, EQ, filter (with the
// track envelope on cutoff or width) and drive.
#include "engine/Voice.h"

#include "engine/chain/Drive.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr int kEnvCutoff = 1;
constexpr int kEnvWidth = 2;
constexpr float kOpenCutoff = 20000.0f;
constexpr float kFlatResonance = 0.7072f;

// The default filter, a 12 dB low-pass open at 20 kHz with neither resonance
// nor width, passes the audible band: it is skipped.
bool neutralFilter (int type, bool steep, float cutoff, float res, float width)
{
    return type == dsp::TrackFilter::kLowPass && ! steep && cutoff >= kOpenCutoff && res <= kFlatResonance && width <= 0.0f;
}
} // namespace

// Steps the cutoff, resonance and width smoothers once, so it must run exactly once per
// machine-rate sample. The envelope moves either cutoff or width, on top of the smoothed value.
void Voice::tuneFilter (int i, int ratio)
{
    float fc = filterCutoff.getNextValue();
    const float q = filterRes.getNextValue();
    float w = filterWidth.getNextValue();

    if (envOn && (envDestination == kEnvCutoff || envDestination == kEnvWidth))
    {
        // The envelope holds one value per host sample: at ratio 4, samples 0 to 3 read entry 0
        // and samples 4 to 7 read entry 1.
        const float e = envBuffer[(size_t) (i / ratio)];
        if (envDestination == kEnvCutoff)
        {
            // Full depth spans six octaves. With depth 0.5 and the envelope at 1 the factor is
            // 2^3, so 1000 Hz becomes 8000 Hz; the next line keeps the result within 20 to 20000
            // Hz.
            fc *= std::exp2 (6.0f * envDepth * e);
            fc = fc < 20.0f ? 20.0f : std::min (fc, 20000.0f);
        }
        else
        {
            w = std::clamp (w + envDepth * e, 0.0f, 1.0f);
        }
    }
    filter.tune (fc, q, w);
}

// The stages one after the other, each over the whole block, with the values
// their smoothers hold.
void Voice::processSteady (float* buffer, int m, bool eqOn, bool filterOn)
{
    // No smoother is moving on this path, so its target equals its current value and nothing needs
    // stepping.
    const float depth = amDepth.getTargetValue();
    const float freq = amFreq.getTargetValue();
    if (depth > 0.0f)
        for (int i = 0; i < m; ++i)
            buffer[i] = tremolo.process (buffer[i], depth, freq);
    if (eqOn)
        for (int i = 0; i < m; ++i)
            buffer[i] = eq.process (buffer[i]);

    // A skipped filter is cleared, so when it comes back it does not ring on from samples of an
    // earlier block.
    if (filterOn)
        filter.processBlock (buffer, m);
    else
        filter.clear();

    const float gain = driveGain.getTargetValue();
    const float mix = driveMix.getTargetValue();
    if (mix > 0.0f)
        for (int i = 0; i < m; ++i)
            buffer[i] = dsp::drive (buffer[i], gain, mix);
}

void Voice::updateFilterSettings()
{
    eq.update (resolve (chain::kEqf), resolve (chain::kEqg));
    // The resolved type is truncated, then limited to 0..2: 1.9 selects 1 and 5 selects 2.
    filterType = std::clamp (static_cast<int> (resolve (chain::kFtype)), 0, 2);
    filterSteep = chain::valueOf (binding.fltp) >= 0.5f;
    filter.setMode (filterType, filterSteep);
}

void Voice::processNonLinear (float* buffer, int m)
{
    const int type = filterType;
    const bool steep = filterSteep;

    const bool envOnFilter = envOn && (envDestination == kEnvCutoff || envDestination == kEnvWidth);
    const bool perSample = envOnFilter || filterCutoff.isSmoothing() || filterRes.isSmoothing() || filterWidth.isSmoothing();
    // With no envelope on the filter and its smoothers at rest, one tuning serves the whole block.
    if (! perSample)
        filter.tune (filterCutoff.getCurrentValue(), filterRes.getCurrentValue(), filterWidth.getCurrentValue());

    const int ratio = oversampler != nullptr ? 4 : 1;
    const bool eqOn = ! eq.bypassed();
    // A single moving smoother rules out the block path, which never steps them and would freeze
    // the ramp.
    if (! perSample && ! amDepth.isSmoothing() && ! amFreq.isSmoothing() && ! driveMix.isSmoothing() && ! driveGain.isSmoothing())
        return processSteady (buffer, m, eqOn,
                              ! neutralFilter (type, steep, filterCutoff.getCurrentValue(), filterRes.getCurrentValue(),
                                               filterWidth.getCurrentValue()));

    for (int i = 0; i < m; ++i)
    {
        if (perSample)
            tuneFilter (i, ratio);

        float x = buffer[i];
        const float depth = amDepth.getNextValue();
        x = tremolo.process (x, depth, amFreq.getNextValue());
        if (eqOn)
            x = eq.process (x);
        x = filter.process (x);
        const float mix = driveMix.getNextValue();
        x = dsp::drive (x, driveGain.getNextValue(), mix);
        buffer[i] = x;
    }
}
} // namespace tarvo
