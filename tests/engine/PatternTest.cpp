// Pattern records and the tables that give their values meaning.
#include "engine/Pattern.h"
#include "engine/PatternTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo::seq;

namespace
{
// Lists the steps played at count positions in a row. The start may be negative, and the track
// index matters to the random direction, where each track has its own order.
std::vector<int> played (const Track& track, int64_t from, int count, int trackIndex = 0)
{
    std::vector<int> out;
    for (int64_t m = from; m < from + count; ++m)
        out.push_back (stepPlayed (track, m, trackIndex));
    return out;
}

// Passes the length on unchecked, so that tests can store values such as -5 or 200 and see how the
// readers limit them.
Track trackOf (int length, int speed, int direction)
{
    Track t;
    t.length = length;
    t.speed = (uint8_t) speed;
    t.direction = (uint8_t) direction;
    return t;
}
} // namespace

// Checked for every track and step, since a new pattern has to be silent and still have usable
// values: a trig that is only switched on plays at velocity 0.8, probability 100 and one hit.
TEST (PatternModel, DefaultsAreTheDocumentedOnes)
{
    auto p = std::make_unique<Pattern>();
    for (const auto& t : p->tracks)
    {
        EXPECT_EQ (t.length, 16);
        EXPECT_EQ (t.speed, 2);
        EXPECT_EQ (t.direction, 0);
        EXPECT_EQ (t.patternLocks.mask, 0u);
        for (const auto& s : t.steps)
        {
            EXPECT_EQ (s.trig, 0);
            EXPECT_FLOAT_EQ (s.velocity, 0.8f);
            EXPECT_EQ (s.probability, 100);
            EXPECT_EQ (s.ratchet, 1);
            EXPECT_EQ (s.condition, 0);
            EXPECT_EQ (s.lockCount, 0);
        }
    }
    const RowInfo l;
    EXPECT_EQ (l.startOffset, 0);
    EXPECT_EQ (l.length, 0);
    EXPECT_EQ (l.tempo, 0);
    EXPECT_EQ (l.mutes, 0);
    EXPECT_EQ (l.stopAtStart, 0);
    EXPECT_EQ (l.switchPosition, -1.0);
}

TEST (PatternModel, ByteCopyKeepsEveryField)
{
    auto a = std::make_unique<Pattern>();
    a->tracks[3].steps[17].trig = 1;
    a->tracks[3].steps[17].setLock (5, 0.25f);
    a->tracks[15].patternLocks.set (33, 0.5f);
    auto b = std::make_unique<Pattern>();
    // A byte copy is valid only while Pattern keeps everything inside itself. A member that owns
    // memory, such as a vector, would end up shared by both copies. The cast to void* avoids the
    // compiler warning for types with default member values.
    std::memcpy ((void*) b.get(), a.get(), sizeof (Pattern));
    EXPECT_EQ (b->tracks[3].steps[17].trig, 1);
    // lockFor() returns null when there is no lock, so this must be fatal before the value is
    // read.
    ASSERT_NE (b->tracks[3].steps[17].lockFor (5), nullptr);
    EXPECT_FLOAT_EQ (*b->tracks[3].steps[17].lockFor (5), 0.25f);
    EXPECT_TRUE (b->tracks[15].patternLocks.has (33));
}

TEST (PatternModel, EmptyLooksOnlyAtPlayedSteps)
{
    auto p = std::make_unique<Pattern>();
    EXPECT_TRUE (p->empty());
    // Index 16 is the seventeenth step, just outside the default length of 16. The trig stays
    // stored and counts again once the length reaches 17.
    p->tracks[2].steps[16].trig = 1;
    EXPECT_TRUE (p->empty());
    p->tracks[2].length = 17;
    EXPECT_FALSE (p->empty());
    p->tracks[2].length = 0; // plays one step
    EXPECT_TRUE (p->empty());
    p->tracks[2].steps[0].trig = 1;
    EXPECT_FALSE (p->empty());
}

TEST (PatternModel, LoopLengthTable)
{
    struct Case { int length; int speed; double loop; };
    // The loop is the track length divided by its speed factor: 12 steps at 3/4X last 12 / 0.75 =
    // 16. Lengths are limited to 1 to 64 first, so 200 gives 64, and the unknown speed 9 counts as
    // 1X.
    const Case kCases[] = {
        { 16, 2, 16.0 }, { 16, 0, 64.0 }, { 64, 0, 256.0 }, { 12, 4, 16.0 }, { 16, 3, 8.0 },
        { 16, 5, 16.0 / 1.5 }, { 0, 2, 1.0 }, { -5, 2, 1.0 }, { 200, 2, 64.0 }, { 8, 9, 8.0 },
    };
    for (const auto& c : kCases)
    {
        auto p = std::make_unique<Pattern>();
        // The longest track sets the loop, so the others are cut to one step and track 7 decides
        // the result. They still hold it at 1 or more, which the max() below allows for.
        for (auto& t : p->tracks)
            t.length = 1;
        p->tracks[7].length = c.length;
        p->tracks[7].speed = (uint8_t) c.speed;
        EXPECT_DOUBLE_EQ (p->loopLength(), std::max (c.loop, 1.0)) << c.length << " steps, speed " << c.speed;
    }
    EXPECT_DOUBLE_EQ (Pattern().loopLength(), 16.0);
}

