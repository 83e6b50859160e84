// A track's bound pointers read the live values of its parameters and the ranges of its lock targets.
#include "ParamTreeHost.h"
#include "machines/TrackParamBinding.h"
#include <gtest/gtest.h>

namespace ids = tarvo::ParamIds;
using tarvo::TrackParamBinding;

namespace
{
// Pairs a parameter key with the binding field it should fill, as a pointer to member, so that one
// loop can check them by name. Both the in-range and the out-of-range test walk this table; a
// field added to TrackParamBinding without a row here is skipped by those loops.
const struct { const char* key; TrackParamBinding::Value TrackParamBinding::*field; } kFields[] = {
    { "drive", &TrackParamBinding::drive }, { "ftype", &TrackParamBinding::ftype }, { "cutoff", &TrackParamBinding::cutoff },
    { "res", &TrackParamBinding::res }, { "level", &TrackParamBinding::level }, { "pan", &TrackParamBinding::pan },
    { "choke", &TrackParamBinding::choke }, { "mute", &TrackParamBinding::mute }, { "amd", &TrackParamBinding::amd },
    { "amf", &TrackParamBinding::amf }, { "eqf", &TrackParamBinding::eqf }, { "eqg", &TrackParamBinding::eqg },
    { "srr", &TrackParamBinding::srr }, { "bit", &TrackParamBinding::bit }, { "trns", &TrackParamBinding::trns },
    { "vol", &TrackParamBinding::vol }, { "del", &TrackParamBinding::del }, { "rev", &TrackParamBinding::rev },
    { "lfos", &TrackParamBinding::lfos }, { "lfod", &TrackParamBinding::lfod }, { "lfom", &TrackParamBinding::lfom },
    { "lfop", &TrackParamBinding::lfop }, { "lfot", &TrackParamBinding::lfot }, { "lfo1", &TrackParamBinding::lfo1 },
    { "lfo2", &TrackParamBinding::lfo2 }, { "lfou", &TrackParamBinding::lfou }, { "out", &TrackParamBinding::out },
    { "fltw", &TrackParamBinding::fltw }, { "fltp", &TrackParamBinding::fltp }, { "scale", &TrackParamBinding::scale },
    { "skey", &TrackParamBinding::skey }, { "enva", &TrackParamBinding::enva }, { "envh", &TrackParamBinding::envh },
    { "envd", &TrackParamBinding::envd }, { "envp", &TrackParamBinding::envp }, { "envt", &TrackParamBinding::envt },
    { "rtrg", &TrackParamBinding::rtrg }, { "rtim", &TrackParamBinding::rtim },
};
} // namespace

class TrackBinding : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so values set in one test do not reach the
    // next. The bindings point into this host's tree and must not outlive it.
    ParamTreeHost host;
};

TEST_F (TrackBinding, PointsAtTheTracksOwnParameters)
{
    // The first, a middle and the last valid track: indices run from 0 to 15.
    for (const int t : { 0, 7, 15 })
    {
        SCOPED_TRACE (t);
        const auto b = tarvo::bindSlot (host.tree, t);
        for (int k = 0; k < ids::kMachineParams; ++k)
        {
            // getRawParameterValue returns null for an unknown ID, so the equality alone would
            // also hold for two nulls; the second check rules that out.
            EXPECT_EQ (b.machineParams[k], host.tree.getRawParameterValue (ids::machineParam (t, k)));
            EXPECT_NE (b.machineParams[k], nullptr);
        }
        for (const auto& f : kFields)
        {
            EXPECT_EQ (b.*f.field, host.tree.getRawParameterValue (ids::trackId (t, f.key))) << f.key;
            EXPECT_NE (b.*f.field, nullptr) << f.key;
        }
        // Addresses are compared, not contents: a lock range has to be the parameter's own range,
        // not a copy with equal ends.
        for (int target = 0; target < ids::kLockTargets; ++target)
            EXPECT_EQ (b.lockRanges[target], &host.param (ids::lockable (t, target)).getNormalisableRange()) << target;
        // bindSlot leaves these null even for a valid track, so code holding a fresh binding
        // cannot dereference them unchecked.
        EXPECT_EQ (b.lfoOn, nullptr);
        EXPECT_EQ (b.fxOn, nullptr);
        EXPECT_EQ (b.soloMask, nullptr);
    }
}

TEST_F (TrackBinding, ReadsLiveValuesInTheParametersUnits)
{
    // The binding is taken before the values are set, so the checks below pass only if it points
    // at live storage. Track indices count from 0 and IDs from 1: track 2 owns the "s3_"
    // parameters.
    const auto b = tarvo::bindSlot (host.tree, 2);
    EXPECT_EQ (b.cutoff->load(), 20000.0f);
    host.set ("s3_cutoff", 1000.0f);
    host.set ("s3_level", -12.0f);
    host.set ("s3_ftype", 2.0f);
    host.set ("s3_mute", 1.0f);
    host.set ("s3_p5", 0.75f);
    EXPECT_NEAR (b.cutoff->load(), 1000.0f, 0.01f);
    EXPECT_NEAR (b.level->load(), -12.0f, 0.01f);
    EXPECT_EQ (b.ftype->load(), 2.0f);
    EXPECT_EQ (b.mute->load(), 1.0f);
    // The machine parameter IDs count from 1 as well: p5 is index 4.
    EXPECT_EQ (b.machineParams[4]->load(), 0.75f);
    // Other tracks are untouched.
    EXPECT_EQ (tarvo::bindSlot (host.tree, 3).cutoff->load(), 20000.0f);
}

TEST_F (TrackBinding, LockRangesConvertLockValues)
{
    const auto b = tarvo::bindSlot (host.tree, 0);
    for (int k = 0; k < ids::kMachineParams; ++k)
    {
        EXPECT_EQ (b.lockRanges[k]->start, 0.0f);
        EXPECT_EQ (b.lockRanges[k]->end, 1.0f);
    }
    // Literal target numbers are held against literal IDs here. The loop over ids::lockable in the
    // first test would follow a reordering of the lock targets; these checks would fail on it.
    EXPECT_EQ (b.lockRanges[32], &host.param ("s1_rtrg").getNormalisableRange());
    EXPECT_EQ (b.lockRanges[13]->convertFrom0to1 (1.0f), 2.0f); // the filter type's choice range
    EXPECT_EQ (b.lockRanges[13]->interval, 1.0f);
    EXPECT_NEAR (b.lockRanges[9]->convertFrom0to1 (0.0f), 20.0f, 1e-3f);
    EXPECT_NEAR (b.lockRanges[9]->convertFrom0to1 (1.0f), 20000.0f, 1e-2f);
    EXPECT_EQ (tarvo::bindSlot (host.tree, 15).lockRanges[32], &host.param ("s16_rtrg").getNormalisableRange());
}

TEST_F (TrackBinding, TracksOutOfRangeGiveNoPointers)
{
    for (const int t : { -1, 16, 100 })
    {
        SCOPED_TRACE (t);
        const auto b = tarvo::bindSlot (host.tree, t);
        for (auto* p : b.machineParams)
            EXPECT_EQ (p, nullptr);
        for (const auto& f : kFields)
            EXPECT_EQ (b.*f.field, nullptr) << f.key;
        for (auto* r : b.lockRanges)
            EXPECT_EQ (r, nullptr);
    }
}
