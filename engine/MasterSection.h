#pragma once

#include "engine/fx/Bus.h"
#include "engine/fx/Settings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace tarvo
{
// The master section of the main pair: the master effects with their echo and
// reverb returns, the master gain with its 20 ms ramp, and the limiter.
// prepare and reset run while no block runs; process on the audio thread.
class MasterSection
{
public:
    static constexpr float kLimiterThreshold = 0.94406f;

    explicit MasterSection (juce::AudioProcessorValueTreeState& parameters);

    void prepare (double sampleRate);
    void reset();

    // Audio thread: the main pair after the kit, with the block's sends.
    void process (float* left, float* right, const float* echoSend, const float* reverbSend, int n, double tempo, bool fxOn) noexcept;

    // The 31 master-effect settings as the parameters hold them (any thread).
    fx::Settings settings() const;
    // The host's tail: the longest of the echo's repeats and the room's decay, plus 2 s.
    double tailSeconds (double tempo, bool fxOn) const;

    // Linear master gain of a "master_gain" value in dB: silence at -60 dB and below.
    static float gainOf (float db);

    float gainTarget() const noexcept { return targetGain; }
    float gainCurrent() const noexcept { return currentGain; }
    int gainRampLength() const noexcept { return rampLength; }

private:
    void applyGain (float* left, float* right, int n) noexcept;
    void applyLimiter (float* left, float* right, int n) noexcept;

    fx::Bus bus;
    std::array<std::atomic<float>*, fx::kSettingCount> settingValues {};
    std::atomic<float>* gainValue = nullptr;
    std::atomic<float>* limitValue = nullptr;
    float limiterEnvelope = 0.0f, limiterRelease = 0.0f;
    float currentGain = 0.0f, targetGain = 0.0f;
    int rampLeft = 0;
    float rampStep = 0.0f;
    int rampLength = 0;
};
} // namespace tarvo
