/*
 * Runs the master effects over the main pair, then a smoothed gain, then a peak limiter. The
 * constructor fetches pointers to the raw parameter values, which process reads afresh in each
 * block. prepare derives the ramp length and limiter release from the sample rate, so it comes
 * before process. Ramp and envelope carry over from block to block until reset or prepare clears
 * them.
 */
#include "engine/MasterSection.h"

#include "machines/ParamIds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo
{
namespace
{
// Equal within the smallest normal float, or within float epsilon of the larger magnitude.
bool nearlyEqual (float a, float b)
{
    const float diff = std::abs (a - b);
    return diff <= std::numeric_limits<float>::min()
           || diff <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<float>::epsilon();
}
} // namespace

MasterSection::MasterSection (juce::AudioProcessorValueTreeState& parameters)
{
    gainValue = parameters.getRawParameterValue (ParamIds::masterGain);
    limitValue = parameters.getRawParameterValue (ParamIds::masterLimit);
    for (int i = 0; i < fx::kSettingCount; ++i)
        settingValues[(size_t) i] = parameters.getRawParameterValue (ParamIds::kMasterFxIds[i]);
}

float MasterSection::gainOf (float db)
{
    // At -60 dB and below the gain is exactly 0; -6 dB gives about 0.501.
    return db > -60.0f ? std::pow (10.0f, 0.05f * db) : 0.0f;
}

void MasterSection::prepare (double sampleRate)
{
    bus.prepare (sampleRate);
    // The gain ramp lasts 20 ms, 960 samples at 48 kHz. The limiter envelope falls to about 37% in
    // 80 ms.
    rampLength = (int) std::floor (0.02 * sampleRate);
    limiterRelease = (float) std::exp (-1.0 / (0.08 * sampleRate));
    limiterEnvelope = 0.0f;
    // Playback starts at the parameter's gain, with no ramp from an older one.
    currentGain = targetGain = gainValue != nullptr ? gainOf (gainValue->load()) : 1.0f;
    rampLeft = 0;
}

void MasterSection::reset()
{
    bus.reset();
    limiterEnvelope = 0.0f;
    currentGain = targetGain;
    rampLeft = 0;
}

fx::Settings MasterSection::settings() const
{
    return fx::readSettings (settingValues.data());
}

double MasterSection::tailSeconds (double tempo, bool fxOn) const
{
    if (! fxOn)
        return 2.0;
    const auto s = settings();
    const double bpm = tempo > 0.0 ? tempo : 120.0;
    // At 120 bpm a delTime of 4 gives 2 s x 4 / 32 = 0.25 s.
    const double echoTime = std::min (240.0 / bpm * juce::jlimit (1.0, 64.0, (double) s.delTime) * 0.03125, 4.2);
    const double feedback = s.delFeedback < 0.0f ? 0.0 : std::min ((double) s.delFeedback, 99.0) / 100.0;
    // Counts the repeats until the echo falls to a thousandth: 50% feedback needs 10. The cap at
    // 99% keeps the divisor, log of the feedback, away from zero.
    const double repeats = feedback > 0.001 ? std::max (1.0, std::ceil (std::log (0.001) / std::log (feedback))) : 1.0;
    const double roomTail = std::max ((double) s.revPredelay, 0.0) * 0.001 + juce::jlimit (0.1, 20.0, (double) s.revDecay);
    return std::min (std::max (roomTail, echoTime * repeats) + 2.0, 30.0);
}

void MasterSection::process (float* left, float* right, const float* echoSend, const float* reverbSend, int n, double tempo, bool fxOn) noexcept
{
    const auto s = fxOn ? settings() : fx::neutralised (settings());
    bus.apply (s);
    bus.setEchoLength (fx::echoLengthInSamples (s.delTime, tempo, bus.getSampleRate()));
    bus.process (echoSend, reverbSend, left, right, n);
    // The limiter comes last so that it also catches peaks raised by the gain.
    applyGain (left, right, n);
    applyLimiter (left, right, n);
}

void MasterSection::applyGain (float* left, float* right, int n) noexcept
{
    if (gainValue != nullptr)
        if (const float g = gainOf (gainValue->load()); ! nearlyEqual (g, targetGain))
        {
            if (rampLength > 0)
            {
                targetGain = g;
                rampLeft = rampLength;
                // The ramp starts from the gain reached so far, so a change in the middle of a
                // ramp causes no jump.
                rampStep = (g - currentGain) / (float) rampLength;
            }
            else
            {
                currentGain = targetGain = g;
                rampLeft = 0;
            }
        }

    for (int i = 0; i < n; ++i)
    {
        float gain = targetGain;
        if (rampLeft > 0)
        {
            // The last step lands on the target itself, which drops the rounding error summed up
            // by the steps.
            if (--rampLeft == 0)
                currentGain = targetGain;
            else
                currentGain += rampStep;
            gain = currentGain;
        }
        left[i] *= gain;
        right[i] *= gain;
    }
}

void MasterSection::applyLimiter (float* left, float* right, int n) noexcept
{
    if (limitValue == nullptr || ! (limitValue->load() > 0.5f))
    {
        // Cleared while off, so switching the limiter on does not start from an old peak.
        limiterEnvelope = 0.0f;
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        // One peak serves both channels, so they get the same reduction and the stereo balance
        // holds.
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
} // namespace tarvo
