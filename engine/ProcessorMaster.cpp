// The master section of the main pair: master effects, master gain with its
// 20 ms ramp, and the limiter.
#include "engine/PluginProcessor.h"


#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Finishes the main pair in place: effects first, then the master gain, then the limiter, which
// comes last so that it also holds back what the gain has raised. The gain ramp and the limiter
// envelope carry over from block to block, so the blocks have to come in order and without
// overlap.
constexpr float kLimiterThreshold = 0.94406f;

// Equal within the smallest normal float, or within float epsilon of the larger magnitude.
bool nearlyEqual (float a, float b)
{
    const float diff = std::abs (a - b);
    return diff <= std::numeric_limits<float>::min()
           || diff <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<float>::epsilon();
}

} // namespace

float TarvoAudioProcessor::masterGainOf (float db)
{
    // Decibels become a factor: 0 gives 1 and -20 gives 0.1. From -60 down the result is exactly
    // 0, so the lowest setting is silence.
    return db > -60.0f ? std::pow (10.0f, 0.05f * db) : 0.0f;
}

tarvo::fx::Reglages TarvoAudioProcessor::reglagesMasterFx() const
{
    return tarvo::fx::lireReglages (mfxRaw.data());
}

void TarvoAudioProcessor::sectionMaster (float* left, float* right, int n)
{
    // With the effects off the bus still runs, on the settings that neutres returns.
    const auto s = fxOn.load() ? reglagesMasterFx() : tarvo::fx::neutres (reglagesMasterFx());
    masterBus.applique (s);
    masterBus.setEchoLength (tarvo::fx::longueurEcho (s.delTime, sequencer.tempo.load(), masterBus.getSampleRate()));
    masterBus.process (echoSend.data(), reverbSend.data(), left, right, n);
    applyMasterGain (left, right, n);
    applyLimiter (left, right, n);
}

void TarvoAudioProcessor::applyMasterGain (float* left, float* right, int n)
{
    if (masterGainRaw != nullptr)
        if (const float g = masterGainOf (masterGainRaw->load()); ! nearlyEqual (g, gainTarget))
        {
            if (gainRampLength > 0)
            {
                gainTarget = g;
                gainRampLeft = gainRampLength;
                // The ramp sets out from the present gain, not the old target, so a change in
                // mid-ramp makes no jump. From 1.0 to 0.5 over 1000 samples the step is -0.0005.
                gainStep = (g - gainCurrent) / (float) gainRampLength;
            }
            else
            {
                gainCurrent = gainTarget = g;
                gainRampLeft = 0;
            }
        }

    for (int i = 0; i < n; ++i)
    {
        float gain = gainTarget;
        if (gainRampLeft > 0)
        {
            // The last step lands on the target itself, which clears the rounding error of the
            // additions.
            if (--gainRampLeft == 0)
                gainCurrent = gainTarget;
            else
                gainCurrent += gainStep;
            gain = gainCurrent;
        }
        left[i] *= gain;
        right[i] *= gain;
    }
}

void TarvoAudioProcessor::applyLimiter (float* left, float* right, int n)
{
    if (masterLimitRaw == nullptr || ! (masterLimitRaw->load() > 0.5f))
    {
        // Clearing the envelope keeps an old peak from turning the sound down when the limiter
        // comes back on.
        limiterEnvelope = 0.0f;
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        const float peak = std::max (std::abs (left[i]), std::abs (right[i]));
        // The envelope never falls below the present peak, so no sample passes the threshold.
        limiterEnvelope = std::max (peak, limiterEnvelope * limiterRelease);
        if (limiterEnvelope > kLimiterThreshold)
        {
            // Both channels get the same factor, which keeps the stereo balance. An envelope of
            // 1.2 gives about 0.787, which brings a peak of 1.2 down to the threshold.
            const float g = kLimiterThreshold / limiterEnvelope;
            left[i] *= g;
            right[i] *= g;
        }
    }
}
