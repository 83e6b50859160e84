/*
 * Gives numbered access to the effect settings through a table of member pointers, and keeps the
 * sample rate and settings handed to the bus.
 */
#include "engine/MasterBus.h"

#include <iterator>

namespace tarvo::fx
{
namespace
{
// The float fields in settings order; the slot of the ping-pong switch is null.
constexpr float Reglages::* kFloatFields[kReglagesCount] = {
    &Reglages::delTime, &Reglages::delMod, &Reglages::delMfrq, &Reglages::delFb, &Reglages::delHp, &Reglages::delLp,
    nullptr, &Reglages::delLev,
    &Reglages::revDvol, &Reglages::revPre, &Reglages::revDec, &Reglages::revDamp, &Reglages::revHp, &Reglages::revLp,
    &Reglages::revGate, &Reglages::revLev,
    &Reglages::eqLf, &Reglages::eqLg, &Reglages::eqHf, &Reglages::eqHg, &Reglages::eqPf, &Reglages::eqPg, &Reglages::eqPq,
    &Reglages::cmpAtk, &Reglages::cmpRel, &Reglages::cmpThr, &Reglages::cmpRatio, &Reglages::cmpKnee, &Reglages::cmpHp,
    &Reglages::cmpOut, &Reglages::cmpMix,
};

static_assert (std::size (kFloatFields) == kReglagesCount);
} // namespace

// The switch is tested before the table is used, because its entry is null and must not be
// dereferenced. An index outside 0..30 reads as 0.
float Reglages::get (int i) const
{
    if (i == kPingPongIndex)
        return delPp ? 1.0f : 0.0f;
    return i >= 0 && i < kReglagesCount ? this->*kFloatFields[i] : 0.0f;
}

// The switch turns on from 0.5 upwards, so 0.7 stored at index 6 reads back as 1. An index out of
// range changes nothing.
void Reglages::set (int i, float value)
{
    if (i == kPingPongIndex)
        delPp = value >= 0.5f;
    else if (i >= 0 && i < kReglagesCount)
        this->*kFloatFields[i] = value;
}

void Bus::prepare (double rate)
{
    sampleRate = rate;
    reset();
}

void Bus::reset() {}

void Bus::applique (const Reglages& settings)
{
    current = settings;
}

void Bus::process (const float*, const float*, float*, float*, int) {}
} // namespace tarvo::fx
