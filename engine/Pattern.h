#pragma once

#include <cstdint>
#include <type_traits>

// The pattern records: plain fixed-size values, copied whole between the bank,
// the audio thread's copies, the clipboard and snapshots.
namespace tarvo::seq
{
constexpr int kTracks = 16;
constexpr int kMaxSteps = 64;
constexpr int kStepLocks = 8;
constexpr int kLockTargets = 34; // 0..7 the machine parameters, then the track chain

// One parameter lock of a step: a lock target and its normalised value.
struct StepLock
{
    uint8_t param = 0;
    float value = 0.0f;
};

struct Step
{
    uint8_t trig = 0;          // plays only when exactly 1
    float velocity = 0.8f;     // 0..1
    int8_t micro = 0;          // 24ths of a step, -23..23
    uint8_t probability = 100; // percent; above 99 always plays
    uint8_t slide = 0;
    uint8_t mute = 0;
    uint8_t accent = 0;
    uint8_t ratchet = 1;       // hits within the step: 1, 2, 3, 4, 6 or 8
    uint8_t condition = 0;     // trig condition code, 0 = ALWAYS
    uint8_t lockCount = 0;     // valid entries at the front of locks
    StepLock locks[kStepLocks] {};

    // The locked value of a target, or null when the step does not lock it.
    const float* lockFor (int target) const;
    // Sets or replaces the lock of a target (value clamped to 0..1); false when
    // the target is out of range or all eight locks hold other targets.
    bool setLock (int target, float value);
    // Removes the lock of a target, keeping the others compact and in order;
    // false when the step does not lock it.
    bool clearLock (int target);
};

// A track's pattern-level locks: bit i of mask set when target i is locked.
struct PatternLocks
{
    uint64_t mask = 0;
    float values[kLockTargets] {};

    bool has (int target) const;
    void set (int target, float value);
    void clear (int target);
};

struct Track
{
    int32_t length = 16;  // steps played; read clamped to 1..64
    uint8_t speed = 2;    // index into the speed table, 2 = "1X"
    uint8_t direction = 0;
    Step steps[kMaxSteps] {};
    PatternLocks patternLocks {};

    int playedLength() const;
    double factor() const;
};

struct Pattern
{
    Track tracks[kTracks] {};

    // Loop length in sequencer steps: the longest track at its speed.
    double loopLength() const;
    // True when no track has a trig among its played steps.
    bool empty() const;
};

// Song-row data travelling with a pattern copy.
struct RowInfo
{
    int32_t startOffset = 0;     // sequencer steps of the pattern skipped at the row start
    int32_t length = 0;          // row length in steps; 0 or less = the loop length
    int32_t tempo = 0;           // BPM; 0 = no tempo
    uint16_t mutes = 0;          // bit t: track t silent
    uint8_t stopAtStart = 0;     // the run request stops when the row begins
    double switchPosition = -1.0; // where a queued copy takes over; negative = next boundary
};

// The value a lock target takes for a hit: the step's lock, else the pattern
// lock, else the track's own value. Either pointer may be null.
float lockedValue (const Step* step, const PatternLocks* patternLocks, int target, float trackValue);

static_assert (std::is_trivially_copyable_v<Pattern>, "patterns are copied as bytes");
static_assert (std::is_trivially_copyable_v<RowInfo>, "rows are copied as bytes");
} // namespace tarvo::seq
