#pragma once

#include "machines/dsp/AttackDecay.h"
#include "machines/dsp/FastMath.h"
#include "machines/neighbour/NbBase.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
// Base of the two filters whose cut-off follows an envelope started by trigs
// (their own track's, and the preceding track's while "folw" is on).
class NbFollow : public NbBase
{
public:
    void trigger (float velocity) override;
    bool followsNotes() const override { return values[index.follow] >= 0.5f; }

protected:
    // Where the shared parameters sit in a layout.
    struct Indices
    {
        int cutoff, envelope, attack, decay, vca, follow;
    };

    NbFollow (int slot, Indices indices);

    void clearEnvelope()
    {
        envelope.clear();
        clearActivity();
        tunePhase = 0;
    }

    // Renders n samples: tune(f) every 8 samples it renders with the followed
    // cut-off (first with the last one, so any run starts from the same
    // coefficients), and filter(x) for each input sample, shaped by the VCA.
    template <class Tune, class Filter>
    void render (float* out, int n, Tune&& tune, Filter&& filter)
    {
        const float base = physical (index.cutoff);
        const float octaves = physical (index.envelope);
        const float vca = fraction (index.vca);
        const float highest = static_cast<float> (std::min (0.2 * sampleRate, 20000.0));

        tune (tunedCutoff);
        renderAwake (n, [&] (int from, int to) {
            for (int i = from; i < to; ++i)
            {
                const float x = input (i);
                envelope.step();
                if (tunePhase == 0)
                {
                    tunedCutoff = std::min (base * dsp::fast::exp2 (octaves * envelope.level), highest);
                    tune (tunedCutoff);
                }
                tunePhase = (tunePhase + 1) % kTuneEvery;
                const float y = filter (x) * (envelope.level * vca + 1.0f - vca);
                out[i] += y;
                // Only the input keeps these filters awake: at high resonance they ring on forever.
                followActivity (std::abs (x));
            }
        });
    }

    dsp::AttackDecay envelope;

private:
    static constexpr int kTuneEvery = 8;

    Indices index;
    float tunedCutoff = 1000.0f; // the cut-off of the last tuning
    int tunePhase = 0; // samples rendered since it, modulo kTuneEvery
};
} // namespace tarvo
