// The press road on a real processor: presses of named controls (as learned
// keys and commands make them) and clicks with modifiers, through the step
// pads, track cells, mutes, buttons, arrows and the release.
#include "machines/ParamIds.h"
#include "ui/editor/EditorTestAccess.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::ui::panel::EditorTestAccess;

namespace
{
// These carry the button as well as the key, because a real mouse event with a modifier reports
// both.
const auto kLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto kCommand = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
const auto kShift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const auto kRight = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// The references below are bound to parts of the rig, so the rig must be declared before them:
// members are initialised in order of declaration. They also end with the editor, so a test that
// resets rig.editor must not use e, road or access afterwards.
class PanelPresses : public ::testing::Test
{
protected:
    test::EditorRig rig;
    TarvoAudioProcessor& p = rig.processor;
    ui::panel::SkinEditor& e = *rig.editor;
    ui::panel::PressRoad& road = e.parts().inputs().pressRoad();
    EditorTestAccess access { e };

    // A press and release of a command id.
    void press (const juce::String& id)
    {
        // Goes straight to the press road with no position and no modifiers, as a learned key
        // does. Use click where the hit test, a modifier or the mouse path matters.
        road.pressCommand (id, true);
        road.pressCommand (id, false);
    }
    // A mouse event with modifiers at a control's centre.
    juce::MouseEvent event (const char* id, juce::ModifierKeys mods)
    {
        // The table's bounds are in panel units, so the centre is scaled to pixels and then moved
        // by the panel's offset in the editor. The id must be a known one, as the result of find
        // is used directly.
        const auto at = ui::p2::find (id)->bounds().toFloat().getCentre() * e.panelScale()
                        + e.panelBounds().getPosition().toFloat();
        const auto now = juce::Time::getCurrentTime();
        // A single click that has not been dragged, with the same position and time for the event
        // and its mouse-down.
        return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &e, &e,
                 now, at, now, 1, false };
    }
    // A real click with modifiers at a control's centre.
    void click (const char* id, juce::ModifierKeys mods)
    {
        e.mouseDown (event (id, mods));
        e.mouseUp (event (id, mods));
    }
    juce::String message() const { return e.messageText(); }
    // Looks up the current pattern on each call, so after a test picks another pattern this gives
    // that pattern's track.
    seq::Track& track (int t) { return p.getPatterns().current().tracks[t]; }
    // Taking the triggers also empties them, so a test calls this once to drop earlier ones and
    // again to read only what its own press caused. Bit n stands for track n, counted from zero.
    std::uint32_t triggers() { return p.getLive().takeTriggers (LiveRequests::Source::editor); }
    float tempo() { return p.getParameterTree().getRawParameterValue (ParamIds::seqBpm)->load(); }
    // Sets the latch directly instead of pressing "functionBtn", so calling it twice leaves
    // FUNCTION on.
    void function() { access.press().setFunctionLatch (true); }
    // Holds these computer-piano keys as key mode reads them; none releases them all.
    void holdPianoKeys (juce::Array<int> codes)
    {
        // A held letter's key lists both cases, as X keymaps do.
        e.parts().inputs().keyRoad().piano().serve ([codes] (int code) { return codes.contains (code) || codes.contains (code ^ 0x20); },
                                                    false);
    }
    // One bit for each held key: 'Q' with 'S' reads 3 and 'Q' with 'D' reads 5 in the tests below.
    std::uint32_t pianoKeysHeld() { return e.parts().inputs().keyRoad().piano().keysHeld(); }
};
} // namespace

TEST_F (PanelPresses, PadFiveOnPageTwoAddressesStep37AndTogglesAtTheRelease)
{
    // Pages count from zero and have 16 steps, so pad 5 on page 2 is index 2 * 16 + 4 = 36, shown
    // to the user as step 37.
    p.getPanel().stepPage.store (2);
    road.pressCommand ("step5", true);
    EXPECT_EQ (track (0).steps[36].trig, 0) << "nothing changes while the pad is down";
    EXPECT_EQ (track (0).length, 37) << "the length reaches the step at the press";
    EXPECT_EQ (road.pressedId(), juce::String ("step5"));
    road.pressCommand ("step5", false);
    EXPECT_EQ (track (0).steps[36].trig, 1);
    EXPECT_TRUE (road.pressedId().isEmpty());

    // Gives the step a slide and a ratchet, to show that switching it off puts them back to 0 and
    // 1 and does not just clear the trig.
    track (0).steps[36].slide = 1;
    track (0).steps[36].ratchet = 4;
    press ("step5");
    EXPECT_EQ (track (0).steps[36].trig, 0) << "a second click turns it off";
    EXPECT_EQ (track (0).steps[36].slide, 0);
    EXPECT_EQ (track (0).steps[36].ratchet, 1);
    EXPECT_EQ (track (0).length, 37) << "the length stays when the release turns the step off";

    // Starts again from a default step, then sets what the FUNCTION press must keep (trig and
    // velocity) and what it must clear (micro timing and locks).
    track (0).steps[36] = {};
    track (0).steps[36].trig = 1;
    track (0).steps[36].velocity = 0.3f;
    track (0).steps[36].micro = 5;
    track (0).steps[36].setLock (9, 0.2f);
    function();
    press ("step5");
    EXPECT_EQ (message(), juce::String ("STEP 37 CLEARED"));
    EXPECT_TRUE (access.press().functionLatch()) << "FUNCTION stays on";
    EXPECT_EQ (track (0).steps[36].trig, 1);
    EXPECT_FLOAT_EQ (track (0).steps[36].velocity, 0.3f);
    EXPECT_EQ (track (0).steps[36].micro, 0);
    EXPECT_EQ (track (0).steps[36].lockCount, 0);
}

