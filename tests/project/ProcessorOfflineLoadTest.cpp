// A host that renders offline right after loading a state: the first block
// already plays the machines the state asks for, built on the running worker.
#include "project/ProcessorHarness.h"
#include "machines/MachineRegistry.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kTracksLoaded = 4;

// A state whose first tracks play the FM kick on step 1.
juce::MemoryBlock fmKickState()
{
    ProcessorRig maker;
    const int fmKick = MachineRegistry::indexOfId ("fm_kick");
    for (int t = 0; t < kTracksLoaded; ++t)
    {
        maker.p.getMachines().select (t, fmKick);
        maker.p.getPatterns().pattern (0).tracks[t].steps[0].trig = 1;
    }
    maker.p.getPatterns().push();
    maker.tick();
    juce::MemoryBlock state;
    maker.p.getStateInformation (state);
    return state;
}
} // namespace

TEST (ProcessorOfflineLoad, ARenderStartedRightAfterALoadPlaysTheLoadedMachinesFromItsFirstHit)
{
    const auto state = fmKickState();
    const int fmKick = MachineRegistry::indexOfId ("fm_kick");
    for (int run = 0; run < 5; ++run)
    {
        SCOPED_TRACE (run);
        ProcessorRig rig (true); // the worker runs, as in a host
        ASSERT_NE (rig.p.getKit().voice (0).getMachineId(), fmKick);
        rig.p.setNonRealtime (true);
        rig.p.setStateInformation (state.getData(), (int) state.getSize());
        rig.set (ParamIds::seqOn, 1.0f);
        rig.p.getSequencer().runRequest.store (true);
        rig.block();
        EXPECT_EQ (rig.p.getKit().voice (0).getTriggerCount(), 1) << "the first hit is in the first block";
        for (int t = 0; t < kTracksLoaded; ++t)
            EXPECT_EQ (rig.p.getKit().voice (t).getMachineId(), fmKick) << "track " << t + 1 << " played the loaded machine";
    }
}
