// The master section of the main pair: master effects, master gain with its
// 20 ms ramp, and the limiter.
#include "engine/PluginProcessor.h"

#include "machines/ParamLaw.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kLimiterThreshold = 0.94406f;

// Equal within the smallest normal float, or within float epsilon of the larger magnitude.
bool nearlyEqual (float a, float b)
{
    const float diff = std::abs (a - b);
    return diff <= std::numeric_limits<float>::min()
           || diff <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<float>::epsilon();
}

int echoLengthSamples (float echoTime, double tempo, double rate)
{
    const int t = std::isnan (echoTime) ? 0 : std::clamp (tarvo::roundHalfAway (echoTime), 1, 64);
    const int length = (int) (t * 0.03125 * (240.0 / std::max (tempo, 20.0)) * rate);
    return length <= 0 ? 1 : std::min (length, (int) (4.0 * rate));
}
} // namespace

float TarvoAudioProcessor::masterGainOf (float db)
{
    return db > -60.0f ? std::pow (10.0f, 0.05f * db) : 0.0f;
}

tarvo::fx::Reglages TarvoAudioProcessor::reglagesMasterFx() const
{
    tarvo::fx::Reglages s;
    for (int i = 0; i < tarvo::fx::kReglagesCount; ++i)
        if (const auto* raw = mfxRaw[(size_t) i]; raw != nullptr && std::isfinite (raw->load()))
            s.set (i, raw->load());
    return s;
}

void TarvoAudioProcessor::sectionMaster (float* left, float* right, int n)
{
    auto s = reglagesMasterFx();
    if (! fxOn.load())
    {
        s.eqLg = s.eqHg = s.eqPg = 0.0f;
        s.cmpRatio = 1.0f;
        s.cmpOut = 0.0f;
    }
    masterBus.applique (s);
    masterBus.setEchoLength (echoLengthSamples (s.delTime, sequencer.tempo.load(), masterBus.sampleRate));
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
            const float g = kLimiterThreshold / limiterEnvelope;
            left[i] *= g;
            right[i] *= g;
        }
    }
}