TEST_F (PanelPresses, CommandClicksSelectPadsAndRemoveThemOneByOne)
{
    const struct
    {
        const char* pad;
        const char* text;
    } kSteps[] = {
        { "step1", "STEP 1 HELD -- TURN A KNOB, EXIT TO RELEASE" }, { "step2", "2 STEPS HELD -- TURN A KNOB" },
        { "step3", "3 STEPS HELD -- TURN A KNOB" },                 { "step1", "2 STEPS HELD" },
        { "step3", "1 STEPS HELD" },                                { "step2", "STEP RELEASED" },
    };
    // The selection carries over from row to row: three pads are added, then a second command
    // click on each takes it out again. The text follows the number left, from 3 through 2 and 1
    // to none.
    for (const auto& s : kSteps)
    {
        click (s.pad, kCommand);
        EXPECT_EQ (message(), juce::String (s.text)) << s.pad;
    }
    // Every click above included a release, which on a plainly pressed pad would have toggled its
    // step.
    for (int step = 0; step < 3; ++step)
        EXPECT_EQ (track (0).steps[step].trig, 0) << "no release toggles a selected step";
    EXPECT_EQ (access.press().heldPad(), -1);
    EXPECT_FALSE (access.press().selectionActive());
}

TEST_F (PanelPresses, RemovingTheHeldPadHandsTheHoldToTheLowestSelected)
{
    click ("step2", kCommand);
    click ("step5", kCommand);
    click ("step4", kCommand);
    // Held pads count from zero, so this is "step2", the first one clicked. Adding more pads does
    // not move the hold.
    EXPECT_EQ (access.press().heldPad(), 1);
    click ("step2", kCommand);
    // Steps 4 and 5 remain, at indices 3 and 4. The lowest index takes over, not the pad picked
    // earlier, which was step 5.
    EXPECT_EQ (access.press().heldPad(), 3);
}

TEST_F (PanelPresses, APlainClickDuringASelectionGivesTheSelectionItsHeldPadBack)
{
    click ("step2", kCommand);
    click ("step3", kCommand);
    // The plain click needs the held pad for itself while it is down, so the selection's own held
    // pad, step 2, has to be restored at the release.
    click ("step6", kLeft);
    EXPECT_EQ (track (0).steps[5].trig, 1) << "the plain click toggles its step once";
    EXPECT_EQ (access.press().heldPad(), 1) << "the selection's own held pad is back";
    EXPECT_TRUE (access.press().heldStepLocked());
    EXPECT_TRUE (access.press().selectionActive());
    // One bit for each selected step: bits 1 and 2 are steps 2 and 3. The plainly clicked step 6,
    // bit 5, must not have joined them.
    EXPECT_EQ (access.press().selectedSteps(), 0x0006);

    track (0).steps[5].lockCount = 2; // as knob moves on the step would leave it
    // Runs several kinds of later release: mouse clicks on buttons, a command's press and release,
    // and the dropping of all held inputs. If step 6 were still remembered as pressed, one of them
    // could toggle it off.
    click ("play", kLeft);
    click ("stop", kLeft);
    press ("fillBtn");
    road.releaseHeldInputs();
    EXPECT_EQ (track (0).steps[5].trig, 1) << "later releases leave the plainly clicked step alone";
    EXPECT_EQ (track (0).steps[5].lockCount, 2);
    for (int step : { 1, 2 })
        EXPECT_EQ (track (0).steps[step].trig, 0) << "nor toggle a selected step";
    // A pad held by a selection stays through releaseHeldInputs, whereas a pad that is merely
    // pressed is dropped by it, as a later test shows.
    EXPECT_EQ (access.press().heldPad(), 1);
}

TEST_F (PanelPresses, AHeldPianoKeyInKeyModeSetsThePitchInsteadOfToggling)
{
    // Key mode has to be on for a held piano key to give a pad its pitch.
    p.getMidiInput().keyMode.store (true);
    holdPianoKeys ({ 'S' }); // D above middle C
    ASSERT_EQ (e.parts().inputs().keyRoad().piano().lastNote(), 62);
    press ("step5");
    // The pitch is counted in semitones from middle C: note 62 minus 60 is 2. It is stored as one
    // lock on the step, and the trig is switched on with it.
    EXPECT_EQ (message(), juce::String ("S5 PITCH 2"));
    EXPECT_EQ (track (0).steps[4].trig, 1);
    EXPECT_EQ (track (0).steps[4].lockCount, 1);

    holdPianoKeys ({}); // no key held: a plain toggle
    press ("step5");
    EXPECT_EQ (track (0).steps[4].trig, 0);
}

