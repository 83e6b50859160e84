/*
 * Runs one parameterised check over machine ids from three kits and compares rendered buffers
 * exactly, so a clamped trigger has to match a full-velocity one bit for bit.
 */
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

// trigger clamps the velocity: above 1 plays as 1; below 0 plays silently but still runs its note.
class VelocityClamp : public ::testing::TestWithParam<const char*>
{
};

TEST_P (VelocityClamp, AboveOnePlaysAsOneAndBelowZeroIsSilentButActive)
{
    // Two new instances, because some machines change their noise from note to note; this way both
    // buffers hold a first note.
    auto full = prepared (GetParam());
    auto over = prepared (GetParam());
    EXPECT_EQ (note (*over, 4000, 2.0f), note (*full, 4000, 1.0f));

    auto under = prepared (GetParam());
    under->trigger (-0.5f);
    EXPECT_TRUE (under->isActive());
    for (const float v : test::renderMachine (*under, 400))
        ASSERT_EQ (v, 0.0f);
    // Silence alone must not end the note; 400 samples are about 2.1 ms at 192000 Hz.
    EXPECT_TRUE (under->isActive());
}

INSTANTIATE_TEST_SUITE_P (AnalogUtilityAndVa, VelocityClamp,
                          ::testing::Values ("an_kick", "an_snare", "an_tom", "an_hat", "an_clap", "an_metal",
                                             "ut_sine", "ut_noise", "ut_imp", "va_kick", "va_snare", "va_hat",
                                             "va_clap", "va_bell"));
