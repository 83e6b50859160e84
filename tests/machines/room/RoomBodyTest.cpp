// The small room: delay lengths, feedback bounds and safe resizing.
#include "machines/room/RoomBody.h"

#include <gtest/gtest.h>

#include <cmath>

using tarvo::room::RoomBody;

namespace
{
RoomBody preparedRoom (float largestMs = 40.0f)
{
    RoomBody p;
    p.largestMs = largestMs;
    p.prepare (48000.0, largestMs);
    return p;
}
} // namespace

TEST (RoomBody, PrepareSizesTheBuffersForTheLargestRoom)
{
    auto room = preparedRoom (30.0f);
    // 48000 x 0.030 x 1.617 = 2328.48, rounded up to 2329, plus 4 spare samples gives 2333.
    EXPECT_EQ (room.combs[0].capacity, (int) std::ceil (48000.0 * 30.0 * 0.001 * 1.617) + 4);
    // All-pass 1 gets room for the factor 0.213, or 307 + 4 = 311 samples, although its length
    // follows the smaller factor 0.081.
    EXPECT_EQ (room.allPasses[1].capacity, (int) std::ceil (48000.0 * 30.0 * 0.001 * 0.213) + 4);
    EXPECT_EQ ((int) room.combs[3].buffer.size(), room.combs[3].capacity);
}

TEST (RoomBody, SizeIsFlooredAtOneMillisecondAndLimitedToTheLargest)
{
    struct Case
    {
        float asked, used;
    };
    // Requests of 0 and 0.5 ms are raised to 1 ms, and 900 ms is cut to the 40 ms given to
    // prepare.
    for (const Case c : { Case { 0.0f, 1.0f }, { 0.5f, 1.0f }, { 20.0f, 20.0f }, { 40.0f, 40.0f }, { 900.0f, 40.0f } })
    {
        auto room = preparedRoom();
        room.set (c.asked, 500.0f, 0.3f);
        EXPECT_EQ (room.combs[0].length, std::lround (c.used * 0.001 * 48000.0)) << "size " << c.asked;
        // At 1 ms this comb has 77.6, rounded to 78 samples; at 40 ms it has 3105 against a
        // capacity of 3109, so the length stays strictly below the capacity.
        EXPECT_EQ (room.combs[3].length, std::lround (1.617f * c.used * 0.001 * 48000.0)) << "size " << c.asked;
        EXPECT_EQ (room.allPasses[1].length, std::lround (0.081f * c.used * 0.001 * 48000.0)) << "size " << c.asked;
        for (const auto& comb : room.combs)
            EXPECT_LT (comb.length, comb.capacity);
    }
}

TEST (RoomBody, FeedbackFollowsTheTailWithinItsBounds)
{
    auto room = preparedRoom();
    room.set (10.0f, 1.0f, 0.0f); // a tail shorter than every comb
    // The expected value is exp(-6.9078), a loss of 60 dB in one pass. It is the same for each
    // comb because a tail shorter than the comb counts as equal to it.
    for (const auto& comb : room.combs)
        EXPECT_NEAR (comb.feedback, 0.0009999551f, 1e-9f);

    for (const float tail : { 60.0f, 3000.0f, 1.0e6f, 1.0e12f })
    {
        room.set (2.0f, tail, 0.0f);
        for (const auto& comb : room.combs)
            EXPECT_LE (comb.feedback, 0.9995f) << "tail " << tail;
    }
    // A 10 ms comb with this tail would need exp(-0.000069), about 0.99993, so the cap applies and
    // the value is exactly 0.9995.
    room.set (10.0f, 1.0e6f, 0.0f);
    EXPECT_EQ (room.combs[0].feedback, 0.9995f);
}

TEST (RoomBody, DampingIsLimited)
{
    auto room = preparedRoom();
    room.set (10.0f, 500.0f, 5.0f);
    // A request of 5 is limited to 1 and then scaled by 0.92; 0.5 gives 0.5 x 0.92 = 0.46.
    EXPECT_FLOAT_EQ (room.combs[2].damping, 0.92f);
    room.set (10.0f, 500.0f, 0.5f);
    EXPECT_FLOAT_EQ (room.combs[2].damping, 0.46f);
}

TEST (RoomBody, ShrinkingTheRoomWhileItRingsKeepsPositionsInside)
{
    auto room = preparedRoom();
    room.set (40.0f, 500.0f, 0.3f);
    for (int i = 0; i < 1500; ++i)
        room.process (i == 0 ? 1.0f : 0.0f);
    // Comb 0 drops from 1920 samples to 96, so an index reached in the 1500 steps above must be
    // brought back inside before it is used.
    room.set (2.0f, 500.0f, 0.3f); // positions now lie beyond the new lengths
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE (std::isfinite (room.process (0.0f)));
    for (const auto& comb : room.combs)
        EXPECT_LT (comb.position, comb.length);
    for (const auto& allPass : room.allPasses)
        EXPECT_LT (allPass.position, allPass.length);
}

TEST (RoomBody, AnImpulseRingsAndDecays)
{
    auto room = preparedRoom();
    room.set (10.0f, 200.0f, 0.2f);
    double early = 0.0, late = 0.0;
    // One second covers five tails of 200 ms; the first 100 ms go to the early sum and the rest to
    // the late one.
    for (int i = 0; i < 48000; ++i)
    {
        const float y = room.process (i == 0 ? 1.0f : 0.0f);
        ASSERT_TRUE (std::isfinite (y));
        (i < 4800 ? early : late) += (double) y * y;
    }
    EXPECT_GT (early, 0.0);
    EXPECT_LT (late, early * 1.0e-3);
}

TEST (RoomBody, ClearSilencesTheBuffers)
{
    auto room = preparedRoom();
    room.set (10.0f, 2000.0f, 0.2f);
    for (int i = 0; i < 2000; ++i)
        room.process (1.0f);
    room.clear();
    // The longest comb here has 776 samples, so 3000 steps read each buffer several times over and
    // would expose any leftover value.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ (room.process (0.0f), 0.0f);
}

TEST (RoomBody, AnUnpreparedRoomIsSilent)
{
    // Without prepare there are no buffers; set and process must cope with that, and the output is
    // 0.
    RoomBody room;
    room.set (10.0f, 200.0f, 0.2f);
    EXPECT_EQ (room.process (1.0f), 0.0f);
}