TEST_F (PanelPresses, CellClicksSelectThenPlayAndFunctionMutes)
{
    // Drops any trigger left from setting up, so that the zero expected after the first press
    // speaks for that press alone.
    triggers();
    press ("slot2");
    EXPECT_EQ (p.getLive().selectedTrack.load(), 1);
    EXPECT_EQ (triggers(), 0u) << "a click on another cell only selects it";
    press ("slot2");
    EXPECT_EQ (triggers(), 1u << 1) << "a second click plays the track";

    function();
    press ("slot1");
    EXPECT_EQ (message(), juce::String ("BD MUTED"));
    // The mute uses FUNCTION up, so it has to be latched again before each of the next two
    // presses.
    EXPECT_FALSE (access.press().functionLatch());
    function();
    press ("slot1");
    EXPECT_EQ (message(), juce::String ("BD ON"));

    function();
    click ("mute1", kRight); // cell 8: track 9, "CH"
    EXPECT_EQ (message(), juce::String ("SLOT 9 : PLAY A NOTE"));
    // The stored index counts from zero while the message counts from one: cell 8 is shown as slot
    // 9.
    EXPECT_EQ (p.getMidiInput().padNoteLearn.load(), 8);
    EXPECT_EQ (p.getLive().selectedTrack.load(), 8);
}

TEST_F (PanelPresses, ShiftClicksPrepareMutes)
{
    const struct
    {
        const char* cell;
        const char* text;
    } kClicks[] = {
        { "slot1", "MUTES: 1 -- RELEASE SHIFT" }, { "mute2", "MUTES: 2 -- RELEASE SHIFT" },
        { "slot1", "MUTES: 1 -- RELEASE SHIFT" }, { "mute2", "MUTES: NONE PREPARED" },
    };
    // Each shift-click adds the cell or takes it out if it was already prepared, so the count goes
    // 1, 2, 1 and back to none.
    for (const auto& c : kClicks)
    {
        click (c.cell, kShift);
        EXPECT_EQ (message(), juce::String (c.text)) << c.cell;
    }
    click ("mute2", kShift);
    // "mute2" is cell 9, since the mute cells follow the eight slot cells, so bit 9 is set.
    EXPECT_EQ (access.press().preparedMutes(), 1u << 9);
    EXPECT_EQ (p.getLive().selectedTrack.load(), 0) << "a shift-click selects nothing";
}

TEST_F (PanelPresses, MuteWindowPadsToggleTrackMutes)
{
    // With the mute window open a pad stands for a track instead of a step: pad 3 mutes the third
    // track, "HT", and step 3 stays off.
    access.windows().setMuteOpen (true);
    press ("step3");
    EXPECT_EQ (message(), juce::String ("HT MUTED"));
    EXPECT_EQ (track (0).steps[2].trig, 0) << "the pad mutes instead of editing";
    press ("step3");
    EXPECT_EQ (message(), juce::String ("HT ON"));
}

TEST_F (PanelPresses, TapTempoAveragesTheLastTapsWithinRange)
{
    double now = 10000.0;
    // The test's own clock makes the intervals exact and needs no waiting. The lambda reads now by
    // reference, so it must stay alive while taps are made.
    e.parts().inputs().modeButtons().setTapClock ([&now] { return now; });
    auto tap = [&] (double after) {
        now += after;
        // FUNCTION is pressed anew for every tap because the TEMPO press uses it up.
        press ("functionBtn");
        press ("tempoBtn");
        return message();
    };
    EXPECT_EQ (tap (0.0), juce::String ("TAP..."));
    // Intervals of 500 ms give 60000 / 500 = 120 BPM. The first tap had no interval to measure and
    // could only answer "TAP...".
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (tap (500.0), juce::String ("TAP 120.0")) << i;
    EXPECT_FLOAT_EQ (tempo(), 120.0f);
    EXPECT_FALSE (access.windows().tempoOpen()) << "FUNCTION + TEMPO taps instead of opening the window";
    EXPECT_EQ (tap (3500.0), juce::String ("TAP...")) << "a pause over 3 s starts a new series";

    // Sets a tempo different from the tapped one, so that the last check can tell an unchanged
    // value from a rewritten one.
    rig.set (ParamIds::seqBpm, 90.0f);
    EXPECT_EQ (tap (5000.0), juce::String ("TAP..."));
    // 100 ms gives 600 BPM. The message shows what was tapped even though it is not written to the
    // parameter.
    EXPECT_EQ (tap (100.0), juce::String ("TAP 600.0"));
    EXPECT_FLOAT_EQ (tempo(), 90.0f) << "out of range: the tempo stays";
}

