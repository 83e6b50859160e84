#include "editing/KnobPages.h"

namespace tarvo
{
const KnobDef kFxPage[kKnobsPerPage] = {
    { "TREM", 14, true }, { "TFRQ", 15, true }, { "EQF", 16, true }, { "EQG", 17, true },
    { "FLTF", 9, true }, { "FLTW", 25, true }, { "FLTQ", 10, true }, { "SRR", 18, true },
};

const KnobDef kFx2Page[kKnobsPerPage] = {
    { "FTYP", 13, true }, { "SLOP", -1, true, nullptr, "fltp" }, { "BIT", 26, true }, { "TRNS", 27, true },
    { "EATK", 28, true }, { "EHLD", 29, true }, { "EDEC", 30, true }, { "EDEP", 31, true },
};

const KnobDef kRoutPage[kKnobsPerPage] = {
    { "DIST", 8, true }, { "VOL", 19, true }, { "PAN", 12, true }, { "DEL", 20, true },
    { "REV", 21, true }, { "LFOS", 22, true }, { "LFOD", 23, true }, { "LFOM", 24, true },
};
} // namespace tarvo
