// The one road of knob changes on a real processor: what a knob shows, where a
// value goes (parameter, step locks, pattern lock, scale window) and its messages.
#include "editing/KnobWriter.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Knob indices count from 0, so 4 is the fifth knob of the page; the ROUT comment further down
// numbers its knobs from 1.
constexpr int kCutoffKnob = 4; // TFX page: "FLTF", lock 9
constexpr int kCutoffLock = 9;

// GoogleTest builds a new fixture for each TEST_F, so panel state, locks and parameters set on one
// test's rig are not carried to the next.
class KnobWriterTest : public ::testing::Test
{
protected:
    // Declared first because p and w are references taken from it, and members are initialised in
    // declaration order.
    ProcessorRig rig;
    TarvoAudioProcessor& p = rig.p;
    KnobWriter& w = p.getKnobWriter();

    // kCutoffKnob means the cutoff while this page is shown. Tests that need another page store
    // their own number.
    KnobWriterTest() { p.getPanel().trackPage.store (1); }

    // getValue gives the normalised 0 to 1 value, the same scale the knob writes use.
    float value (const juce::String& id) { return rig.param (id).getValue(); }
    void setValue (const juce::String& id, float v) { rig.param (id).setValueNotifyingHost (v); }
    seq::Track& track (int t) { return p.getPatterns().current().tracks[t]; }
    void fillLocks (seq::Step& s)
    {
        // The targets run from 0 to kStepLocks - 1, which is 0 to 7 with eight locks. kCutoffLock
        // is 9, so it needs a slot of its own, which a filled step cannot give.
        for (int target = 0; target < seq::kStepLocks; ++target)
            s.setLock (target, 0.5f);
    }
};
} // namespace

TEST_F (KnobWriterTest, CommandHeldWritesAPatternLockAndLeavesTheParameter)
{
    // 0.8 differs from the 0.3 written below, which tells the parameter and the lock apart.
    setValue ("s1_cutoff", 0.8f);
    KnobWriter::Context c;
    c.commandHeld = true;
    const auto a = w.write (kCutoffKnob, 0.3f, false, c);
    EXPECT_TRUE (a.message.isEmpty());
    EXPECT_NEAR (p.getKnobs().patternLock (0, kCutoffLock), 0.3f, 1e-6f);
    EXPECT_NEAR (value ("s1_cutoff"), 0.8f, 1e-6f);
    EXPECT_NEAR (w.value (kCutoffKnob, c), 0.3f, 1e-6f) << "the knob shows the pattern lock";
    // An empty context has no command held, so the same knob reads the untouched parameter again.
    EXPECT_NEAR (w.value (kCutoffKnob, {}), 0.8f, 1e-6f);

    // The level knob likewise: lock 11 in pattern-lock mode, else the parameter.
    w.writeLevel (0.25f, c);
    EXPECT_NEAR (p.getKnobs().patternLock (0, KnobWriter::kLevelLock), 0.25f, 1e-6f);
    EXPECT_NEAR (w.levelValue (c), 0.25f, 1e-6f);
    EXPECT_NEAR (w.levelValue ({}), value ("s1_level"), 1e-6f);
}