TEST_F (PanelPresses, BarButtonCyclesBanksWhilePickingAndPagesOtherwise)
{
    auto& bank = p.getPatterns();
    const struct
    {
        const char* key;
        int next;
    } kBanks[] = { { "patD", 0 }, { "patH", 4 }, { "patB", 2 } };
    // Banks count from zero and BAR cycles within a group of four: D, bank 3, goes back to A, bank
    // 0, and H, bank 7, goes back to E, bank 4, while B moves on to C.
    for (const auto& b : kBanks)
    {
        press (b.key);
        ASSERT_TRUE (bank.padsPickPattern.load());
        press ("barBtn");
        EXPECT_EQ (bank.bankShown.load(), b.next) << b.key;
        EXPECT_TRUE (bank.padsPickPattern.load());
        // EXIT ends the picking. Without it the next round would start with picking still armed,
        // and the plain BAR presses below would go on changing banks.
        press ("exitBtn");
    }
    EXPECT_FALSE (bank.padsPickPattern.load());
    // With picking off, the same button steps through the four step pages and wraps from 3 to 0.
    for (int page : { 1, 2, 3, 0 })
    {
        press ("barBtn");
        EXPECT_EQ (p.getPanel().stepPage.load(), page);
    }
}

TEST_F (PanelPresses, PatternKeysArmPickingAndPadsPickOrChain)
{
    press ("patB");
    EXPECT_EQ (message(), juce::String ("BANK B - PICK 1..16"));
    press ("step3");
    // Bank B starts at pattern 16 and pad 3 adds 2, which makes 18.
    EXPECT_EQ (p.getPatterns().currentIndex(), 18);
    EXPECT_EQ (message(), juce::String ("PATTERN B03"));
    // A command click adds to a chain that starts at the pattern just picked, so B03 comes first
    // without being clicked again.
    click ("step4", kCommand);
    EXPECT_EQ (message(), juce::String ("CHAIN B03 B04"));
    press ("accentBtn"); // without FUNCTION the accent button arms bank B too: the same bank disarms
    EXPECT_FALSE (p.getPatterns().padsPickPattern.load());
}

// SEQ mode, the chain A01 -> A02 -> A03 made on the pads plays through processBlock.
// While A02 plays, pad 1 of bank B waits for A02's end and a command click on pad 3
// begins a chain from it: the LCD shows the chain that plays, and B01 then B03 are
// each heard for a whole pass, in turn.
TEST_F (PanelPresses, AChainBegunWhileAPickedPatternWaitsStartsFromIt)
{
    constexpr int kBlock = 512, kPass = 9600; // four steps at 300 BPM
    constexpr int kB01 = 16, kB03 = 18;
    // Each pattern hits its own track on every step.
    const std::pair<int, int> kTrackOf[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { kB01, 8 }, { kB03, 10 } };
    auto& bank = p.getPatterns();
    // Every track is cut to four steps so that a pattern's pass ends after four, and one track per
    // pattern is given a trig on every step. A hit on a track then tells which pattern is
    // sounding.
    for (const auto& [pattern, track] : kTrackOf)
    {
        for (auto& t : bank.pattern (pattern).tracks)
            t.length = 4;
        for (auto& s : bank.pattern (pattern).tracks[(size_t) track].steps)
            s.trig = 1;
        bank.markEdited (pattern);
    }
    juce::uint32 ms = 1000;
    // The processor's clock is driven by hand and moves only in render, so the run does not depend
    // on how fast the test executes.
    p.getClock().setSource ([&ms] { return ms; });
    // The worker is kept from servicing itself, which leaves the ticks made in render to carry its
    // work in a repeatable order.
    p.getWorker().setAutoService (false);
    p.prepareToPlay (48000.0, kBlock);
    rig.set (ParamIds::seqBpm, 300.0f);
    bank.setMode (PatternBank::SEQ);

    // Renders with the tick every 25 ms; the tracks hit, in order.
    std::vector<int> hits;
    const auto render = [&] (int samples) {
        // One buffer has to serve both directions, so it takes the larger of the input and output
        // channel counts.
        juce::AudioBuffer<float> buffer (std::max (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), kBlock);
        for (int done = 0; done < samples; done += kBlock)
        {
            // Hits are found by comparing each voice's trigger count before and after the block. A
            // track that hit more than once within a block would still be entered once, but the
            // steps here are 2400 samples apart and a block has 512.
            int before[Kit::kTracks] {};
            for (const auto& [pattern, track] : kTrackOf)
                before[track] = p.getKit().voice (track).getTriggerCount();
            buffer.clear();
            juce::MidiBuffer midi;
            p.processBlock (buffer, midi);
            for (const auto& [pattern, track] : kTrackOf)
                if (p.getKit().voice (track).getTriggerCount() != before[track])
                    hits.push_back (track);
            // Ticks after every second block, that is every 1024 samples or about 21 ms of audio
            // at 48 kHz. The clock is moved first so that the tick sees the new time.
            if ((done / kBlock) % 2 == 1)
            {
                ms += TarvoAudioProcessor::kTickMs;
                p.tick();
            }
        }
    };

    press ("patA");
    press ("step1");
    click ("step2", kCommand);
    click ("step3", kCommand);
    ASSERT_EQ (message(), juce::String ("CHAIN A01 A02 A03"));
    press ("play");
    // One and a half passes end in the middle of A02, so the picks that follow have to wait for
    // its end.
    render (kPass + kPass / 2);
    ASSERT_EQ (p.getSequencer().playingIndex.load(), 1) << "A02 plays";

    press ("patB");
    press ("step1");
    EXPECT_EQ (message(), juce::String ("NEXT B01 AT PATTERN END"));
    click ("step3", kCommand);
    EXPECT_EQ (message(), juce::String ("CHAIN B01 B03"));
    // Drops the hits of A01 and the first part of A02, so the first run recorded is the rest of
    // A02.
    hits.clear();
    render (8 * kPass);

    // The hits as runs of one track: A02's last, then B01 and B03 in turn, four hits each.
    std::vector<std::pair<int, int>> runs;
    // Joins equal neighbours: hits 1, 1, 8, 8, 8, 8 become the runs (1, 2) and (8, 4).
    for (const int track : hits)
        if (runs.empty() || runs.back().first != track)
            runs.emplace_back (track, 1);
        else
            ++runs.back().second;
    ASSERT_GE (runs.size(), 8u) << testing::PrintToString (runs);
    EXPECT_EQ (runs[0].first, 1) << "A02 plays to its end";
    // The first run began before the recording and the last may be cut off by its end, so only the
    // runs between must have four hits. Odd runs are B01 on track 8 and even ones B03 on track 10.
    for (size_t k = 1; k + 1 < runs.size(); ++k)
        EXPECT_EQ (runs[k], std::make_pair (k % 2 == 1 ? 8 : 10, 4)) << "run " << k << " of " << testing::PrintToString (runs);
}

