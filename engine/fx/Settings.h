#pragma once

#include <atomic>

// The 31 master-effect settings, one field per "mfx_" host parameter, in the
// order of the parameters.
namespace tarvo::fx
{
constexpr int kSettingCount = 31;
constexpr int kPingPongIndex = 6;

struct Settings
{
    float delTime = 4.0f;      // 32nd notes
    float delMod = 0.0f;       // %
    float delModFreq = 1.0f;   // Hz
    float delFeedback = 38.0f; // %
    float delHp = 20.0f;       // Hz, off at exactly 20
    float delLp = 20000.0f;    // Hz, off at exactly 20000
    bool pingPong = false;
    float delLevel = 70.0f;    // %
    float revEchoIn = 0.0f;    // %
    float revPredelay = 0.0f;  // ms
    float revDecay = 1.6f;     // s
    float revDamp = 28.0f;     // %
    float revHp = 20.0f;       // Hz
    float revLp = 20000.0f;    // Hz
    float revGate = 0.0f;      // ms
    float revLevel = 55.0f;    // %
    float eqLowFreq = 100.0f;
    float eqLowGain = 0.0f;    // dB, 0 = band off
    float eqHighFreq = 8000.0f;
    float eqHighGain = 0.0f;
    float eqPeakFreq = 1000.0f;
    float eqPeakGain = 0.0f;
    float eqPeakQ = 1.0f;
    float cmpAttack = 10.0f;   // ms
    float cmpRelease = 100.0f; // ms
    float cmpThreshold = 0.0f; // dB
    float cmpRatio = 1.0f;
    float cmpKnee = 0.0f;      // dB, 0 = hard knee
    float cmpScHp = 20.0f;     // Hz
    float cmpOut = 0.0f;       // dB
    float cmpMix = 100.0f;     // %

    // The float field of setting i (0..30), or null for the ping-pong switch
    // and any index out of range.
    float* field (int i);
    const float* field (int i) const;
};

// The step to which each setting is rounded (0 for the switch).
extern const float kSettingSteps[kSettingCount];

// The settings from the 31 raw parameter values in host order: a missing
// pointer or a non-finite value gives the field's default; ping-pong is on at
// a finite value of at least 0.5.
Settings readSettings (const std::atomic<float>* const raw[kSettingCount]);

// The settings with the equaliser and the compressor made neutral (master
// effects switched off): the three EQ gains and the make-up 0, the ratio 1.
Settings neutralised (Settings r);

// Echo length in samples for "Echo Time" (32nd notes of a 4/4 bar, rounded
// and clamped to 1..64), the tempo in BPM and the sample rate: at least 1, at
// most 4 seconds.
int echoLengthInSamples (float delTime, double tempo, double sampleRate);
} // namespace tarvo::fx
