// Knob controllers with no editor open take the knob pages' road: the page's
// parameter (master effects, the retrig knob), every following track in
// all-tracks mode, a lock on the playing step while recording, and pickup
// against the value the knob really stands at.
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kCutoffKnob = 4; // TFX page "FLTF", lock 9

class KnobControllerRoad : public ::testing::Test
{
protected:
    ProcessorRig rig;
    TarvoAudioProcessor& p = rig.p;

    KnobControllerRoad()
    {
        EXPECT_EQ (p.getMidiLearn().currentExecutor(), nullptr);
        p.getMidiLearn().pickupRecords().setSwitch (false);
    }

    float value (const juce::String& id) { return rig.param (id).getValue(); }
    void setValue (const juce::String& id, float v) { rig.param (id).setValueNotifyingHost (v); }
    void controller (int knob, int v)
    {
        p.getMidiInput().pendingKnobCc[(size_t) knob].store (v);
        p.getMidiLearn().applyPendingKnobs();
    }
};
} // namespace

TEST_F (KnobControllerRoad, MasterEffectPageMovesTheEffectNotTheMachine)
{
    setValue ("s1_p1", 0.3f);
    p.getPanel().masterFxPage.store (0);
    controller (0, 127);
    EXPECT_EQ (value ("mfx_del_time"), 1.0f);
    EXPECT_NEAR (value ("s1_p1"), 0.3f, 1e-6f);
}

TEST_F (KnobControllerRoad, EighthKnobOfASevenParameterMachineIsTheRetrig)
{
    p.getMachines().select (0, MachineRegistry::indexOfId ("an_kick"));
    ASSERT_EQ (p.getKnobs().label (7), juce::String ("RTRG"));
    setValue ("s1_rtrg", 0.0f);
    controller (7, 127);
    EXPECT_EQ (value ("s1_rtrg"), 1.0f);
}

TEST_F (KnobControllerRoad, AllTracksModeMovesEveryFollowingTrack)
{
    p.getPanel().trackPage.store (1);
    p.getPanel().allTracks.store (true);
    controller (kCutoffKnob, 0);
    for (int t = 0; t < seq::kTracks; ++t)
        EXPECT_EQ (value (ParamIds::cutoff (t)), 0.0f) << t;
    EXPECT_EQ (p.getPanel().allTracksStart, nullptr) << "no start copy is left behind";
}

TEST_F (KnobControllerRoad, RecordingWritesALockOnThePlayingStep)
{
    p.getPanel().trackPage.store (1);
    auto& t = p.getPatterns().current().tracks[0];
    t.steps[2].trig = 1;
    p.getLive().recordOn.store (true);
    p.getSequencer().playing.store (true);
    p.getLive().playingStep[0].store (2 * 256 + 2);
    controller (kCutoffKnob, 127);
    ASSERT_NE (t.steps[2].lockFor (9), nullptr);
    EXPECT_EQ (*t.steps[2].lockFor (9), 1.0f);
    EXPECT_EQ (value ("s1_cutoff"), 1.0f);
}

TEST_F (KnobControllerRoad, PickupComparesWithTheKnobsOwnParameter)
{
    p.getMidiLearn().pickupRecords().setSwitch (true);
    p.getMidiInput().knobCc[0].store (20);
    p.getPanel().masterFxPage.store (0);
    setValue ("mfx_del_time", 0.5f);
    const float before = value ("mfx_del_time");
    setValue ("s1_p1", 0.0f);
    // Two steps above the echo time: within reach of it, far from the machine's first parameter.
    const int cc = juce::roundToInt (before * 127.0f) + 2;
    controller (0, cc);
    EXPECT_NE (value ("mfx_del_time"), before);
    EXPECT_NEAR (value ("mfx_del_time"), (float) cc / 127.0f, 0.01f);
    EXPECT_EQ (value ("s1_p1"), 0.0f);
    controller (0, 127);
    EXPECT_EQ (value ("mfx_del_time"), 1.0f) << "caught: the controller moves it freely";
}
