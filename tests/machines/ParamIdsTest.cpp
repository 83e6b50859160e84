// Host parameter ids, master-effect pages, LFO shapes and the two numberings of the lock targets.
#include "machines/ParamIds.h"
#include <gtest/gtest.h>
#include <set>

namespace ids = tarvo::ParamIds;

// Builders take zero-based track and parameter indices and write them one-based, so track 15 with
// parameter 7 becomes "s16_p8". The strings are spelled out here because host sessions and the
// parameter tree find parameters by exactly these ids.
TEST (ParamIds, TrackIdsAreBuiltFromOneBasedTracks)
{
    EXPECT_EQ (ids::prefix (0), "s1_");
    EXPECT_EQ (ids::machine (0), "s1_machine");
    EXPECT_EQ (ids::machineParam (15, 7), "s16_p8");
    EXPECT_EQ (ids::machineExt (9), "s10_machine_ext");
    EXPECT_EQ (ids::cutoff (11), "s12_cutoff");
    EXPECT_EQ (ids::lfoUpdate (15), "s16_lfou");
    // No check on the arguments: such ids simply name no parameter.
    EXPECT_EQ (ids::machine (-1), "s0_machine");
    EXPECT_EQ (ids::machineParam (0, 8), "s1_p9");
}

// Runs each single-argument builder on track index 4 and compares the result with "s5_" plus its
// key. A new builder needs a row here to be covered.
TEST (ParamIds, EveryBuilderWritesItsKey)
{
    // A plain function pointer fixes the signature to one int track index, which is why
    // machineParam, with its second argument, is checked elsewhere.
    struct Case { juce::String (*builder) (int); const char* key; };
    const Case kCases[] = {
        { ids::machine, "machine" }, { ids::machineExt, "machine_ext" }, { ids::drive, "drive" },
        { ids::filterType, "ftype" }, { ids::filterWidth, "fltw" }, { ids::filterSlope, "fltp" },
        { ids::cutoff, "cutoff" }, { ids::resonance, "res" }, { ids::level, "level" }, { ids::pan, "pan" },
        { ids::choke, "choke" }, { ids::mute, "mute" }, { ids::scale, "scale" }, { ids::scaleKey, "skey" },
        { ids::amDepth, "amd" }, { ids::amFreq, "amf" }, { ids::eqFreq, "eqf" }, { ids::eqGain, "eqg" },
        { ids::srr, "srr" }, { ids::bitDepth, "bit" }, { ids::transient, "trns" }, { ids::envAttack, "enva" },
        { ids::envHold, "envh" }, { ids::envDecay, "envd" }, { ids::envDepth, "envp" }, { ids::envDest, "envt" },
        { ids::retrig, "rtrg" }, { ids::retrigTime, "rtim" }, { ids::volume, "vol" }, { ids::delaySend, "del" },
        { ids::reverbSend, "rev" }, { ids::lfoSpeed, "lfos" }, { ids::lfoDepth, "lfod" }, { ids::busOut, "out" },
        { ids::lfoDest, "lfop" }, { ids::lfoMix, "lfom" }, { ids::lfoTrack, "lfot" }, { ids::lfoShape1, "lfo1" },
        { ids::lfoShape2, "lfo2" }, { ids::lfoUpdate, "lfou" },
    };
    for (const auto& c : kCases)
        EXPECT_EQ (c.builder (4), juce::String ("s5_") + c.key);
}