TEST (PatternModel, StepLocksStayCompactWithOnePerTarget)
{
    Step s;
    // Targets 0, 4, 8 up to 28 take all eight locks of the step.
    for (int target = 0; target < 8; ++target)
        EXPECT_TRUE (s.setLock (target * 4, 0.1f * (float) target));
    // 33 is a valid target, as the byte copy test shows, so it is refused here only because the
    // step is full.
    EXPECT_FALSE (s.setLock (33, 0.5f)) << "a ninth target has no free lock";
    EXPECT_TRUE (s.setLock (8, 2.0f)) << "an existing target is replaced";
    EXPECT_EQ (s.lockCount, 8);
    // The stored 2.0 was limited to 1.0, and replacing it left the count at 8.
    EXPECT_FLOAT_EQ (*s.lockFor (8), 1.0f);
    EXPECT_FALSE (s.setLock (34, 0.5f));
    EXPECT_FALSE (s.setLock (-1, 0.5f));

    EXPECT_TRUE (s.clearLock (8));
    EXPECT_FALSE (s.clearLock (8)) << "a target without a lock";
    EXPECT_EQ (s.lockCount, 7);
    // Clearing target 8 moves the later locks down one place and keeps their order, so the first
    // lockCount entries stay free of gaps.
    const int expected[] = { 0, 4, 12, 16, 20, 24, 28 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (s.locks[i].param, expected[i]);
    EXPECT_EQ (s.lockFor (8), nullptr);
    // Before the move this entry held target 28. It is reset, so no stale copy of that lock
    // remains behind the count.
    EXPECT_EQ (s.locks[7].param, 0);
    EXPECT_EQ (s.locks[7].value, 0.0f);

    Step corrupt;
    // The count has to be limited before it is used: taken as it stands, 200 would carry the
    // search and the move past the eight entries. Eight less the cleared one leaves 7.
    corrupt.lockCount = 200; // stored garbage reads as eight locks
    corrupt.locks[2].param = 9;
    corrupt.clearLock (9);
    EXPECT_EQ (corrupt.lockCount, 7);
}

TEST (PatternModel, PatternLocksAndResolution)
{
    PatternLocks v;
    v.set (10, 1.5f);
    v.set (3, 0.25f);
    // One bit for each locked target. The constants are 64 bits wide because targets go beyond 31,
    // so a 32-bit shift would not do.
    EXPECT_EQ (v.mask, (uint64_t { 1 } << 10) | (uint64_t { 1 } << 3));
    EXPECT_FLOAT_EQ (v.values[10], 1.0f);
    v.clear (10);
    EXPECT_FALSE (v.has (10));
    // Clearing resets the value as well as the bit.
    EXPECT_EQ (v.values[10], 0.0f);
    // 40 lies outside the targets and is ignored without an error, although the mask would have a
    // bit for it.
    v.set (40, 0.5f);
    EXPECT_FALSE (v.has (40));

    Step s;
    s.setLock (3, 0.75f);
    EXPECT_FLOAT_EQ (lockedValue (&s, &v, 3, 0.5f), 0.75f) << "the step lock wins";
    EXPECT_FLOAT_EQ (lockedValue (nullptr, &v, 3, 0.5f), 0.25f) << "then the pattern lock";
    EXPECT_FLOAT_EQ (lockedValue (&s, &v, 4, 0.5f), 0.5f) << "then the track value";
    // Both pointers may be null, which simply means that there is no lock at that level.
    EXPECT_FLOAT_EQ (lockedValue (nullptr, nullptr, 3, 0.5f), 0.5f);
}

TEST (PatternTables, SpeedsAndNames)
{
    struct Case { int index; double factor; const char* name; };
    // Indices outside 0 to 5 read as 1X, so a stored byte such as 255 can never give a speed of
    // zero or a read past the table.
    const Case kCases[] = {
        { 0, 0.25, "1/4X" }, { 1, 0.5, "1/2X" }, { 2, 1.0, "1X" }, { 3, 2.0, "2X" },
        { 4, 0.75, "3/4X" }, { 5, 1.5, "3/2X" }, { 6, 1.0, "1X" }, { 255, 1.0, "1X" }, { -1, 1.0, "1X" },
    };
    for (const auto& c : kCases)
    {
        EXPECT_DOUBLE_EQ (speedFactor (c.index), c.factor) << c.index;
        EXPECT_STREQ (speedName (c.index), c.name) << c.index;
    }
    const char* kDirections[] = { "FWD", "REV", "PING", "RND", "FWD" };
    for (int d = 0; d < 5; ++d)
        EXPECT_STREQ (directionName (d), kDirections[d]);
}

TEST (PatternTables, Directions)
{
    struct Case { int length; int direction; int64_t from; std::vector<int> steps; };
    // Positions wrap by rounding down, so playback before zero joins on without a break: -3 in
    // four steps is step 1. Ping does not repeat its end steps, so four steps repeat every 2 * 3 =
    // 6 positions and -3 lands on 3. One step would make that period 0, which is why length 1 has
    // its own row.
    const std::vector<Case> kCases = {
        { 4, kFwd, 0, { 0, 1, 2, 3, 0, 1, 2, 3 } },
        { 4, kFwd, -3, { 1, 2, 3, 0 } },
        { 4, kRev, 0, { 3, 2, 1, 0, 3, 2 } },
        { 4, kRev, -2, { 1, 0, 3 } },
        { 4, kPing, 0, { 0, 1, 2, 3, 2, 1, 0, 1 } },
        { 4, kPing, -3, { 3, 2, 1, 0, 1 } },
        { 1, kPing, 0, { 0, 0, 0, 0 } },
        { 2, kPing, 0, { 0, 1, 0, 1 } },
        { 0, kPing, 5, { 0, 0 } },
        { 3, 7, 0, { 0, 1, 2, 0 } },        // unknown direction plays forward
        { 200, kFwd, 63, { 63, 0 } },       // length clamped to 64
        { -5, kRev, 0, { 0, 0 } },          // length clamped to 1
    };
    for (const auto& c : kCases)
        EXPECT_EQ (played (trackOf (c.length, 2, c.direction), c.from, (int) c.steps.size()), c.steps)
            << directionName (c.direction) << " length " << c.length << " from " << c.from;
}

TEST (PatternTables, RandomDirectionIsAFixedOrderPerTrack)
{
    const Track t = trackOf (16, 2, kRnd);
    const auto pass = played (t, -64, 256, 5);
    // The step depends only on position, length and track, so a repeated call gives the same list,
    // and playback can start anywhere without replaying what came before.
    EXPECT_EQ (played (t, -64, 256, 5), pass);
    std::vector<int> seen (16, 0);
    for (int s : pass)
    {
        ASSERT_GE (s, 0);
        ASSERT_LT (s, 16);
        ++seen[(size_t) s];
    }
    for (int count : seen)
        EXPECT_GT (count, 4) << "every step comes up";
    EXPECT_NE (played (t, 0, 32, 6), played (t, 0, 32, 5)) << "each track has its own order";
    // Two passes in a row must differ: the order is not one shuffled pass played again and again.
    EXPECT_NE (std::vector<int> (pass.begin(), pass.begin() + 16), std::vector<int> (pass.begin() + 16, pass.begin() + 32));
}

TEST (PatternTables, TrigConditions)
{
    struct Case { int code; int64_t m; bool fill; bool previous; bool passes; bool stores; };
    const int L = 4; // pass q = floor(m / 4)
    // A ratio N:M passes when q modulo M is N - 1. For 2:4 at m 20, q is 5 and 5 modulo 4 is 1, so
    // it plays. PRE and NOT PRE read the previous result but do not store their own, so several in
    // a row all answer to the same earlier condition. 1ST holds for q 0 only, not for negative
    // passes. Unknown codes pass like code 0 but, unlike it, store a result.
    const Case kCases[] = {
        { 0, 5, false, false, true, false },
        { 1, 0, false, false, true, true },   // 1:2, q 0
        { 1, 4, false, false, false, true },  // q 1
        { 2, 4, false, false, true, true },   // 2:2, q 1
        { 2, 8, false, false, false, true },
        { 3, 12, false, false, true, true },  // 1:3, q 3
        { 4, 4, false, false, true, true },   // 2:3, q 1
        { 4, 8, false, false, false, true },
        { 5, 8, false, false, true, true },   // 3:3, q 2
        { 6, 16, false, false, true, true },  // 1:4, q 4
        { 7, 4, false, false, true, true },   // 2:4 on passes 1, 5, 9
        { 7, 20, false, false, true, true },
        { 7, 36, false, false, true, true },
        { 7, 8, false, false, false, true },
        { 8, 11, false, false, true, true },  // 3:4, q 2
        { 9, 15, false, false, true, true },  // 4:4, q 3
        { 9, -1, false, false, true, true },  // q -1 counts as 3 modulo 4
        { 7, -1, false, false, false, true },
        { 10, 0, true, false, true, true },
        { 10, 0, false, false, false, true },
        { 11, 0, true, false, false, true },
        { 11, 0, false, false, true, true },
        { 12, 0, false, true, true, false },
        { 12, 0, false, false, false, false },
        { 13, 0, false, true, false, false },
        { 13, 0, false, false, true, false },
        { 14, 0, false, false, true, true },
        { 14, 3, false, false, true, true },
        { 14, 4, false, false, false, true },
        { 14, -1, false, false, false, true },
        { 15, 3, false, false, false, true },
        { 15, 4, false, false, true, true },
        { 15, -1, false, false, true, true },
        { 16, 0, false, false, true, true },
        { 255, 9, false, false, true, true },
    };
    for (const auto& c : kCases)
    {
        const auto r = evaluateCondition (c.code, c.m, L, c.fill, c.previous);
        EXPECT_EQ (r.passes, c.passes) << conditionName (c.code) << " at m " << c.m;
        EXPECT_EQ (r.stores, c.stores) << conditionName (c.code) << " at m " << c.m;
    }
}

TEST (PatternTables, ConditionNamesAndRatios)
{
    const char* kNames[] = { "ALWAYS", "1:2", "2:2", "1:3", "2:3", "3:3", "1:4", "2:4", "3:4", "4:4",
                             "FILL", "NOT FILL", "PRE", "NOT PRE", "1ST", "NOT 1ST", "ALWAYS" };
    for (int code = 0; code < 17; ++code)
        EXPECT_STREQ (conditionName (code), kNames[code]);
    // Builds the name from the two numbers, so the ratio shown and the ratio evaluated cannot
    // drift apart. One side is a std::string, so the text is compared and not the pointers.
    for (int code = 1; code <= 9; ++code)
        EXPECT_EQ (std::to_string (conditionN (code)) + ":" + std::to_string (conditionM (code)), kNames[code]);
    // Codes without a ratio return 0, so a caller must not divide by conditionM() before checking
    // the code.
    EXPECT_EQ (conditionN (0), 0);
    EXPECT_EQ (conditionM (10), 0);
}

TEST (PatternTables, RatchetsAccentsAndMicro)
{
    // Stored values are limited to 1 to 8 hits: 0 still plays once and 255 plays eight times.
    const int kStored[][2] = { { 0, 1 }, { 1, 1 }, { 3, 3 }, { 6, 6 }, { 8, 8 }, { 12, 8 }, { 255, 8 } };
    for (const auto& r : kStored)
        EXPECT_EQ (ratchetHits (r[0]), r[1]) << r[0];

    Step s;
    s.velocity = 0.8f;
    s.accent = 1;
    // An accent multiplies the velocity by 1.35 and stops at 1: 0.8 would give 1.08, while 0.5
    // gives 0.675.
    EXPECT_FLOAT_EQ (accentedVelocity (s), 1.0f);
    s.velocity = 0.5f;
    EXPECT_FLOAT_EQ (accentedVelocity (s), 0.675f);
    s.accent = 0;
    EXPECT_FLOAT_EQ (accentedVelocity (s), 0.5f);

    s.micro = -12;
    // Micro timing counts in 24ths of a step, so -12 is half a step early. The limit is 23, which
    // keeps a late trig short of the next step.
    EXPECT_DOUBLE_EQ (microSteps (s), -0.5);
    s.micro = 100;
    EXPECT_DOUBLE_EQ (microSteps (s), 23.0 / 24.0);
}

TEST (PatternTables, RandomDirectionMatchesTheSplitMixOrder)
{
    // Values from an independent SplitMix64 implementation.
    EXPECT_EQ (played (trackOf (16, 2, kRnd), -2, 16, 5),
               (std::vector<int> { 4, 7, 10, 2, 4, 5, 4, 12, 11, 8, 0, 11, 15, 11, 5, 8 }));
    // Seven steps cover a length that is not a power of two. The fixed lists guard stored
    // patterns: any change to the mixing, even one just as random, would make them play other
    // steps.
    EXPECT_EQ (played (trackOf (7, 2, kRnd), 0, 12, 0), (std::vector<int> { 5, 4, 2, 4, 3, 4, 5, 0, 3, 3, 4, 0 }));
}
