/*
 * Builds the parameter id strings of each track and translates between the two numberings of its
 * lockable values. Every track id is the track prefix followed by a short key, so the named
 * functions and lockable give the same string for the same parameter. Two constant tables, one
 * indexed by lock target and one by LFO destination, hold the translation and must stay exact
 * inverses. Nothing here keeps state, so calls may come in any order.
 */
#include "machines/ParamIds.h"

#include <algorithm>

namespace tarvo::ParamIds
{
namespace
{
// One lockable value of a track, by lock target: its parameter key (null for
// the machine parameters 0..7) and its LFO destination number.
struct LockTarget
{
    const char* key;
    int destination;
};

// Indexed by lock target. Each destination must point back here from kDestinations: "vol" is
// target 19 with destination 0, and kDestinations[0] has target 19. Changing one table means
// changing the other.
constexpr LockTarget kLockTargetTable[kLockTargets] = {
    { nullptr, 24 }, { nullptr, 25 }, { nullptr, 26 }, { nullptr, 27 },
    { nullptr, 28 }, { nullptr, 29 }, { nullptr, 30 }, { nullptr, 31 },
    { "drive", 1 }, { "cutoff", 2 }, { "res", 3 }, { "level", 4 }, { "pan", 5 },
    { "ftype", 6 }, { "amd", 7 }, { "amf", 8 }, { "eqf", 9 }, { "eqg", 10 },
    { "srr", 11 }, { "vol", 0 }, { "del", 12 }, { "rev", 13 }, { "lfos", 14 },
    { "lfod", 15 }, { "lfom", 16 }, { "fltw", 17 }, { "bit", 18 }, { "trns", 19 },
    { "enva", 20 }, { "envh", 21 }, { "envd", 22 }, { "envp", 23 }, { "rtrg", 32 },
    { "rtim", 33 },
};

// LFO destinations in the order offered to the user: the lock target each drives, and its name.
struct Destination
{
    int target;
    const char* name;
};

// Indexed by destination number, so the order is both the menu order and the meaning of a stored
// value; moving an entry would redirect existing settings.
constexpr Destination kDestinations[kLockTargets] = {
    { 19, "VOL" }, { 8, "DIST" }, { 9, "FLTF" }, { 10, "FLTQ" }, { 11, "LEVEL" },
    { 12, "PAN" }, { 13, "FTYP" }, { 14, "TREM" }, { 15, "TFRQ" }, { 16, "EQF" },
    { 17, "EQG" }, { 18, "SRR" }, { 20, "DEL" }, { 21, "REV" }, { 22, "LFOS" },
    { 23, "LFOD" }, { 24, "LFOM" }, { 25, "FLTW" }, { 26, "BIT" }, { 27, "TRNS" },
    { 28, "EATK" }, { 29, "EHLD" }, { 30, "EDEC" }, { 31, "EDEP" },
    { 0, "SYN A" }, { 1, "SYN B" }, { 2, "SYN C" }, { 3, "SYN D" },
    { 4, "SYN E" }, { 5, "SYN F" }, { 6, "SYN G" }, { 7, "SYN H" },
    { 32, "RTRG" }, { 33, "RTIM" },
};

// Where each page begins in kMasterFxIds. Each start is the sum of the sizes before it, so 8 + 8 +
// 7 = 23 for the last page, and all sizes add up to kMasterFxCount.
constexpr int kPageStart[kMasterFxPages] = { 0, 8, 16, 23 };
constexpr int kPageSize[kMasterFxPages] = { 8, 8, 7, 8 };
constexpr const char* kPageNames[kMasterFxPages] = { "ECHO", "REV", "EQ", "DYN" };

constexpr const char* kShapeNames[kLfoShapes] = { "TRI", "SAW", "SQR", "LIN", "EXP", "RND" };
// Maps a choice to an index in kShapeNames: choice 0 gives 2 (SQR), choice 1 gives 0 (TRI), choice
// 2 gives 1 (SAW), and the rest are unchanged.
constexpr int kShape2Order[kLfoShapes] = { 2, 0, 1, 3, 4, 5 };

bool isIndex (int value, int count)
{
    // A negative value becomes a huge unsigned one, so one comparison checks both bounds.
    return (unsigned) value < (unsigned) count;
}

int clampDestination (int destination)
{
    return std::clamp (destination, 0, kLockTargets - 1);
}
} // namespace

juce::String prefix (int track)
{
    // Track 0 gives "s1_". The track is not range-checked.
    return "s" + juce::String (track + 1) + "_";
}

juce::String trackId (int track, const char* key)
{
    return prefix (track) + key;
}

juce::String machineParam (int track, int k)
{
    return prefix (track) + "p" + juce::String (k + 1);
}

// Keys that also occur in kLockTargetTable must be spelled the same in both places: drive (2) and
// lockable (2, 8) both have to give "s3_drive".
juce::String machine (int track) { return trackId (track, "machine"); }
juce::String machineExt (int track) { return trackId (track, "machine_ext"); }
juce::String drive (int track) { return trackId (track, "drive"); }
juce::String filterType (int track) { return trackId (track, "ftype"); }
juce::String filterWidth (int track) { return trackId (track, "fltw"); }
juce::String filterSlope (int track) { return trackId (track, "fltp"); }
juce::String cutoff (int track) { return trackId (track, "cutoff"); }
juce::String resonance (int track) { return trackId (track, "res"); }
juce::String level (int track) { return trackId (track, "level"); }
juce::String pan (int track) { return trackId (track, "pan"); }
juce::String choke (int track) { return trackId (track, "choke"); }
juce::String mute (int track) { return trackId (track, "mute"); }
juce::String scale (int track) { return trackId (track, "scale"); }
juce::String scaleKey (int track) { return trackId (track, "skey"); }
juce::String amDepth (int track) { return trackId (track, "amd"); }
juce::String amFreq (int track) { return trackId (track, "amf"); }
juce::String eqFreq (int track) { return trackId (track, "eqf"); }
juce::String eqGain (int track) { return trackId (track, "eqg"); }
juce::String srr (int track) { return trackId (track, "srr"); }
juce::String bitDepth (int track) { return trackId (track, "bit"); }
juce::String transient (int track) { return trackId (track, "trns"); }
juce::String envAttack (int track) { return trackId (track, "enva"); }
juce::String envHold (int track) { return trackId (track, "envh"); }
juce::String envDecay (int track) { return trackId (track, "envd"); }
juce::String envDepth (int track) { return trackId (track, "envp"); }
juce::String envDest (int track) { return trackId (track, "envt"); }
juce::String retrig (int track) { return trackId (track, "rtrg"); }
juce::String retrigTime (int track) { return trackId (track, "rtim"); }
juce::String volume (int track) { return trackId (track, "vol"); }
juce::String delaySend (int track) { return trackId (track, "del"); }
juce::String reverbSend (int track) { return trackId (track, "rev"); }
juce::String lfoSpeed (int track) { return trackId (track, "lfos"); }
juce::String lfoDepth (int track) { return trackId (track, "lfod"); }
juce::String busOut (int track) { return trackId (track, "out"); }
juce::String lfoDest (int track) { return trackId (track, "lfop"); }
juce::String lfoMix (int track) { return trackId (track, "lfom"); }
juce::String lfoTrack (int track) { return trackId (track, "lfot"); }
juce::String lfoShape1 (int track) { return trackId (track, "lfo1"); }
juce::String lfoShape2 (int track) { return trackId (track, "lfo2"); }
juce::String lfoUpdate (int track) { return trackId (track, "lfou"); }

const char* masterFxId (int page, int i)
{
    // The page is tested before it indexes kPageSize. Without the size test, knob 7 of the EQ page
    // would read entry 16 + 7 = 23, which is the first knob of the DYN page.
    if (! isIndex (page, kMasterFxPages) || ! isIndex (i, 8) || i >= kPageSize[page])
        return nullptr;
    return kMasterFxIds[kPageStart[page] + i];
}

const char* masterFxPageName (int page)
{
    return isIndex (page, kMasterFxPages) ? kPageNames[page] : "";
}

const char* lfoShapeName (int shape)
{
    return isIndex (shape, kLfoShapes) ? kShapeNames[shape] : "?";
}

int lfoShape2Id (int choice)
{
    return isIndex (choice, kLfoShapes) ? kShape2Order[choice] : 2;
}

juce::String lockTargetKey (int target)
{
    // The range test guards the table read. Targets 0..7 have a null key and fall through to
    // "p1".."p8", the same keys that machineParam builds.
    if (isIndex (target, kLockTargets) && kLockTargetTable[target].key != nullptr)
        return kLockTargetTable[target].key;
    return "p" + juce::String (target + 1);
}

juce::String lockable (int track, int target)
{
    return prefix (track) + lockTargetKey (target);
}

int lockTargetOfDestination (int destination)
{
    return kDestinations[clampDestination (destination)].target;
}

int destinationOfLockTarget (int target)
{
    // Out-of-range targets give -1 here, whereas lockTargetOfDestination clamps, so callers must
    // check this result before using it as a destination.
    return isIndex (target, kLockTargets) ? kLockTargetTable[target].destination : -1;
}

const char* lfoDestinationName (int destination)
{
    return kDestinations[clampDestination (destination)].name;
}
} // namespace tarvo::ParamIds