TEST_F (KnobWriterTest, KnobsThatCannotBeLockedSayWhyAndStillMoveTheirParameter)
{
    struct Case
    {
        int masterPage;
        bool lfoEdit;
        int knob;
        const char* id;
        bool command;
        int heldPad;
        bool record;
        const char* message;
    };
    // Command held asks for a pattern lock; a held pad or recording asks for a step lock. With
    // none of the three there is nothing to refuse and the message stays empty. In the LFO rows
    // masterPage is -1, which leaves lfoEdit to decide what the knob means.
    const Case kCases[] = {
        { 0, false, 0, "mfx_del_time", true, -1, false, "MASTER FX: NO PATTERN LOCK" },
        { 0, false, 0, "mfx_del_time", false, 2, false, "MASTER FX: NO STEP LOCK" },
        { 0, false, 0, "mfx_del_time", false, -1, true, "MASTER FX: NO STEP LOCK" },
        { 0, false, 0, "mfx_del_time", false, -1, false, "" },
        { -1, true, 1, "s1_lfop", false, 3, false, "LFO CHOICE: NO STEP LOCK" },
        { -1, true, 1, "s1_lfop", true, -1, false, "LFO CHOICE: NO PATTERN LOCK" },
    };
    float v = 0.1f;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.message);
        // One processor serves the whole table, so each row stores its page, LFO and record state
        // anew instead of inheriting them from the row before.
        p.getPanel().masterFxPage.store (c.masterPage);
        p.getPanel().lfoEdit.store (c.lfoEdit);
        p.getLive().recordOn.store (c.record);
        KnobWriter::Context ctx;
        ctx.commandHeld = c.command;
        ctx.heldPad = c.heldPad;
        // Raised before each write, giving 0.2, 0.3 and so on up to 0.7. Rows share a parameter,
        // and a fresh value shows that this very row moved it.
        v += 0.1f;
        const auto a = w.write (c.knob, v, c.heldPad >= 0, ctx);
        EXPECT_EQ (a.message, juce::String (c.message));
        EXPECT_EQ (a.ticks, a.message.isEmpty() ? 0 : 40);
        EXPECT_FALSE (a.lockWritten);
        // A parameter with steps cannot hold v exactly. Sending v through the parameter's own
        // range and back gives the value it settles on.
        EXPECT_NEAR (value (c.id), rig.param (c.id).convertTo0to1 (rig.param (c.id).convertFrom0to1 (v)), 1e-6f);
    }
    // -1 lies outside the 0 to 1 range of locks and marks a target without one.
    EXPECT_EQ (p.getKnobs().patternLock (0, 22), -1.0f);
}

TEST_F (KnobWriterTest, ThreeSelectedPadsWriteTheTwoWithRoomAndSayEightLocksMax)
{
    setValue ("s1_cutoff", 0.8f);
    fillLocks (track (0).steps[3]);
    KnobWriter::Context c;
    c.heldPad = 1;
    // Bit n selects step n: steps 1, 3 and 5, with the held pad 1 among them.
    c.selectedPads = (1u << 1) | (1u << 3) | (1u << 5);
    const auto a = w.write (kCutoffKnob, 0.6f, true, c);
    EXPECT_EQ (a.message, juce::String ("8 LOCKS MAX"));
    EXPECT_EQ (a.ticks, 40);
    // Partial success counts as written, since steps 1 and 5 took the lock and only step 3 refused
    // it.
    EXPECT_TRUE (a.lockWritten);
    for (int step : { 1, 5 })
    {
        ASSERT_NE (track (0).steps[step].lockFor (kCutoffLock), nullptr) << step;
        EXPECT_NEAR (*track (0).steps[step].lockFor (kCutoffLock), 0.6f, 1e-6f);
        EXPECT_EQ (track (0).steps[step].trig, 1) << "a locked step is switched on";
    }
    EXPECT_EQ (track (0).steps[3].lockFor (kCutoffLock), nullptr);
    EXPECT_EQ (track (0).steps[3].lockCount, 8);
    EXPECT_NEAR (value ("s1_cutoff"), 0.8f, 1e-6f);

    // The held step shows its lock; a step without one shows the parameter.
    EXPECT_NEAR (w.value (kCutoffKnob, c), 0.6f, 1e-6f);
    c.heldPad = 3;
    EXPECT_NEAR (w.value (kCutoffKnob, c), 0.8f, 1e-6f);

    // One held pad, full: refused with the message, and still counted as written.
    c.selectedPads = 0;
    const auto full = w.write (kCutoffKnob, 0.2f, true, c);
    EXPECT_EQ (full.message, juce::String ("8 LOCKS MAX"));
    EXPECT_TRUE (full.lockWritten);
}

TEST_F (KnobWriterTest, ScaleWindowLengthKeepsTheTracksSpeedAndSpeedKnobSetsIt)
{
    p.getPatternEditing().setSpeed (0, 4); // 3/4X, beyond what the speed knob offers
    KnobWriter::Context c;
    c.scaleWindow = true;
    // Lengths 1 to 64 are spread over 0 to 1, so length n sits at (n - 1) / 63, and 31 / 63 gives
    // 32 steps.
    const auto a = w.write (0, 31.0f / 63.0f, false, c);
    EXPECT_EQ (a.message, juce::String ("TRACK 1: 32 STEPS, SPEED 3/4X"));
    EXPECT_EQ (a.ticks, 30);
    EXPECT_EQ (track (0).length, 32);
    EXPECT_EQ (track (0).speed, 4);
    EXPECT_NEAR (w.value (0, c), 31.0f / 63.0f, 1e-6f);
    // Speed index 4 lies past the knob's last position, 3, and is shown at the top end.
    EXPECT_NEAR (w.value (1, c), 1.0f, 1e-6f);
    EXPECT_EQ (w.value (2, c), -1.0f);

    // The knob covers speed indices 0 to 3: 0.5 * 3 = 1.5 becomes 2, which is 1X, and 1.0 gives 3,
    // which is 2X.
    EXPECT_EQ (w.write (1, 0.5f, false, c).message, juce::String ("TRACK 1: 32 STEPS, SPEED 1X")) << "1.5 rounds to even";
    EXPECT_EQ (w.write (1, 1.0f, false, c).message, juce::String ("TRACK 1: 32 STEPS, SPEED 2X"));
    EXPECT_TRUE (w.write (2, 1.0f, false, c).message.isEmpty());
}

