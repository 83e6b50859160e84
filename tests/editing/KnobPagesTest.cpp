// The fixed knob pages: labels, lock targets, and the LFO destination names that follow them.
#include "editing/KnobTables.h"
#include "machines/ParamIds.h"
#include <gtest/gtest.h>

namespace
{
// Holds the expected labels and lock targets of the three fixed track pages and compares the knob
// tables with them. The same rows then serve to check that a knob has either a lock target or an
// id suffix, and that LFO destinations carry the knob's label.
struct Page { const tarvo::KnobDef* knobs; const char* labels[8]; int locks[8]; };

const Page kPages[] = {
    { tarvo::kFxPage, { "TREM", "TFRQ", "EQF", "EQG", "FLTF", "FLTW", "FLTQ", "SRR" }, { 14, 15, 16, 17, 9, 25, 10, 18 } },
    { tarvo::kFx2Page, { "FTYP", "SLOP", "BIT", "TRNS", "EATK", "EHLD", "EDEC", "EDEP" }, { 13, -1, 26, 27, 28, 29, 30, 31 } },
    { tarvo::kRoutPage, { "DIST", "VOL", "PAN", "DEL", "REV", "LFOS", "LFOD", "LFOM" }, { 8, 19, 12, 20, 21, 22, 23, 24 } },
};
} // namespace

TEST (KnobPages, LabelsAndLockTargets)
{
    for (const auto& page : kPages)
        for (int k = 0; k < tarvo::kKnobsPerPage; ++k)
        {
            const auto& knob = page.knobs[k];
            SCOPED_TRACE (page.labels[k]);
            EXPECT_STREQ (knob.label, page.labels[k]);
            EXPECT_EQ (knob.lockIndex, page.locks[k]);
            EXPECT_TRUE (knob.enabled);
            // A full id would name one parameter for all tracks, while these knobs act per track.
            EXPECT_EQ (knob.fullId, nullptr);
        }
}

TEST (KnobPages, OnlyTheUnlockableSlopeKnobHasASuffix)
{
    EXPECT_STREQ (tarvo::kFx2Page[1].idSuffix, "fltp");
    // Both sides must agree: a suffix goes with a lock index below 0, as for SLOP, and no suffix
    // with a real target.
    for (const auto& page : kPages)
        for (int k = 0; k < tarvo::kKnobsPerPage; ++k)
            EXPECT_EQ (page.knobs[k].idSuffix == nullptr, page.knobs[k].lockIndex >= 0) << page.knobs[k].label;
}

TEST (KnobPages, LfoDestinationsAreNamedAfterTheKnobs)
{
    for (const auto& page : kPages)
        for (int k = 0; k < tarvo::kKnobsPerPage; ++k)
        {
            // SLOP has target -1 and so no destination to look up.
            if (const int target = page.knobs[k].lockIndex; target >= 0)
            {
                EXPECT_STREQ (tarvo::ParamIds::lfoDestinationName (tarvo::ParamIds::destinationOfLockTarget (target)),
                              page.knobs[k].label);
            }
        }
}