TEST_F (PanelPresses, StopInSongModeShowsTheRowThenTheRewoundRow)
{
    // Adds enough rows for row index 4, shown as "05", to exist.
    for (int i = 0; i < 5; ++i)
        p.getSongEditing().insertRow (0);
    auto& song = p.getSong();
    song.setSongMode (true);
    ASSERT_EQ (song.playFrom (4), juce::String ("SONG ROW 05"));
    ASSERT_TRUE (song.playing());
    // The first STOP ends the playing and stays on the row. Only a second one, pressed while
    // stopped, rewinds to row 1.
    press ("stop");
    EXPECT_EQ (message(), juce::String ("SONG AT ROW 05"));
    press ("stop");
    EXPECT_EQ (message(), juce::String ("SONG AT ROW 01"));
}

TEST_F (PanelPresses, FillHoldsOnlyWhileDownAndNeverOutlivesTheEditor)
{
    // Taken from the processor, which outlives the editor, so it can still be read after the
    // editor has been reset.
    auto& fill = p.getSequencer().fill;
    road.pressCommand ("fillBtn", true);
    EXPECT_TRUE (fill.load());
    EXPECT_EQ (message(), juce::String ("FILL"));
    road.pressCommand ("fillBtn", false);
    EXPECT_FALSE (fill.load());

    road.pressCommand ("fillBtn", true);
    holdPianoKeys ({ 'Q', 'D' });
    // Makes sure the piano really holds keys as well, so that the editor is closed with both kinds
    // of input down.
    ASSERT_EQ (pianoKeysHeld(), 5u);
    rig.editor.reset(); // closed while FILL is down
    EXPECT_FALSE (fill.load());
}

TEST_F (PanelPresses, ReleasingHeldInputsDropsFillKeysAndTheHeldPad)
{
    road.pressCommand ("fillBtn", true);
    road.pressCommand ("step2", true);
    holdPianoKeys ({ 'Q', 'S' });
    ASSERT_EQ (pianoKeysHeld(), 3u);
    // The one call has to drop three separate things: the FILL button, the piano keys and the pad
    // that is down.
    road.releaseHeldInputs();
    EXPECT_FALSE (p.getSequencer().fill.load());
    EXPECT_FALSE (access.press().fillHeld());
    EXPECT_EQ (pianoKeysHeld(), 0u);
    EXPECT_EQ (access.press().heldPad(), -1);
    // The physical release may still arrive after the drop. Step 2 must not take it for the end of
    // a press and toggle.
    road.pressCommand ("step2", false);
    EXPECT_EQ (track (0).steps[1].trig, 0) << "a dropped pad toggles nothing at a late release";
}

