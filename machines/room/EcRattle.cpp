/*
 * Drives random impacts through a small room and mixes both into out. trigger() sets up the
 * rattle, the room and a sample count, and process() runs until that count reaches 0, with the
 * falling envelope thinning and softening the impacts.
 */
#include "machines/room/EcRattle.h"

#include "machines/dsp/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
void EcRattle::prepare (double rate, int)
{
    sampleRate = rate;
    rattle.sampleRate = rate;
    room.largestMs = kLargestRoomMs;
    room.prepare (rate, kLargestRoomMs);
    reset();
}

void EcRattle::reset()
{
    rattle.clearStates();
    room.clear();
    envelope = 0.0f;
    velocity = 0.0f;
    remaining = 0;
    triggerCount = 0;
}

void EcRattle::trigger (float v)
{
    velocity = clampUnit (v);
    const float decayMs = physical (1);
    const float type = values[3];
    // type moves the frequency factor from 0.7 to 1.3 and the ring from 1.2 to 72 ms.
    rattle.set (physical (2), physical (0) * (0.7f + 0.6f * type), 1.2f * std::pow (60.0f, type), values[6]);
    rattle.rng = dsp::noteSeed (dsp::reseed::kEcRattle, triggerCount);
    rattle.strikePending = true;

    room.set (physical (4), std::max (0.5f * decayMs, 40.0f), 0.45f);

    envelope = 1.0f;
    envelopeFactor = dsp::c60 (decayMs * 0.001, sampleRate);
    // 500 ms at 48 kHz gives about 43200 samples; the + 1 keeps the count above 0.
    remaining = static_cast<int> (decayMs * 0.0018 * sampleRate) + 1;
    roomMix = values[5];
}

void EcRattle::process (float* out, int n)
{
    for (int i = 0; i < n && remaining > 0; ++i)
    {
        const float c = rattle.process (envelope);
        const float r = room.process (c);
        out[i] += ((1.0f - roomMix) * c + roomMix * r) * velocity * 0.4081f;
        envelope *= envelopeFactor;
        --remaining;
    }
}
} // namespace tarvo
