/*
 * Renders a block: the two mono sends feed the echo and the room, their returns are added to the
 * main pair, and the equaliser and then the compressor work on that pair in place. The room can
 * also take in part of the echo. After a long enough silence the returns are cleared and skipped
 * until a nonzero send arrives, while the equaliser and compressor carry on. apply and
 * setEchoLength must have run beforehand, as lengths and gains are read here.
 */
#include "engine/fx/Bus.h"

#include <algorithm>
#include <cmath>

namespace tarvo::fx
{
namespace
{
constexpr double kTwoPi = 6.283185307179586476925286766559;

// A delay read d back, clamped into a line of the given size (1 below 1).
int fixedRead (int d, int size)
{
    return d < 1 ? 1 : std::min (d, size - 1);
}

double clampedPosition (double p, int size)
{
    // The inner max keeps the upper bound from dropping below 1 on a tiny line, since std::clamp
    // needs ordered bounds.
    return std::clamp (p, 1.0, static_cast<double> (std::max (1, size - 2)));
}

// Returns below this (-180 dB) count as silence for the sleep of the returns.
constexpr float kQuietReturn = 1.0e-9f;
} // namespace

void Bus::process (const float* echoSend, const float* roomSend, float* left, float* right, int n)
{
    if (n <= 0 || lineA.size() == 0) // nothing to do, or not prepared
        return;
    // Asleep, the returns wake on the first sample sent to them.
    const int from = returnsAsleep ? firstSent (echoSend, roomSend, n) : 0;
    // When asleep with a first send at sample 10 of 64, only the last 54 samples are rendered;
    // with no send, from equals n and the returns add nothing.
    if (from < n)
    {
        returnsAsleep = false;
        renderReturns (echoSend + from, roomSend + from, left + from, right + from, n - from);
    }
    if (sections[lowL].active || sections[highL].active || sections[peakL].active)
        equalise (left, right, n);
    if (comp.on)
        compress (left, right, n);
}

int Bus::firstSent (const float* echoSend, const float* roomSend, int n)
{
    for (int i = 0; i < n; ++i)
        if (echoSend[i] != 0.0f || roomSend[i] != 0.0f)
            return i;
    return n;
}

// The returns fall asleep, and wake, on a sample of their own, whatever the blocks.
void Bus::renderReturns (const float* echoSend, const float* roomSend, float* left, float* right, int n)
{
    const int longest = longestPass();
    for (int i = 0; i < n; ++i)
    {
        const bool sent = echoSend[i] != 0.0f || roomSend[i] != 0.0f;
        // The modulation phase and the gate stand still too while samples are skipped.
        if (returnsAsleep && ! sent)
            continue;
        returnsAsleep = false;

        // Both lines are read before either is pushed, so each is fed from the other's output at
        // the same sample.
        const auto reads = readEcho();
        writeEcho (reads, echoSend[i]);
        float x = roomSend[i];
        if (echoIntoRoom > 0.0f)
            x += (reads.a + reads.b) * 0.5f * echoIntoRoom;
        float roomL = 0.0f, roomR = 0.0f;
        room (x, roomL, roomR);
        left[i] += reads.a * echoReturn + roomL * roomReturn;
        right[i] += reads.b * echoReturn + roomR * roomReturn;
        // Measured before the return levels are applied, so turning a return down to 0 does not
        // pass for silence while its lines still ring.
        const float peak = std::max ({ std::abs (reads.a), std::abs (reads.b), std::abs (roomL), std::abs (roomR) });
        followQuiet (! sent && peak < kQuietReturn, longest);
    }
}

void Bus::followQuiet (bool quiet, int longest)
{
    quietSamples = quiet ? quietSamples + 1 : 0;
    if (quietSamples <= longest)
        return;
    // Must come before the flag is set, because clearReturns marks the returns awake.
    clearReturns();
    returnsAsleep = true;
}

// A sample's longest way through the lines: twice round the echo, the pre-delay,
// the longest comb and the all-passes.
int Bus::longestPass() const
{
    int room = 0;
    for (int side = 0; side < 2; ++side)
    {
        int combMax = 0, allPassSum = 0;
        for (const auto& c : combs[side])
            combMax = std::max (combMax, c.ring.size());
        for (const auto& a : allPasses[side])
            allPassSum += a.ring.size();
        room = std::max (room, combMax + allPassSum);
    }
    // At 48 kHz with an echo of 12000 samples and no pre-delay, nominal line lengths give 24000 +
    // 1 + 2507 = 26508 samples, about 0.55 s.
    return 2 * echoLength + preDelayLength + room;
}

Bus::EchoReads Bus::readEcho()
{
    if (! modOn)
        return { lineA.read (fixedRead (echoLength, lineA.size())), lineB.read (fixedRead (echoLength, lineB.size())) };
    const double m = std::sin (kTwoPi * modPhase) * modDepth;
    modPhase += modIncrement;
    // One subtraction is enough: applyEcho holds the modulation to 30 Hz, far less than a cycle
    // per sample.
    if (modPhase >= 1.0f)
        modPhase -= 1.0f;
    // The offset has opposite signs, so one side's echo lengthens while the other's shortens.
    return { lineA.readFractional (clampedPosition (echoLength + m, lineA.size())),
             lineB.readFractional (clampedPosition (echoLength - m, lineB.size())) };
}

void Bus::writeEcho (EchoReads reads, float send)
{
    const float fromB = filters[echoLpB].apply (filters[echoHpB].apply (reads.b));
    const float fromA = filters[echoLpA].apply (filters[echoHpA].apply (reads.a));
    lineA.push (send + feedback * fromB);
    // With pingPong the send enters lineA alone, so it is heard on the left after one echo length
    // and on the right after two.
    lineB.push (feedback * fromA + (settings.pingPong ? 0.0f : send));
}

void Bus::room (float x, float& outL, float& outR)
{
    if (preDelayOn)
    {
        // Read before the push; the other order would shorten the delay by a sample.
        const float delayed = preDelay.read (fixedRead (preDelayLength, preDelay.size()));
        preDelay.push (x);
        x = delayed;
    }
    float sum[2] = { 0.0f, 0.0f };
    for (int k = 0; k < kCombs; ++k)
        for (int side = 0; side < 2; ++side)
            sum[side] += combs[side][k].tick (x);

    float out[2];
    for (int side = 0; side < 2; ++side)
    {
        float y = sum[side] / kCombs;
        for (auto& a : allPasses[side])
            y = a.tick (y);
        y = filters[roomHpL + side].apply (y);
        out[side] = filters[roomLpL + side].apply (y);
    }
    if (gate.on)
    {
        // The gate follows the room's delayed input, not its tail, so the tail is cut once the
        // input has been quiet for the hold.
        const float g = gate.tick (x);
        out[0] *= g;
        out[1] *= g;
    }
    outL = out[0];
    outR = out[1];
}

float Bus::Gate::tick (float x)
{
    const float level = std::abs (x);
    // Rises at once and falls slowly: from 1 it takes about 13800 samples to reach 0.001, and only
    // then does the hold start counting.
    envelope = level > envelope ? level : envelope * 0.9995f;
    if (envelope > 0.001f)
        quiet = 0;
    else if (quiet <= hold)
        ++quiet; // stops one past the hold: the count cannot overflow
    const float target = quiet <= hold ? 1.0f : 0.0f;
    // Closes 0.2 % of the gap per sample, so the gate fades instead of clicking.
    gain += (target - gain) * 0.002f;
    return gain;
}

void Bus::equalise (float* left, float* right, int n)
{
    float* channels[2] = { left, right };
    for (int side = 0; side < 2; ++side)
    {
        Biquad* chain[3] = { &sections[lowL + side], &sections[highL + side], &sections[peakL + side] };
        float* x = channels[side];
        for (int i = 0; i < n; ++i)
            for (auto* b : chain)
                if (b->active)
                    x[i] = b->tick (x[i]);
    }
}

void Bus::compress (float* left, float* right, int n)
{
    for (int i = 0; i < n; ++i)
    {
        // One gain, taken from the louder channel, goes to both sides and keeps the stereo
        // balance.
        const float g = compressorGain (left[i], right[i]);
        left[i] *= g;
        right[i] *= g;
    }
}

float Bus::compressorGain (float l, float r)
{
    float d = std::max (std::abs (l), std::abs (r));
    // The high-pass can swing a rectified level below zero, hence the second abs.
    d = std::abs (filters[detectorHp].apply (d));
    comp.envelope = (comp.envelope - d) * (d <= comp.envelope ? comp.release : comp.attack) + d;

    // The floor of 1e-6, or -120 dB, keeps log10 away from zero.
    const float over = 20.0f * std::log10 (std::max (comp.envelope, 1e-6f)) - settings.cmpThreshold;
    // A ratio of 4 gives 0.75, so 8 dB over the threshold is reduced by 6 dB; ratios below 1 count
    // as 1.
    const float slope = 1.0f - 1.0f / std::max (settings.cmpRatio, 1.0f);
    const float knee = settings.cmpKnee;
    float reduction = 0.0f;
    // The curve meets the straight line at the knee's upper edge: with a 6 dB knee and slope 0.75,
    // 3 dB over gives 0.75 * 36 / 12 = 2.25 dB, the same as 0.75 * 3.
    if (knee > 0.0f && over > -knee / 2.0f && over < knee / 2.0f)
        reduction = slope * (over + knee / 2.0f) * (over + knee / 2.0f) / (2.0f * knee);
    else if (over > 0.0f)
        reduction = slope * over;
    // Dry and wet are mixed within the gain itself, so make-up applies to the wet share alone.
    return std::pow (10.0f, -reduction / 20.0f) * comp.makeUp * comp.wet + (1.0f - comp.wet);
}
} // namespace tarvo::fx
