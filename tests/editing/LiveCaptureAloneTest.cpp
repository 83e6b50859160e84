// Live capture alone on a bank, the live requests and the MIDI input: recorded
// steps land in the pattern they were played from, pad presses toggle steps.
#include "editing/LiveCapture.h"
#include "engine/MachineChoice.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamTreeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace tarvo;

namespace
{
constexpr int kBlock = 512;
// 120 beats a minute make 24000 samples a beat at 48 kHz, and a step is a quarter of that.
constexpr int kSamplesPerStep = 6000; // 120 BPM at 48 kHz

// The members are wired by reference, so their order matters: host, kit and sequencer come before
// machines and bank, and capture comes last because it takes four of the others.
struct CaptureRig
{
    ParamTreeHost host;
    Kit kit;
    seq::Sequencer sequencer;
    MachineChoice machines { host.tree, host.requested, kit, sequencer };
    PatternBank bank { sequencer };
    LiveRequests live;
    MidiInput midi { kit };
    PanelState panel;
    LiveCapture capture { bank, live, midi, panel };
    int rendered = 0;

    // The first push is taken up by rendering one block, so a test starts with an empty install
    // slot and a pending install must come from its own actions.
    CaptureRig()
    {
        sequencer.prepare (48000.0, kBlock);
        bank.push();
        block();
    }

    void block()
    {
        // The tempo passed here has to match kSamplesPerStep, otherwise playPatternTo would stop
        // at the wrong step.
        sequencer.process (seq::PlayHeadState {}, kBlock, true, 120.0, 50.0);
        rendered += kBlock;
    }

    // Plays bank pattern p from its start until just past step `step`.
    void playPatternTo (int p, int step)
    {
        sequencer.runRequest.store (true);
        bank.select (p);
        rendered = 0;
        // The extra half block puts the end safely after the step's start. For step 3 the limit is
        // 18256 samples, reached after 36 blocks at 18432, which is 432 samples into the step and
        // far from step 4 at 24000.
        while (rendered < step * kSamplesPerStep + kBlock / 2)
            block();
    }

    // Clears the install slot, so a later push shows.
    void settle() { block(); }
};

// Returns the first machine with a parameter called "pitch" and writes that parameter's position
// to index, which doubles as its lock target. If there is none it returns -1 and leaves index
// alone.
int pitchedMachine (int* index)
{
    for (int m = 0; m < MachineRegistry::count(); ++m)
    {
        const auto& layout = MachineRegistry::get (m).layout;
        for (int p = 0; p < layout.count; ++p)
            if (layout.specs[p].id != nullptr && std::strcmp (layout.specs[p].id, "pitch") == 0)
            {
                *index = p;
                return m;
            }
    }
    return -1;
}
} // namespace

TEST (LiveCapture, RecordedStepIsSwitchedOnWithItsPitchLockInThePatternItWasPlayedFrom)
{
    for (const bool editingAnother : { false, true })
    {
        SCOPED_TRACE (editingAnother ? "editing another pattern" : "editing the playing pattern");
        const auto rig = std::make_unique<CaptureRig>();
        int pitch = -1;
        const int machine = pitchedMachine (&pitch);
        ASSERT_GE (machine, 0);
        // The machine goes on the track that is recorded below, so that the caught key has a pitch
        // parameter to lock.
        rig->machines.setWithoutDefaults (2, machine);

        rig->playPatternTo (5, 3);
        rig->live.catchStep (rig->sequencer, 2);
        // A pitch offset of 0 is expected to come out as the parameter's default value.
        rig->live.catchKeyboardPitch (rig->machines, 2, 0.0f);
        rig->live.catchStep (rig->sequencer, 9); // a step without a lock
        // Changing the edited pattern between catching and applying shows that the target comes
        // from the caught step and not from the current index.
        if (editingAnother)
            rig->bank.setCurrentIndex (9);
        // Empties the install slot, so the hand-over checked below can only come from
        // applyRecordedSteps.
        rig->settle();

        rig->capture.applyRecordedSteps();
        const auto& recorded = rig->bank.pattern (5).tracks[2].steps[3];
        EXPECT_EQ (recorded.trig, 1);
        ASSERT_NE (recorded.lockFor (pitch), nullptr);
        EXPECT_FLOAT_EQ (*recorded.lockFor (pitch), MachineRegistry::get (machine).layout.specs[pitch].defaultValue);
        EXPECT_EQ (rig->bank.pattern (5).tracks[9].steps[3].trig, 1);
        EXPECT_EQ (rig->bank.pattern (5).tracks[9].steps[3].lockCount, 0);
        EXPECT_EQ (rig->bank.pattern (9).tracks[2].steps[3].trig, 0);
        EXPECT_TRUE (rig->sequencer.installPending()) << "a recorded edit ends with a hand-over";

        rig->settle();
        // Cleared by hand so that a step applied a second time would show as a trig.
        rig->bank.pattern (5).tracks[2].steps[3].trig = 0;
        rig->capture.applyRecordedSteps();
        EXPECT_EQ (rig->bank.pattern (5).tracks[2].steps[3].trig, 0) << "a caught step is applied once";
        EXPECT_FALSE (rig->sequencer.installPending());
    }
}

