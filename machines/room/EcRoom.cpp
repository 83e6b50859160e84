/*
 * Strikes a modal membrane with filtered noise and blends it with its room sound. trigger() tunes
 * the bank, room, noise burst and low-pass; process() passes noise through the low-pass, the
 * excitation envelope, the bank and the room in that order. The note stops when the followed peak
 * drops below the threshold or the sample count runs out.
 */
#include "machines/room/EcRoom.h"

#include "machines/dsp/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
void EcRoom::prepare (double rate, int)
{
    sampleRate = rate;
    bank.setSampleRate (rate);
    bank.clearStates();
    noiseFilter.sampleRate = rate;
    room.largestMs = kLargestRoomMs;
    room.prepare (rate, kLargestRoomMs);
    reset();
}

void EcRoom::reset()
{
    bank.clearStates();
    room.clear();
    noise.amplitude = 0.0f;
    excitation = 0.0f;
    velocity = 0.0f;
    remaining = 0;
    triggerCount = 0;
    noiseFilter.clear();
}

void EcRoom::trigger (float v)
{
    velocity = clampUnit (v);
    const float decaySeconds = physical (1) / 1000.0f;
    bank.set (physical (0), modal::kMembrane, 1.0f, decaySeconds, 0.35f, 0.6f, true);
    room.set (physical (2), physical (3), values[4]);

    const float hard = values[6];
    // A harder hit is shorter and brighter: hard from 0 to 1 takes the noise time from 6 to 0.8 ms
    // and the cutoff below from 400 to 4800 Hz.
    noise.factor = dsp::cE ((6.0f - 5.2f * hard) * 0.001, sampleRate);
    noise.amplitude = 1.0f;
    noise.rng = dsp::noteSeed (dsp::reseed::kEcRoom, triggerCount);

    const float cutoff = std::min (std::max (400.0f * std::pow (12.0f, hard), 200.0f), 0.45f * static_cast<float> (sampleRate));
    noiseFilter.setDamping (cutoff, 1.4144272f);
    noiseFilter.clear();

    excitation = 1.0f;
    excitationFactor = dsp::c60 (decaySeconds, sampleRate);
    roomMix = values[5];
    // Starts at 1 so that the quiet first samples do not end the note.
    peak = 1.0f;
    remaining = lengthLimit = static_cast<int> (8.0 * sampleRate);
}

void EcRoom::process (float* out, int n)
{
    for (int i = 0; i < n && remaining > 0; ++i)
    {
        const float body = bank.process (noiseFilter.tick (noise.next()).lp * excitation);
        const float mix = (1.0f - roomMix) * body + roomMix * room.process (body);
        out[i] += velocity * 6.3292f * mix;

        excitation *= excitationFactor;
        const float level = std::abs (mix);
        dsp::followPeak (peak, level, 0.9999f);
        if (peak < dsp::kEndThreshold)
            remaining = 0;
        else
            --remaining;
    }
}
} // namespace tarvo
