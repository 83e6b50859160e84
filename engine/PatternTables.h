#pragma once

#include "engine/Pattern.h"

// The tables that give pattern values their meaning: speeds, play directions,
// trig conditions, ratchets and accents.
namespace tarvo::seq
{
constexpr int kSpeeds = 6;
constexpr int kDirections = 4;
constexpr int kConditions = 16;
constexpr int kMaxMicro = 23; // micro timing in 24ths of a step, either way

enum Direction : uint8_t { kFwd = 0, kRev = 1, kPing = 2, kRnd = 3 };

enum Condition : uint8_t
{
    kAlways = 0,
    kFill = 10,
    kNotFill = 11,
    kPre = 12,
    kNotPre = 13,
    kFirst = 14,
    kNotFirst = 15
};

// Speed factor of an index (own steps per sequencer step); 1 above the table.
double speedFactor (int speed);
const char* speedName (int speed);
const char* directionName (int direction);
const char* conditionName (int code);
// A and B of the A:B conditions (codes 1..9); 0 for the other codes.
int conditionN (int code);
int conditionM (int code);

// Floor division and non-negative remainder for signed step counters.
int64_t floorDiv (int64_t a, int64_t b);
int64_t floorMod (int64_t a, int64_t b);

// The step a track plays for its step counter m (negative before the origin).
int stepPlayed (const Track& track, int64_t m, int trackIndex);

struct ConditionResult
{
    bool passes = true;
    bool stores = false; // the result becomes the track's previous result
};

// Trig condition of a step at counter m on a track of played length L.
ConditionResult evaluateCondition (int code, int64_t m, int L, bool fill, bool previous);

// Hits of a stored ratchet value: 0 plays one, above 8 plays eight.
int ratchetHits (int ratchet);
// The step's micro timing in track steps (stored values beyond 23/24 read as 23/24).
double microSteps (const Step& step);
// The step's velocity after accent (x 1.35, at most 1).
float accentedVelocity (const Step& step);
} // namespace tarvo::seq
