/*
 * Maps host parameter positions to the fields of Reglages and builds a complete set of values from
 * the host's atomics. champ does the index lookup that lireReglages writes through, so the order
 * of kChamps decides which parameter lands in which field. The other functions neutralise a set
 * and turn an echo time into samples.
 */
#include "engine/fx/Reglages.h"

#include <algorithm>
#include <cmath>

namespace tarvo::fx
{
namespace
{
using Champ = float Reglages::*;

// Field of each setting in host order; null for the ping-pong switch.
constexpr Champ kChamps[kReglages] = {
    &Reglages::delTime, &Reglages::delMod, &Reglages::delModFreq, &Reglages::delFeedback,
    &Reglages::delHp, &Reglages::delLp, nullptr, &Reglages::delLevel,
    &Reglages::revEchoIn, &Reglages::revPredelay, &Reglages::revDecay, &Reglages::revDamp,
    &Reglages::revHp, &Reglages::revLp, &Reglages::revGate, &Reglages::revLevel,
    &Reglages::eqLowFreq, &Reglages::eqLowGain, &Reglages::eqHighFreq, &Reglages::eqHighGain,
    &Reglages::eqPeakFreq, &Reglages::eqPeakGain, &Reglages::eqPeakQ,
    &Reglages::cmpAttack, &Reglages::cmpRelease, &Reglages::cmpThreshold, &Reglages::cmpRatio,
    &Reglages::cmpKnee, &Reglages::cmpScHp, &Reglages::cmpOut, &Reglages::cmpMix,
};
} // namespace

// Entries follow the same order as kChamps, so a setting added or moved there must be added or
// moved here too.
const float kPas[kReglages] = {
    1.0f, 0.1f, 0.01f, 0.1f, 1.0f, 1.0f, 0.0f, 0.1f,
    0.1f, 0.1f, 0.01f, 0.1f, 1.0f, 1.0f, 1.0f, 0.1f,
    1.0f, 0.1f, 1.0f, 0.1f, 1.0f, 0.1f, 0.01f,
    0.1f, 1.0f, 0.1f, 0.1f, 0.1f, 1.0f, 0.1f, 0.1f,
};

float* Reglages::champ (int i)
{
    // The range test comes first, so kChamps is never indexed out of bounds.
    return i >= 0 && i < kReglages && kChamps[i] != nullptr ? &(this->*kChamps[i]) : nullptr;
}

const float* Reglages::champ (int i) const
{
    // Dropping const only shares the lookup: the other overload writes nothing, and the result is
    // const again.
    return const_cast<Reglages*> (this)->champ (i);
}

Reglages lireReglages (const std::atomic<float>* const raw[kReglages])
{
    Reglages r;
    for (int i = 0; i < kReglages; ++i)
    {
        // Skipping leaves the default that r was built with.
        if (raw[i] == nullptr)
            continue;
        const float v = raw[i]->load();
        if (! std::isfinite (v))
            continue;
        // The switch has no float field and champ gives null for it, so it must be handled before
        // the dereference below.
        if (i == kPingPongIndex)
            r.pingPong = v >= 0.5f;
        else
            *r.champ (i) = v;
    }
    return r;
}

Reglages neutres (Reglages r)
{
    r.eqLowGain = r.eqHighGain = r.eqPeakGain = 0.0f;
    r.cmpRatio = 1.0f;
    r.cmpOut = 0.0f;
    return r;
}

int longueurEcho (float delTime, double tempo, double sampleRate)
{
    // NaN is replaced before the clamp, which would not remove it.
    const double t = std::clamp (std::isnan (delTime) ? 0.0 : std::round ((double) delTime), 1.0, 64.0);
    // Written as a greater-than test so that a NaN tempo also falls back to 20.
    const double bpm = tempo > 20.0 ? tempo : 20.0;
    const double cap = std::floor (4.0 * sampleRate);
    // A bar lasts 240 / bpm seconds and 0.03125 is 1/32: t = 4 at 120 BPM and 48 kHz gives 0.125 *
    // 2 * 48000 = 12000 samples.
    const double length = std::min (std::floor (t * 0.03125 * (240.0 / bpm) * sampleRate), cap);
    return length > 0.0 ? (int) length : 1;
}
} // namespace tarvo::fx
