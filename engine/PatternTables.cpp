/*
 * Turns the stored codes and counters of a pattern into playable values: which step a track is on,
 * whether its condition lets it sound, and its timing and velocity. Everything is computed from
 * the arguments and constant tables, so the same counter gives the same answer each time, whatever
 * was asked before. Step counters may be negative, which is why steps and passes go through
 * floorDiv() and floorMod() rather than the plain operators.
 */
#include "engine/PatternTables.h"

#include <algorithm>

namespace tarvo::seq
{
namespace
{
// Factors and names share their index, so both tables must be changed together; the order is not
// by speed.
constexpr double kSpeedFactors[kSpeeds] = { 0.25, 0.5, 1.0, 2.0, 0.75, 1.5 };
constexpr const char* kSpeedNames[kSpeeds] = { "1/4X", "1/2X", "1X", "2X", "3/4X", "3/2X" };
constexpr const char* kDirectionNames[kDirections] = { "FWD", "REV", "PING", "RND" };
constexpr const char* kConditionNames[kConditions] = {
    "ALWAYS", "1:2", "2:2", "1:3", "2:3", "3:3", "1:4", "2:4", "3:4", "4:4",
    "FILL", "NOT FILL", "PRE", "NOT PRE", "1ST", "NOT 1ST"
};
// The A and B of the names above, by code: code 4, "2:3", has A = 2 and B = 3. Entry 0 is a
// filler, as code 0 has no ratio.
constexpr int kConditionA[10] = { 0, 1, 2, 1, 2, 3, 1, 2, 3, 4 };
constexpr int kConditionB[10] = { 0, 2, 2, 3, 3, 3, 4, 4, 4, 4 };
constexpr int kLastRatioCondition = 9;

// SplitMix64 finaliser of the track and counter: the RND direction's order.
uint64_t rndHash (int64_t m, int trackIndex)
{
    constexpr uint64_t kGolden = 0x9E3779B97F4A7C15u;
    constexpr uint64_t kMix1 = 0xBF58476D1CE4E5B9u;
    constexpr uint64_t kMix2 = 0x94D049BB133111EBu;
    // Adding 1 to the track keeps track 0 at counter 0 from hashing to 0, which the mixing steps
    // would leave at 0.
    uint64_t x = (uint64_t) m * kGolden + (uint64_t) (trackIndex + 1) * kMix1;
    x ^= x >> 30;
    x *= kMix1;
    x ^= x >> 27;
    x *= kMix2;
    x ^= x >> 31;
    return x;
}

int pingStep (const Track& track, int64_t m, int L)
{
    // A played length of 1 would make K 0, and floorMod() cannot divide by that.
    if (track.length < 2)
        return 0;
    // One trip up and back, with each end played once: L = 4 gives K = 6 and the steps 0, 1, 2, 3,
    // 2, 1.
    const int64_t K = 2 * (int64_t) L - 2;
    const int64_t q = floorMod (m, K);
    return (int) (q < L ? q : K - q);
}
} // namespace

double speedFactor (int speed)
{
    return speed >= 0 && speed < kSpeeds ? kSpeedFactors[speed] : 1.0;
}

const char* speedName (int speed)
{
    return speed >= 0 && speed < kSpeeds ? kSpeedNames[speed] : "1X";
}

const char* directionName (int direction)
{
    return direction >= 0 && direction < kDirections ? kDirectionNames[direction] : "FWD";
}

const char* conditionName (int code)
{
    return code >= 0 && code < kConditions ? kConditionNames[code] : "ALWAYS";
}

int conditionN (int code)
{
    return code >= 0 && code <= kLastRatioCondition ? kConditionA[code] : 0;
}

int conditionM (int code)
{
    return code >= 0 && code <= kLastRatioCondition ? kConditionB[code] : 0;
}

int64_t floorDiv (int64_t a, int64_t b)
{
    const int64_t q = a / b;
    // Division in C++ rounds towards zero, so an inexact quotient of mixed signs is lowered by
    // one: -1 / 4 gives 0, then -1, and floorMod (-1, 4) is 3. b must not be 0.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t floorMod (int64_t a, int64_t b)
{
    return a - floorDiv (a, b) * b;
}

int stepPlayed (const Track& track, int64_t m, int trackIndex)
{
    const int L = track.playedLength();
    // With L = 16, counter -1 lands on step 15 forwards and on step 0 in reverse.
    const int p = (int) floorMod (m, L);
    switch (track.direction)
    {
        case kRev:  return L - 1 - p;
        case kPing: return pingStep (track, m, L);
        case kRnd:  return (int) (rndHash (m, trackIndex) % (uint64_t) L);
        default:    return p;
    }
}

ConditionResult evaluateCondition (int code, int64_t m, int L, bool fill, bool previous)
{
    const bool firstPass = m >= 0 && m < L;
    // Counts whole passes of the track. For "2:3" with L = 16, counter 20 is in pass 1, and 1 mod
    // 3 equals 2 - 1, so the step plays; it does so again in pass 4.
    if (code >= 1 && code <= kLastRatioCondition)
        return { floorMod (floorDiv (m, L), conditionM (code)) == conditionN (code) - 1, true };
    switch (code)
    {
        case kAlways:   return { true, false };
        case kFill:     return { fill, true };
        case kNotFill:  return { ! fill, true };
        // PRE and NOT PRE read the previous result without storing their own, so several in a row
        // all refer to the same earlier condition.
        case kPre:      return { previous, false };
        case kNotPre:   return { ! previous, false };
        case kFirst:    return { firstPass, true };
        case kNotFirst: return { ! firstPass, true };
        default:        return { true, true };
    }
}

int ratchetHits (int ratchet)
{
    return std::clamp (ratchet, 1, 8);
}

double microSteps (const Step& step)
{
    // A stored 12 gives half a step; the clamp keeps the shift below one whole step either way.
    return std::clamp<int> (step.micro, -kMaxMicro, kMaxMicro) / 24.0;
}

float accentedVelocity (const Step& step)
{
    // 0.6 becomes 0.81, while 0.8 would reach 1.08 and is held at 1. Without an accent the stored
    // velocity passes unchanged.
    return step.accent != 0 ? std::min (step.velocity * 1.35f, 1.0f) : step.velocity;
}
} // namespace tarvo::seq
