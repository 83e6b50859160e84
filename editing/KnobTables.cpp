/*
 * Constant tables of what stands behind each knob of the fixed pages, with lookups by page number
 * that check the range. An entry's position is its knob number, so reordering a row moves knobs on
 * the panel.
 */
#include "editing/KnobTables.h"

namespace tarvo
{
const KnobDef kFxPage[kKnobsPerPage] = {
    { "TREM", 14, true }, { "TFRQ", 15, true }, { "EQF", 16, true }, { "EQG", 17, true },
    { "FLTF", 9, true }, { "FLTW", 25, true }, { "FLTQ", 10, true }, { "SRR", 18, true },
};

// SLOP has no lock target and is reached by its key alone, so it cannot be locked.
const KnobDef kFx2Page[kKnobsPerPage] = {
    { "FTYP", 13, true }, { "SLOP", -1, true, nullptr, "fltp" }, { "BIT", 26, true }, { "TRNS", 27, true },
    { "EATK", 28, true }, { "EHLD", 29, true }, { "EDEC", 30, true }, { "EDEP", 31, true },
};

const KnobDef kRoutPage[kKnobsPerPage] = {
    { "DIST", 8, true }, { "VOL", 19, true }, { "PAN", 12, true }, { "DEL", 20, true },
    { "REV", 21, true }, { "LFOS", 22, true }, { "LFOD", 23, true }, { "LFOM", 24, true },
};

// SPEED, DEPTH and WMIX share lock targets 22 to 24 with the ROUT page, so both pages move the
// same parameters.
const KnobDef kLfoEditPage[kKnobsPerPage] = {
    { "TRACK", -1, true, nullptr, "lfot" }, { "PARAM", -1, true, nullptr, "lfop" },
    { "WAV1", -1, true, nullptr, "lfo1" },  { "WAV2", -1, true, nullptr, "lfo2" },
    { "MODE", -1, true, nullptr, "lfou" },  { "SPEED", 22, true }, { "DEPTH", 23, true }, { "WMIX", 24, true },
};

namespace
{
// Null for the machine page, whose knobs depend on the selected track's machine. Both arrays are
// indexed by the same page number.
const KnobDef* const kTrackPages[kTrackPageCount] = { nullptr, kFxPage, kFx2Page, kRoutPage };
const char* const kTrackPageNames[kTrackPageCount] = { "SYNT", "TFX", "FX2", "ROUT" };
} // namespace

const KnobDef* trackPageKnobs (int page)
{
    return page >= 0 && page < kTrackPageCount ? kTrackPages[page] : nullptr;
}

const char* trackPageName (int page)
{
    return page >= 0 && page < kTrackPageCount ? kTrackPageNames[page] : "";
}

const char* const kMasterFxLabels[4][kKnobsPerPage] = {
    { "TIME", "MOD", "MFRQ", "FB", "HP", "LP", "PONG", "LEV" },
    { "DRY", "PRE", "DEC", "DAMP", "HP", "LP", "GATE", "LEV" },
    { "LFRQ", "LGAN", "HFRQ", "HGAN", "PFRQ", "PGAN", "PQ", nullptr },
    { "ATCK", "REL", "THRS", "RATIO", "KNEE", "HP", "GAIN", "MIX" },
};
} // namespace tarvo
