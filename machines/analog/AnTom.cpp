#include "machines/analog/AnTom.h"

#include "machines/analog/SweptPhaseLanes.h"
#include "machines/dsp/Envelope.h"

#include <cmath>

namespace tarvo
{
namespace
{
enum Param { kPitch, kBend, kDecay, kFeedback, kTone };
constexpr float kTickLowpass = 0.15f; // the same at every rate
constexpr float kRoundMagic = 12582912.0f; // 1.5 x 2^23: adding it rounds to a whole number
} // namespace

AnTom::AnTom()
    : CatalogueMachine (2)
{
}

void AnTom::prepare (double rate, int)
{
    sampleRate = rate;
    triggerCount = 0;
    silence();
}

void AnTom::reset() { silence(); }

void AnTom::silence()
{
    active = false;
    amplitudeEnvelope = noiseEnvelope = 0.0f;
    previous = noiseLowpass = 0.0f;
    sweep.clear();
}

void AnTom::trigger (float v)
{
    const float decay = physical (kDecay) / 1000.0f;
    sweep.start (physical (kPitch), physical (kBend), dsp::cE (decay / 4.0f, sampleRate));
    amplitudeCoefficient = dsp::c60 (decay, sampleRate);
    noiseCoefficient = dsp::cE (0.004, sampleRate);
    feedbackTurns = values[kFeedback] * 1.6f / analog::kTwoPi; // phase feedback of 1.6 rad, in turns
    tone = values[kTone];
    noiseEnvelope = tone;
    velocity = clampUnit (v);
    noise = dsp::noteSeed (dsp::reseed::kAnTom, triggerCount);
    previous = 0.0f;
    amplitudeEnvelope = 1.0f;
    active = true;
}

void AnTom::process (float* out, int n)
{
    if (! active || n < 1)
        return;

    // Local copies: the output stores cannot alias them, so they stay in registers.
    analog::SweptPhase phase = sweep;
    float last = previous, lowpass = noiseLowpass, level = amplitudeEnvelope, tick = noiseEnvelope;
    std::uint32_t rng = noise;
    const float period = static_cast<float> (1.0 / sampleRate);
    auto keep = [&] {
        sweep = phase;
        previous = last;
        noiseLowpass = lowpass;
        amplitudeEnvelope = level;
        noiseEnvelope = tick;
        noise = rng;
    };

    for (int i = 0; i < n; ++i)
    {
        // Half a turn on, the sine's argument stays near -0.5..0.5: a wrap taken
        // twice a period (predicted) instead of rounding on the feedback's path.
        float t = (phase.next (period) - 0.5f) + feedbackTurns * last;
        if (t > 0.5f)
            t -= 1.0f;
        else if (t < -0.5f)
            t += 1.0f;
        const float y = -dsp::polySineNearCoarse (t);
        last = y;

        const float d = dsp::nextNoise (rng) - lowpass;
        lowpass += kTickLowpass * d;

        out[i] += (level * y + 0.6f * d * tick) * velocity;
        level *= amplitudeCoefficient;
        tick *= noiseCoefficient;

        if (level < dsp::kEndThreshold)
        {
            keep();
            silence();
            return;
        }
    }
    keep();
}

// Up to four toms side by side: the steps of process, lane by lane.
struct AnTom::Lanes
{
    using Floats = dsp::lanes::Floats;

    AnTom* voices[dsp::lanes::kLanes] {};
    analog::SweptPhaseLanes sweep;
    Floats period {};
    Floats feedback {}, last {}, lowpass {}, level {}, tick {}, velocity {}, levelCoefficient {}, tickCoefficient {};
    dsp::lanes::Words rng {};

    bool load (int k, Machine& machine)
    {
        AnTom& v = static_cast<AnTom&> (machine);
        voices[k] = &v;
        sweep.load (k, v.sweep);
        period[k] = static_cast<float> (1.0 / v.sampleRate);
        feedback[k] = v.feedbackTurns;
        last[k] = v.previous;
        lowpass[k] = v.noiseLowpass;
        level[k] = v.amplitudeEnvelope;
        tick[k] = v.noiseEnvelope;
        velocity[k] = v.velocity;
        levelCoefficient[k] = v.amplitudeCoefficient;
        tickCoefficient[k] = v.noiseCoefficient;
        rng[k] = v.noise;
        return v.active;
    }

    Floats step()
    {
        // The argument stays within -0.755..0.755 (the feedback is at most 0.255 of
        // a turn): the nearest whole turn takes it back as the scalar wraps do.
        Floats t = (sweep.next (period) - 0.5f) + feedback * last;
        t -= (t + kRoundMagic) - kRoundMagic;
        const Floats y = -dsp::polySineNearCoarse (t);
        last = y;

        const Floats d = dsp::lanes::nextNoise (rng) - lowpass;
        lowpass += kTickLowpass * d;

        const Floats out = (level * y + 0.6f * d * tick) * velocity;
        level *= levelCoefficient;
        tick *= tickCoefficient;
        return out;
    }

    dsp::lanes::Ints ending() const { return level < dsp::kEndThreshold; }

    void keep (int k)
    {
        AnTom& v = *voices[k];
        sweep.keep (k, v.sweep);
        v.previous = last[k];
        v.noiseLowpass = lowpass[k];
        v.amplitudeEnvelope = level[k];
        v.noiseEnvelope = tick[k];
        v.noise = rng[k];
    }

    void end (int k)
    {
        keep (k);
        voices[k]->silence();
    }
};

void AnTom::renderBatch (Machine* const* machines, float* const* outs, int count, int n)
{
    dsp::lanes::renderSideBySide<Lanes> (machines, outs, count, n);
}
} // namespace tarvo
