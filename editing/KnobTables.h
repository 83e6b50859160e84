#pragma once

// The fixed knob pages: the track pages TFX, FX2 and ROUT, the LFO editor and
// the labels of the master-effect pages: what each of the eight panel knobs drives.
namespace tarvo
{
struct KnobDef
{
    const char* label = nullptr;    // short upper-case name on the panel
    int lockIndex = -1;             // lock target 0..33, -1 when the knob cannot be locked
    bool enabled = false;           // false when the knob controls nothing
    const char* fullId = nullptr;   // complete parameter id (master-effect knobs)
    const char* idSuffix = nullptr; // key of a track parameter that no lock target reaches
};

constexpr int kKnobsPerPage = 8;

extern const KnobDef kFxPage[kKnobsPerPage];
extern const KnobDef kFx2Page[kKnobsPerPage];
extern const KnobDef kRoutPage[kKnobsPerPage];
extern const KnobDef kLfoEditPage[kKnobsPerPage];

// Track pages: 0 the machine page, 1 TFX, 2 FX2, 3 ROUT.
constexpr int kTrackPageCount = 4;
// The fixed knobs of track page 1..3; null for the machine page and any other page.
const KnobDef* trackPageKnobs (int page);
// "SYNT", "TFX", "FX2", "ROUT"; "" for any other page.
const char* trackPageName (int page);
// Knob labels of master-effect pages 0..3 (echo, room, EQ, dynamics); null where a knob drives nothing.
extern const char* const kMasterFxLabels[4][kKnobsPerPage];
} // namespace tarvo
