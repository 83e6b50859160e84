/*
 * Connects the host's flat list of parameters to the named fields of Settings. readSettings starts
 * from the defaults and overwrites them through field, which looks the index up in kSettingFields;
 * that table's order must therefore match the host's. neutralised and echoLengthInSamples work on
 * their arguments alone and keep no state.
 */
#include "engine/fx/Settings.h"

#include <algorithm>
#include <cmath>

namespace tarvo::fx
{
namespace
{
using Field = float Settings::*;

// Field of each setting in host order; null for the ping-pong switch.
constexpr Field kSettingFields[kSettingCount] = {
    &Settings::delTime, &Settings::delMod, &Settings::delModFreq, &Settings::delFeedback,
    &Settings::delHp, &Settings::delLp, nullptr, &Settings::delLevel,
    &Settings::revEchoIn, &Settings::revPredelay, &Settings::revDecay, &Settings::revDamp,
    &Settings::revHp, &Settings::revLp, &Settings::revGate, &Settings::revLevel,
    &Settings::eqLowFreq, &Settings::eqLowGain, &Settings::eqHighFreq, &Settings::eqHighGain,
    &Settings::eqPeakFreq, &Settings::eqPeakGain, &Settings::eqPeakQ,
    &Settings::cmpAttack, &Settings::cmpRelease, &Settings::cmpThreshold, &Settings::cmpRatio,
    &Settings::cmpKnee, &Settings::cmpScHp, &Settings::cmpOut, &Settings::cmpMix,
};
} // namespace

// Indexed like kSettingFields: entry 6 belongs to the ping-pong switch and entry 22 to eqPeakQ,
// with a step of 0.01.
const float kSettingSteps[kSettingCount] = {
    1.0f, 0.1f, 0.01f, 0.1f, 1.0f, 1.0f, 0.0f, 0.1f,
    0.1f, 0.1f, 0.01f, 0.1f, 1.0f, 1.0f, 1.0f, 0.1f,
    1.0f, 0.1f, 1.0f, 0.1f, 1.0f, 0.1f, 0.01f,
    0.1f, 1.0f, 0.1f, 0.1f, 0.1f, 1.0f, 0.1f, 0.1f,
};

float* Settings::field (int i)
{
    // Callers must test for null unless they have already ruled out index 6 and indices outside
    // 0..30.
    return i >= 0 && i < kSettingCount && kSettingFields[i] != nullptr ? &(this->*kSettingFields[i]) : nullptr;
}

const float* Settings::field (int i) const
{
    return const_cast<Settings*> (this)->field (i);
}

Settings readSettings (const std::atomic<float>* const raw[kSettingCount])
{
    Settings r;
    for (int i = 0; i < kSettingCount; ++i)
    {
        if (raw[i] == nullptr)
            continue;
        // Each atomic is loaded separately, so a host change during the loop can show in some
        // fields and not yet in others.
        const float v = raw[i]->load();
        if (! std::isfinite (v))
            continue;
        // This branch keeps index 6 away from field, whose null result would be dereferenced
        // below.
        if (i == kPingPongIndex)
            r.pingPong = v >= 0.5f;
        else
            *r.field (i) = v;
    }
    return r;
}

Settings neutralised (Settings r)
{
    // r is the function's own copy, so the caller's settings keep their gains; frequencies, times,
    // threshold and mix pass through unchanged.
    r.eqLowGain = r.eqHighGain = r.eqPeakGain = 0.0f;
    r.cmpRatio = 1.0f;
    r.cmpOut = 0.0f;
    return r;
}

int echoLengthInSamples (float delTime, double tempo, double sampleRate)
{
    // Rounding comes before the clamp, so 0.4 becomes 0 and then 1, while 64.4 becomes 64.
    const double t = std::clamp (std::isnan (delTime) ? 0.0 : std::round ((double) delTime), 1.0, 64.0);
    const double bpm = tempo > 20.0 ? tempo : 20.0;
    const double cap = std::floor (4.0 * sampleRate);
    // At 60 BPM a bar lasts 4 s, so t = 64 asks for 8 s and the cap cuts it to 4 s, or 192000
    // samples at 48 kHz.
    const double length = std::min (std::floor (t * 0.03125 * (240.0 / bpm) * sampleRate), cap);
    // A zero or NaN sample rate fails this test and also ends up as 1, so the result can be used
    // as a delay length.
    return length > 0.0 ? (int) length : 1;
}
} // namespace tarvo::fx