// masterFxId takes a page and a knob, both zero-based, and returns nullptr when either is out of
// range, so callers must test the pointer before using the text. masterFxPageName returns an empty
// string instead.
TEST (ParamIds, MasterEffectPages)
{
    EXPECT_STREQ (ids::masterFxId (0, 0), "mfx_del_time");
    EXPECT_STREQ (ids::masterFxId (1, 0), "mfx_rev_dvol");
    EXPECT_STREQ (ids::masterFxId (2, 6), "mfx_eq_pq");
    EXPECT_EQ (ids::masterFxId (2, 7), nullptr); // the EQ page holds seven knobs
    EXPECT_STREQ (ids::masterFxId (3, 0), "mfx_cmp_atk");
    EXPECT_STREQ (ids::masterFxId (3, 7), "mfx_cmp_mix");
    EXPECT_EQ (ids::masterFxId (4, 0), nullptr);
    EXPECT_EQ (ids::masterFxId (-1, 0), nullptr);
    EXPECT_EQ (ids::masterFxId (0, -1), nullptr);
    EXPECT_EQ (ids::masterFxId (0, 8), nullptr);

    // The four pages cover the 31 ids once each, in table order.
    int next = 0;
    // Probes 4 pages of 8 slots, 32 in all; the empty eighth slot of the EQ page leaves 31.
    for (int page = 0; page < ids::kMasterFxPages; ++page)
        for (int i = 0; i < 8; ++i)
        {
            // The counter moves on only when a slot holds an id, so an empty slot does not shift
            // the later comparisons against the table.
            if (const char* id = ids::masterFxId (page, i))
            {
                EXPECT_STREQ (id, ids::kMasterFxIds[next++]);
            }
        }
    // Catches a page that offers too few ids, which the comparisons inside the loop would not
    // notice.
    EXPECT_EQ (next, ids::kMasterFxCount);

    EXPECT_STREQ (ids::masterFxPageName (0), "ECHO");
    EXPECT_STREQ (ids::masterFxPageName (1), "REV");
    EXPECT_STREQ (ids::masterFxPageName (2), "EQ");
    EXPECT_STREQ (ids::masterFxPageName (3), "DYN");
    EXPECT_STREQ (ids::masterFxPageName (-1), "");
    EXPECT_STREQ (ids::masterFxPageName (4), "");
}

// Shapes have one id order for names, while the second shape selector lists them in another order
// and needs lfoShape2Id to translate.
TEST (ParamIds, LfoShapes)
{
    const char* kNames[] = { "TRI", "SAW", "SQR", "LIN", "EXP", "RND" };
    for (int s = 0; s < 6; ++s)
        EXPECT_STREQ (ids::lfoShapeName (s), kNames[s]);
    EXPECT_STREQ (ids::lfoShapeName (6), "?");
    EXPECT_STREQ (ids::lfoShapeName (-1), "?");

    // Indexed by selector position: 0 gives shape 2 (SQR), 1 gives 0 (TRI), 2 gives 1 (SAW), and 3
    // to 5 map to themselves.
    const int kShape2[] = { 2, 0, 1, 3, 4, 5 };
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ (ids::lfoShape2Id (c), kShape2[c]);
    // A position outside the list falls back to shape 2, the same result as position 0.
    EXPECT_EQ (ids::lfoShape2Id (-1), 2);
    EXPECT_EQ (ids::lfoShape2Id (6), 2);
}

// Lock target, its key, its LFO destination and the destination's name.
struct LockRow { int target; const char* key; int destination; const char* name; };
// Rows run in lock-target order. Targets 0 to 7 map to destinations 24 to 31, 8 to 18 to target
// minus 7, 19 to 0, 20 to 31 to target minus 8, and 32 and 33 to themselves. Both numbering tests
// read this table, so one row checks both directions.
const LockRow kLockRows[] = {
    { 0, "p1", 24, "SYN A" }, { 1, "p2", 25, "SYN B" }, { 2, "p3", 26, "SYN C" }, { 3, "p4", 27, "SYN D" },
    { 4, "p5", 28, "SYN E" }, { 5, "p6", 29, "SYN F" }, { 6, "p7", 30, "SYN G" }, { 7, "p8", 31, "SYN H" },
    { 8, "drive", 1, "DIST" }, { 9, "cutoff", 2, "FLTF" }, { 10, "res", 3, "FLTQ" }, { 11, "level", 4, "LEVEL" },
    { 12, "pan", 5, "PAN" }, { 13, "ftype", 6, "FTYP" }, { 14, "amd", 7, "TREM" }, { 15, "amf", 8, "TFRQ" },
    { 16, "eqf", 9, "EQF" }, { 17, "eqg", 10, "EQG" }, { 18, "srr", 11, "SRR" }, { 19, "vol", 0, "VOL" },
    { 20, "del", 12, "DEL" }, { 21, "rev", 13, "REV" }, { 22, "lfos", 14, "LFOS" }, { 23, "lfod", 15, "LFOD" },
    { 24, "lfom", 16, "LFOM" }, { 25, "fltw", 17, "FLTW" }, { 26, "bit", 18, "BIT" }, { 27, "trns", 19, "TRNS" },
    { 28, "enva", 20, "EATK" }, { 29, "envh", 21, "EHLD" }, { 30, "envd", 22, "EDEC" }, { 31, "envp", 23, "EDEP" },
    { 32, "rtrg", 32, "RTRG" }, { 33, "rtim", 33, "RTIM" },
};