TEST_F (PanelPresses, FunctionRecCopiesTheTargetOfThePressState)
{
    // Puts something on step 3 of the first track, the step that the held-pad row copies.
    p.getPatternEditing().toggleStep (0, 2, 0.8f);
    struct Case
    {
        const char* name;
        int heldPad;
        bool picking, kitWindow, grid;
        int trackPage;
        ClipKind kind;
        const char* text;
    };
    // The rows show which target wins: a held pad goes before the track, and picking goes before
    // the held pad, so pad 2 then means pattern A03. With the grid off, knob page 1 copies that
    // page while page 0 copies the pattern.
    const Case kCases[] = {
        { "track", -1, false, false, true, 0, ClipKind::track, "TRACK 1 COPIED" },
        { "step 3 held", 2, false, false, true, 0, ClipKind::step, "STEP 3 COPIED" },
        { "kit window", -1, false, true, true, 0, ClipKind::machine, nullptr },
        { "live play, knob page", -1, false, false, false, 1, ClipKind::knobPage, nullptr },
        { "live play, synth page", -1, false, false, false, 0, ClipKind::pattern, "PATTERN A01 COPIED" },
        { "held pad while picking", 2, true, false, true, 0, ClipKind::pattern, "PATTERN A03 COPIED" },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.name);
        // Emptied for each row, so a copy left by the row before cannot pass for this one's.
        p.getClipboard().content.kind = ClipKind::none;
        access.press().setHeldPad (c.heldPad);
        p.getPatterns().padsPickPattern.store (c.picking);
        access.windows().setKitOpen (c.kitWindow);
        p.getPanel().gridEdit.store (c.grid);
        p.getPanel().trackPage.store (c.trackPage);
        function();
        // Only the press is sent: the copy has to be made by then, without waiting for the
        // release.
        road.pressCommand ("rec", true);
        EXPECT_EQ (p.getClipboard().content.kind, c.kind);
        // Rows without a text check only the kind that was copied.
        if (c.text != nullptr)
        {
            EXPECT_EQ (message(), juce::String (c.text));
        }
        EXPECT_FALSE (access.press().functionLatch());
    }
}

TEST_F (PanelPresses, AccentModeServesOnePress)
{
    function();
    press ("accentBtn");
    ASSERT_TRUE (access.press().accentArmed());
    // With accent armed the step changes while the pad is still down, unlike a plain press, which
    // toggles at the release. The accent also switches on the trig of an empty step.
    road.pressCommand ("step1", true);
    EXPECT_EQ (message(), juce::String ("STEP 1 ACCENT"));
    EXPECT_EQ (track (0).steps[0].trig, 1);
    EXPECT_EQ (track (0).steps[0].accent, 1);
    road.pressCommand ("step1", false);
    EXPECT_EQ (track (0).steps[0].trig, 1) << "the release toggles nothing";
    EXPECT_FALSE (access.press().accentArmed());
    // Shows both that the mode is gone and that the step is an ordinary one again: the plain press
    // switches it off.
    press ("step1");
    EXPECT_EQ (track (0).steps[0].trig, 0) << "the next press is a plain toggle";
}

TEST_F (PanelPresses, SlideModeStaysArmed)
{
    function();
    press ("slideBtn");
    // The first press turns the empty step on with a slide and the second changes the slide to a
    // jump. Neither switches the trig off, and the mode has to be armed only once.
    press ("step2");
    EXPECT_EQ (message(), juce::String ("STEP 2 SLIDE"));
    press ("step2");
    EXPECT_EQ (message(), juce::String ("STEP 2 JUMP"));
    EXPECT_EQ (track (0).steps[1].trig, 1);
    EXPECT_TRUE (access.press().slideArmed());
}

TEST_F (PanelPresses, LivePlayPadsSoundOrSelectWithFunction)
{
    press ("rec"); // stopped: GRID EDIT -> LIVE PLAY
    EXPECT_EQ (message(), juce::String ("LIVE PLAY"));
    // Empties the triggers so that the next reading holds only pad 4's hit, bit 3.
    triggers();
    press ("step4");
    EXPECT_EQ (triggers(), 1u << 3);
    // FUNCTION makes the pad select instead of sound: pad 9 is track index 8, "CH".
    function();
    press ("step9");
    EXPECT_EQ (message(), juce::String ("TRACK CH"));
    EXPECT_EQ (p.getLive().selectedTrack.load(), 8);
}

TEST_F (PanelPresses, ArrowsChangeLengthTrackAndMicroTiming)
{
    const struct
    {
        int length;
        const char* arrow;
        // The length stays within 1 to 64: UP at 64 and DOWN at 1 leave it as it is.
        int expected;
    } kLengths[] = { { 64, "upBtn", 64 }, { 16, "upBtn", 17 }, { 2, "downBtn", 1 }, { 1, "downBtn", 1 }, { 5, "downBtn", 4 } };
    for (const auto& c : kLengths)
    {
        track (0).length = c.length;
        press (c.arrow);
        EXPECT_EQ (track (0).length, c.expected) << c.length << " " << c.arrow;
    }
    press ("leftBtn");
    EXPECT_EQ (p.getLive().selectedTrack.load(), 15) << "the previous track, wrapping";
    press ("rightBtn");
    EXPECT_EQ (p.getLive().selectedTrack.load(), 0);

    click ("step1", kCommand); // a selection keeps its held pad across releases
    // While a step is held the left and right arrows move its micro timing instead of the selected
    // track.
    press ("rightBtn");
    EXPECT_EQ (track (0).steps[0].micro, 1);
    // FUNCTION makes the arrow move by 6: from 1 the step goes to 1 - 6 = -5.
    function();
    press ("leftBtn");
    EXPECT_EQ (track (0).steps[0].micro, -5);
    EXPECT_EQ (message(), juce::String ("S1 MICRO -5/24"));
}

