// The room machines: notes end within their bounds; the note count restarts at reset.
#include "machines/room/EcRattle.h"
#include "machines/room/EcRoom.h"
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

using tarvo::test::playNote;

namespace
{
constexpr double kRate = 192000.0;
// Twelve seconds, longer than the 8 second bound tested below, so a note that overruns its bound
// is still measured rather than cut off there.
constexpr long kMaxSamples = (long) (12.0 * kRate);
} // namespace

TEST (RoomMachines, ARattleLastsExactlyOnePointEightTimesItsDecay)
{
    for (const float decay : { 0.0f, 0.4f, 1.0f })
        for (const float type : { 0.0f, 1.0f })
        {
            tarvo::EcRattle m;
            m.prepare (kRate, 512);
            m.setParam (1, decay);
            m.setParam (3, type);
            // Reads the decay in milliseconds from the machine's own layout, so the expected
            // length follows the parameter's range.
            const float decayMs = tarvo::physicalValue (m.params().specs[1], decay);
            const auto note = playNote (m, 1.0f, kMaxSamples);
            EXPECT_TRUE (note.ended);
            // 0.0018 combines the factor 1.8 with milliseconds to seconds. A decay of 100 ms would
            // give 0.18 x 192000 = 34560 samples, plus the one on which the note ends.
            EXPECT_EQ ((long) note.samples.size(), (long) (decayMs * 0.0018 * kRate) + 1) << "decay " << decay;
        }
}

TEST (RoomMachines, ARoomNoteEndsWithinEightSeconds)
{
    // The longest, least damped room at full hardness and full room.
    tarvo::EcRoom m;
    m.prepare (kRate, 512);
    for (int p = 0; p < 7; ++p)
        m.setParam (p, 1.0f);
    // The loop sets the damping to full as well, so it is put back to 0 here to get the slowest
    // decay.
    m.setParam (4, 0.0f);
    const auto note = playNote (m, 1.0f, kMaxSamples);
    EXPECT_TRUE (note.ended);
    EXPECT_LE ((long) note.samples.size(), (long) (8.0 * kRate));

    tarvo::EcRoom quick;
    quick.prepare (kRate, 512);
    for (int p = 0; p < 7; ++p)
        quick.setParam (p, 0.0f);
    EXPECT_TRUE (playNote (quick, 1.0f, kMaxSamples).ended);
}

TEST (RoomMachines, ResetRestartsTheNoteCount)
{
    tarvo::EcRoom room;
    tarvo::EcRattle rattle;
    // The casts give both pointers one type; a braced list of two different pointer types could
    // not be deduced.
    for (tarvo::Machine* m : { (tarvo::Machine*) &room, (tarvo::Machine*) &rattle })
    {
        m->prepare (kRate, 512);
        const auto first = playNote (*m, 1.0f, kMaxSamples);
        const auto second = playNote (*m, 1.0f, kMaxSamples);
        // The note count seeds the noise, so a second note without a reset must differ from the
        // first.
        EXPECT_NE (first.samples, second.samples);
        m->reset();
        EXPECT_EQ (playNote (*m, 1.0f, kMaxSamples).samples, first.samples);
    }
}

TEST (RoomMachines, TheEighthParameterIsIgnored)
{
    tarvo::EcRoom a, b;
    for (auto* m : { &a, &b })
        m->prepare (kRate, 512);
    // Valid indexes are 0 to 6, so this call must leave b equal to a. Both then play their first
    // note, which keeps their noise identical.
    b.setParam (7, 0.9f);
    EXPECT_EQ (a.params().count, 7);
    EXPECT_EQ (playNote (a, 1.0f, kMaxSamples).samples, playNote (b, 1.0f, kMaxSamples).samples);
}