TEST (LiveCapture, PadPressesToggleStepsOfTheSelectedTrackOnTheShownPage)
{
    struct Case
    {
        int stepPage;
        int firstStep;
    };
    // The first step is the page times 16, with the page held within 0 to 3: page 7 lands on step
    // 48 like page 3, and -2 on step 0.
    for (const auto& c : { Case { 0, 0 }, Case { 1, 16 }, Case { 3, 48 }, Case { 7, 48 }, Case { -2, 0 } })
    {
        SCOPED_TRACE (c.stepPage);
        const auto rig = std::make_unique<CaptureRig>();
        rig->live.selectedTrack.store (4);
        rig->panel.stepPage.store (c.stepPage);
        // Pad velocities are stored in thousandths, so 500 becomes 0.5 and 1000 becomes 1.0.
        rig->midi.padVelocities[0].store (500);
        rig->midi.padVelocities[5].store (1000);
        rig->midi.padsPressed.store ((1u << 0) | (1u << 5));

        rig->capture.applyPads();
        const auto& steps = rig->bank.current().tracks[4].steps;
        EXPECT_EQ (steps[c.firstStep].trig, 1);
        EXPECT_FLOAT_EQ (steps[c.firstStep].velocity, 0.5f);
        EXPECT_EQ (steps[c.firstStep + 5].trig, 1);
        EXPECT_FLOAT_EQ (steps[c.firstStep + 5].velocity, 1.0f);
        EXPECT_EQ (rig->midi.padsPressed.load(), 0u);
        EXPECT_TRUE (rig->sequencer.installPending());

        rig->settle();
        // Only pad 5 is pressed again; step 0 of the page has to stay on.
        rig->midi.padsPressed.store (1u << 5);
        rig->capture.applyPads();
        EXPECT_EQ (steps[c.firstStep + 5].trig, 0) << "a second press switches the step off";
        EXPECT_EQ (steps[c.firstStep].trig, 1);
    }
}

TEST (LiveCapture, PadsChoosePatternsInTheShownBankAndOtherwiseChangeNothing)
{
    const auto rig = std::make_unique<CaptureRig>();
    rig->bank.bankShown.store (2);
    rig->midi.padPatternSelect.store (3);
    rig->capture.applyPads();
    // Banks hold 16 patterns: 2 * 16 + 3 = 35.
    EXPECT_EQ (rig->bank.currentIndex(), 35);
    EXPECT_EQ (rig->midi.padPatternSelect.load(), -1);

    // Clears a hand-over left by the choice above, so the check speaks for the second applyPads
    // alone.
    rig->settle();
    rig->capture.applyPads();
    EXPECT_FALSE (rig->sequencer.installPending()) << "no press, no hand-over";

    // 16 is one past the last track, and the press is expected on track 15 with the other tracks
    // untouched.
    rig->live.selectedTrack.store (16);
    rig->midi.padsPressed.store (1u);
    rig->capture.applyPads();
    EXPECT_EQ (rig->midi.padsPressed.load(), 0u);
    EXPECT_EQ (rig->bank.current().tracks[15].steps[0].trig, 1) << "a selected track out of range is clamped";
    for (int t = 0; t < 15; ++t)
        EXPECT_EQ (rig->bank.current().tracks[(size_t) t].steps[0].trig, 0);
}