TEST_F (PanelPresses, EnterPlaysTheSelectedTrackWithoutAWindow)
{
    p.getLive().selectedTrack.store (6);
    triggers();
    press ("enterBtn");
    EXPECT_EQ (triggers(), 1u << 6);
    access.windows().setTempoOpen (true);
    press ("enterBtn");
    // ENTER must also not leave a track trigger behind while the window is open. The reading above
    // already took the first one, so zero here belongs to this press.
    EXPECT_EQ (triggers(), 0u) << "the tempo window takes ENTER";
}

TEST_F (PanelPresses, RandomButtonsByClearMode)
{
    // In clear mode the random buttons clear. The step is given a trig first so that there is
    // something to remove.
    p.getPanel().clearMode.store (true);
    track (0).steps[0].trig = 1;
    press ("rndStepBtn");
    EXPECT_EQ (message(), juce::String ("CLEAR STEP"));
    EXPECT_EQ (track (0).steps[0].trig, 0);
    // FUNCTION widens the clearing from the selected track to all of them.
    function();
    press ("rndStepBtn");
    EXPECT_EQ (message(), juce::String ("CLEAR STEP, ALL TRACKS"));
    p.getPanel().clearMode.store (false);
    press ("rndSoundBtn");
    EXPECT_EQ (message(), juce::String ("RANDOM SOUND"));
}

TEST_F (PanelPresses, KnobPageLedsChooseAndAlternatePages)
{
    const struct
    {
        const char* led;
        int page;
        const char* text;
    } kLeds[] = { { "pageLed2", 1, "PAGE TFX" }, { "pageLed2", 2, "PAGE FX2" }, { "pageLed2", 1, "PAGE TFX" },
                  { "pageLed3", 3, "PAGE ROUT" }, { "pageLed1", 0, "PAGE SYNT" } };
    // The second LED serves two pages: from elsewhere it goes to page 1, and pressed again it
    // alternates between 2 and 1. The order of the rows therefore matters.
    for (const auto& c : kLeds)
    {
        press (c.led);
        EXPECT_EQ (p.getPanel().trackPage.load(), c.page) << c.led;
        EXPECT_EQ (message(), juce::String (c.text));
        EXPECT_EQ (e.messageTicksLeft(), 30);
    }
    // The last LED row left page 0 shown, so one step of PAGE gives page 1.
    press ("pageBtn");
    EXPECT_EQ (p.getPanel().trackPage.load(), 1) << "PAGE cycles the knob pages";
}

TEST_F (PanelPresses, ControlsWithoutARectangleAreNeverPressed)
{
    // Remembers the starting state instead of assuming it, since the check is only that the press
    // changes nothing.
    const bool lfo = p.getLive().lfoOn.load();
    // A known text is put up first. Any of these presses that acted and reported it would replace
    // "BEFORE".
    EditorTestAccess::showMessage (e, "BEFORE", 45);
    for (const char* id : { "altBtn", "lfoBtn", "bankBtn", "wheel", "noSuchControl" })
        press (id);
    EXPECT_FALSE (p.getMidiInput().padBaseMode.load());
    EXPECT_EQ (p.getLive().lfoOn.load(), lfo);
    EXPECT_EQ (message(), juce::String ("BEFORE"));
    press ("bar:all");
    EXPECT_TRUE (p.getPanel().allTracks.load()) << "bar ids go to the bar";
}