TEST_F (KnobWriterTest, SwitchedOffSectionsWarnButTheWriteGoesOn)
{
    p.getPanel().trackPage.store (3); // ROUT: knob 4 "DEL" lock 20, knob 6 "LFOS" lock 22
    p.getLive().fxOn.store (false);
    p.getLive().lfoOn.store (false);
    const auto del = w.write (3, 0.7f, false, {});
    EXPECT_EQ (del.message, juce::String ("MASTER FX OFF -- PRESS GLOBAL"));
    EXPECT_EQ (del.ticks, 45);
    EXPECT_NEAR (value ("s1_del"), 0.7f, 1e-6f);
    // The message only warns: the speed of LFO 0 still moves, and is compared after snapping to
    // the values the parameter can hold.
    const auto lfo = w.write (5, 0.4f, false, {});
    EXPECT_EQ (lfo.message, juce::String ("LFO OFF -- PRESS LFO"));
    EXPECT_NEAR (value (ParamIds::lfoSpeed (0)), rig.param (ParamIds::lfoSpeed (0)).convertTo0to1 (rig.param (ParamIds::lfoSpeed (0)).convertFrom0to1 (0.4f)), 1e-6f);
}

TEST_F (KnobWriterTest, RecordingWritesALockOnThePlayingStep)
{
    p.getLive().recordOn.store (true);
    p.getSequencer().playing.store (true);
    // This follows the (pattern + 2) * 256 + step packing: pattern 0, step 2, the step that gets
    // its trig below.
    p.getLive().playingStep[0].store (2 * 256 + 2);
    const auto off = w.write (kCutoffKnob, 0.4f, false, {});
    EXPECT_EQ (off.message, juce::String ("NO TRIG ON THIS STEP"));
    // Without a trig there is no step to lock, so the value goes to the parameter instead.
    EXPECT_NEAR (value ("s1_cutoff"), 0.4f, 1e-6f);

    track (0).steps[2].trig = 1;
    const auto on = w.write (kCutoffKnob, 0.9f, false, {});
    EXPECT_TRUE (on.message.isEmpty());
    EXPECT_TRUE (on.lockWritten);
    ASSERT_NE (track (0).steps[2].lockFor (kCutoffLock), nullptr);
    EXPECT_NEAR (*track (0).steps[2].lockFor (kCutoffLock), 0.9f, 1e-6f);
}

TEST_F (KnobWriterTest, AllTracksMessageNamesTheCountTheMachineRuleOrAGlobalKnob)
{
    const int kick = MachineRegistry::indexOfId ("an_kick"), clap = MachineRegistry::indexOfId ("an_clap");
    // Tracks 0 to 8 get the kick and 9 to 15 the clap, hence 9/16 for a knob that belongs to the
    // machine and 16/16 for the cutoff.
    for (int t = 0; t < seq::kTracks; ++t)
        p.getMachines().select (t, t < 9 ? kick : clap);
    p.getPanel().trackPage.store (0);
    const auto label = p.getKnobs().label (0);
    EXPECT_EQ (w.allTracksMessage (0, p.getKnobs().values (0)), "ALL: 9/16 TRACKS (SAME MACHINE)  " + label);
    p.getPanel().trackPage.store (1);
    EXPECT_EQ (w.allTracksMessage (kCutoffKnob, p.getKnobs().values (kCutoffKnob)), juce::String ("ALL: 16/16 TRACKS  FLTF"));
    // The track page is still 1; an open master page takes precedence over it.
    p.getPanel().masterFxPage.store (0);
    EXPECT_EQ (w.allTracksMessage (0, p.getKnobs().values (0)), juce::String ("ALL: TIME IS GLOBAL  TIME"));
}