TEST (ParamIds, LockTargetNumbering)
{
    for (const auto& row : kLockRows)
    {
        // Adds the target number to a failure message, since the assertions below run for 34 rows.
        SCOPED_TRACE (row.target);
        EXPECT_EQ (ids::lockTargetKey (row.target), row.key);
        EXPECT_EQ (ids::lockable (2, row.target), juce::String ("s3_") + row.key);
        EXPECT_EQ (ids::destinationOfLockTarget (row.target), row.destination);
    }
    EXPECT_EQ (ids::lockable (0, 13), "s1_ftype");
    EXPECT_EQ (ids::lockable (3, 5), "s4_p6");
    EXPECT_EQ (ids::lockable (0, 33), "s1_rtim");
    // Outside the table the key is built as "p" plus target plus one, with no clamping: 34 gives
    // p35 and -1 gives p0.
    EXPECT_EQ (ids::lockable (0, 34), "s1_p35");
    EXPECT_EQ (ids::lockable (0, -1), "s1_p0");
    // This direction reports an unknown target as -1, whereas lockTargetOfDestination clamps its
    // argument.
    EXPECT_EQ (ids::destinationOfLockTarget (34), -1);
    EXPECT_EQ (ids::destinationOfLockTarget (-1), -1);
    // Machine-parameter targets share their ids with machineParam.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (ids::lockable (15, k), ids::machineParam (15, k));
}

TEST (ParamIds, LfoDestinationNumbering)
{
    // A set drops duplicates, so its size falls below kLockTargets if two destinations lead to the
    // same target.
    std::set<int> targets;
    for (const auto& row : kLockRows)
    {
        SCOPED_TRACE (row.destination);
        EXPECT_EQ (ids::lockTargetOfDestination (row.destination), row.target);
        EXPECT_STREQ (ids::lfoDestinationName (row.destination), row.name);
        targets.insert (ids::lockTargetOfDestination (row.destination));
    }
    EXPECT_EQ ((int) targets.size(), ids::kLockTargets); // one destination per target

    // Written in destination order, independently of kLockRows, so position d is the name shown
    // for destination d.
    const char* kOffered[] = { "VOL", "DIST", "FLTF", "FLTQ", "LEVEL", "PAN", "FTYP", "TREM", "TFRQ", "EQF", "EQG",
                               "SRR", "DEL", "REV", "LFOS", "LFOD", "LFOM", "FLTW", "BIT", "TRNS", "EATK", "EHLD",
                               "EDEC", "EDEP", "SYN A", "SYN B", "SYN C", "SYN D", "SYN E", "SYN F", "SYN G",
                               "SYN H", "RTRG", "RTIM" };
    for (int d = 0; d < ids::kLockTargets; ++d)
        EXPECT_STREQ (ids::lfoDestinationName (d), kOffered[d]);

    // Out-of-range destinations clamp to 0..33.
    EXPECT_STREQ (ids::lfoDestinationName (-5), "VOL");
    EXPECT_STREQ (ids::lfoDestinationName (40), "RTIM");
    // -5 clamps to destination 0, VOL, whose lock target is 19.
    EXPECT_EQ (ids::lockTargetOfDestination (-5), 19);
    EXPECT_EQ (ids::lockTargetOfDestination (40), 33);
}