TEST_F (PanelPresses, ButtonBranchesWithAndWithoutFunction)
{
    p.getLive().selectedTrack.store (2);
    // The texts of two rows depend on how locks and master FX start out, so both are read before
    // anything is pressed.
    const bool locks = p.getLive().locksOn.load(), fx = p.getLive().fxOn.load();
    struct Case
    {
        bool function;
        const char* id;
        const char* text;
    };
    // All rows run on one editor and most come in pairs, so their order counts: the second
    // "pageBtn" row closes what the first opened. The bank rows name a different bank each time,
    // because pressing the armed bank's key again would disarm picking.
    const Case kCases[] = {
        { false, "familyBtn", locks ? "LOCKS OFF: STEP LOCKS IGNORED" : "LOCKS ON: STEP LOCKS ACTIVE" },
        { true, "familyBtn", "NO SAVED KIT TO RELOAD" },
        { true, "pageBtn", "LFO EDIT: TRACK 3" },
        { true, "pageBtn", "LFO EDIT CLOSED" },
        { false, "soloBtn", "SOLO TRACK 3" },
        { false, "soloBtn", "SOLO OFF TRACK 3" },
        { true, "soloBtn", "SOLO OFF" },
        { false, "keyBtn", "KEY MODE: PLAY TRACK 3 (C = ROOT)" },
        { false, "keyBtn", "KEY MODE OFF" },
        { true, "muteBtn", "MUTE: STEPS AND TRACKS MUTE -- EXIT CLOSES" },
        { true, "muteBtn", "MUTE CLOSED" },
        { false, "muteBtn", "BANK A - PICK 1..16" },
        { false, "slideBtn", "BANK D - PICK 1..16" },
        { true, "reloadBtn", "RELOAD: PLAY A NOTE OR PRESS A KEY" },
        { false, "globalBtn", "SONG MODE -- FUNCTION+KIT: EDIT SONG" },
        { false, "globalBtn", "PATTERN MODE" },
        { true, "globalBtn", fx ? "MASTER FX INACTIVE" : "MASTER FX ACTIVE" },
        { true, "songBtn", "SONG MODE -- EDIT SONG" },
        { false, "patC", "BANK C - PICK 1..16" },
    };
    for (const auto& c : kCases)
    {
        // Set for every row, also to false, so a row never inherits FUNCTION from the one before.
        access.press().setFunctionLatch (c.function);
        press (c.id);
        EXPECT_EQ (message(), juce::String (c.text)) << c.id;
        EXPECT_FALSE (access.press().functionLatch()) << c.id << ": FUNCTION is used up";
    }
    // These states were left by single rows: learning by FUNCTION with "reloadBtn", song mode and
    // its window by FUNCTION with "songBtn", and the empty solo mask by FUNCTION with "soloBtn".
    EXPECT_EQ (p.getMidiInput().learnFlags.load(), 3);
    EXPECT_TRUE (p.getSong().songMode());
    EXPECT_TRUE (access.windows().songOpen());
    EXPECT_EQ (p.getLive().soloMask.load(), 0u);
}

TEST_F (PanelPresses, WindowButtonsOpenAndCloseTheirWindows)
{
    press ("tempoBtn");
    EXPECT_TRUE (access.windows().tempoOpen());
    // Without FUNCTION this button opens the kit window. With it, as in the test above, it opens
    // the song window.
    press ("songBtn");
    EXPECT_TRUE (access.windows().kitOpen());
    press ("sampleBtn");
    // One press of "sampleBtn" must close both windows opened before it.
    EXPECT_FALSE (access.windows().tempoOpen());
    EXPECT_FALSE (access.windows().kitOpen());
    function();
    press ("barBtn");
    EXPECT_TRUE (access.windows().scaleOpen()) << "FUNCTION + BAR opens the scale window";
    press ("exitBtn");
    EXPECT_FALSE (access.windows().scaleOpen());
}

TEST_F (PanelPresses, StepPageLedsShowOrAddPages)
{
    press ("barLed2");
    EXPECT_EQ (p.getPanel().stepPage.load(), 1);
    // The track has 16 steps at the start, so page 2 does not exist until the press lengthens the
    // track to 2 * 16.
    EXPECT_EQ (track (0).length, 32) << "the page is added first";
    press ("barLed1");
    EXPECT_EQ (message(), juce::String ("PAGE 1/2"));
    EXPECT_EQ (p.getPanel().stepPage.load(), 0);
}

TEST_F (PanelPresses, InLearnModeAClickLearnsWhileACommandStillActs)
{
    p.getMidiLearn().setLearnMode (true);
    // A mouse click picks the control to be learned, while the press command below is what a
    // learned key sends. Learn mode therefore takes only the first and lets the second act.
    click ("keyBtn", kLeft);
    EXPECT_FALSE (p.getMidiInput().keyMode.load()) << "a learn click never acts on the control";
    press ("keyBtn");
    EXPECT_TRUE (p.getMidiInput().keyMode.load()) << "a learned key or command presses as ever";
}

TEST_F (PanelPresses, TheTempoWindowTakesPressesOnTheDisplay)
{
    auto zones = e.parts().lcd().mainPage().zones();
    // Puts knob 0's zone around the middle of the display, where the event below lands. The
    // display is 439 by 232 units, so trimming 100 from each side leaves 239 by 32.
    zones.knobs[0] = ui::p2::find ("display")->bounds().toFloat().reduced (100.0f);
    // The zones were read as a copy, so the change takes effect only once they are handed back to
    // the page.
    e.parts().lcd().mainPage().setZones (zones);
    e.mouseDown (event ("display", kLeft));
    EXPECT_TRUE (e.parts().inputs().knobGestures().knobDragged (0)) << "the LCD knob zone takes the press";
    // Ends the first drag. Without it, knob 0 could still count as dragged when the second press
    // is checked.
    e.mouseUp (event ("display", kLeft));
    access.windows().setTempoOpen (true);
    e.mouseDown (event ("display", kLeft));
    EXPECT_FALSE (e.parts().inputs().knobGestures().knobDragged (0)) << "the tempo window's drag takes it first";
    e.mouseUp (event ("display", kLeft));
}
