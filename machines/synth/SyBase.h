#pragma once

#include "machines/CatalogueMachine.h"
#include "machines/dsp/AttackDecay.h"
#include "machines/dsp/Oscillators.h"

namespace tarvo
{
// Base of the one-shot synthesisers: parameters, rate, and the attack-decay
// envelope that ends the note.
class SyBase : public CatalogueMachine
{
public:
    void prepare (double sampleRate, int maxBlock) override;

    static constexpr float kEndLevel = 1.0e-5f;

protected:
    explicit SyBase (int slot);

    // Envelope back to rest, machine inactive.
    void silence();

    // Starts the note's envelope from where it stands.
    void startEnvelope (float attackStep, float decayStep);

    // Starts it with the attack and decay times of two parameters.
    void startEnvelopeFrom (int attackIndex, int decayIndex);

    // Starts it with a fixed attack time and the decay time of a parameter (each at least a sample).
    void startEnvelopeFixed (double attackSeconds, int decayIndex);

    // One envelope step; false once the note has ended (the level is then 0).
    bool stepEnvelope()
    {
        envelope.step();
        if (envelope.attacking || envelope.level >= kEndLevel)
            return true;
        envelope.level = 0.0f;
        active = false;
        return false;
    }

    dsp::AttackDecay envelope;
};

// The band-limited sawtooth at phase p (0..1) for the increment dt.
inline float saw (float p, float dt) { return (2.0f * p - 1.0f) - dsp::polyBlep (p, dt); }

// A phase moved by an offset and wrapped back into 0..1.
inline float offsetPhase (float p, float offset)
{
    const float q = p + offset;
    return q >= 1.0f ? q - 1.0f : q;
}

// A phase increment limited to 0.45 cycles per sample.
inline float limitedIncrement (double frequency, double sampleRate)
{
    const double dt = frequency / sampleRate;
    return static_cast<float> (dt < 0.45 ? dt : 0.45);
}
} // namespace tarvo
