// The LCD's tempo, mute and scale windows: their bands and marks, the tempo
// window's keys, the master-effects page's LEFT and RIGHT, and the mutes
// toggled from notes or prepared with shift.
#include "EditorTestAccess.h"
#include "machines/ParamIds.h"
#include "ui/editor/LcdWindowLayout.h"

#include <gtest/gtest.h>

using tarvo::test::EditorRig;
using tarvo::ui::lcdwindow::Ink;
using tarvo::ui::lcdwindow::Layout;
using tarvo::ui::lcdwindow::Mark;
using tarvo::ui::lcdwindow::Place;
using tarvo::ui::panel::EditorTestAccess;

namespace
{
// The LCD's inner rectangle on the panel.
const juce::Rectangle<float> kZone (275.0f, 133.0f, 419.0f, 216.0f);

// Copies come back in the order the layout holds them, so a test can index them: the title band is
// the first fill, and the muted tracks follow it in track order.
std::vector<Mark> marksOf (const Layout& layout, Mark::Kind kind)
{
    std::vector<Mark> out;
    for (const auto& m : layout.marks())
        if (m.kind == kind)
            out.push_back (m);
    return out;
}

// Finds the first text mark that matches the whole string, or null, so callers assert on the
// pointer before they read it. It points at the layout's mark and not at a copy, so the layout has
// to stay alive while the pointer is used.
const Mark* textMark (const Layout& layout, const juce::String& text)
{
    for (const auto& m : layout.marks())
        if (m.kind == Mark::Kind::text && m.text == text)
            return &m;
    return nullptr;
}

// The expected values are float sums such as 133 + 14.56, so each edge gets a small tolerance.
// Checking the four separately makes a failure name the edge that moved.
void expectBox (juce::Rectangle<float> box, float x, float y, float w, float h)
{
    EXPECT_NEAR (box.getX(), x, 1e-3f);
    EXPECT_NEAR (box.getY(), y, 1e-3f);
    EXPECT_NEAR (box.getWidth(), w, 1e-3f);
    EXPECT_NEAR (box.getHeight(), h, 1e-3f);
}

// The raw parameter value is in BPM, not scaled to 0..1, so tests compare it with tempos directly.
float bpm (EditorRig& rig) { return rig.processor.getParameterTree().getRawParameterValue (tarvo::ParamIds::seqBpm)->load(); }

// t counts from 0, so 2 is track 3. The switch is stored as a float and counts as on above one
// half.
bool muted (EditorRig& rig, int t)
{
    return rig.processor.getParameterTree().getRawParameterValue (tarvo::ParamIds::mute (t))->load() > 0.5f;
}

// The tracks whose mute is on, bit per track.
int muteMask (EditorRig& rig)
{
    // Bit 0 is the first track: tracks 2 and 11 muted give (1 << 1) | (1 << 10), which is 1026.
    int mask = 0;
    for (int t = 0; t < 16; ++t)
        mask |= muted (rig, t) ? 1 << t : 0;
    return mask;
}
} // namespace

// Layout ---------------------------------------------------------------------

TEST (LcdWindowLayout, BandsAreCutFromTheTopAndBottomAndNeverGoNegative)
{
    // The area spans y 20 to 70. Taking 14 leaves 34 to 70, the gap of 6 moves the top to 40, and
    // the bottom band of 10 moves the end to 60, so 20 units remain.
    Layout w ({ 10.0f, 20.0f, 100.0f, 50.0f });
    expectBox (w.take (14.0f), 10, 20, 100, 14);
    w.gap (6.0f);
    expectBox (w.takeBottom (10.0f), 10, 60, 100, 10);
    expectBox (w.rest(), 10, 40, 100, 20);
    expectBox (w.take (30.0f), 10, 40, 100, 20); // only what is left
    // The rest is now empty at y 60. Further cuts still return a box there, with no height, and a
    // negative request counts as zero, so it cannot move the top back up.
    expectBox (w.takeBottom (5.0f), 10, 60, 100, 0);
    expectBox (w.take (-4.0f), 10, 60, 100, 0);

    // The body of the song and kit windows: 3.36 below the top band, a bottom line of 10.08, 2.24 above it.
    Layout song ({ 0.0f, 0.0f, 200.0f, 100.0f });
    song.take (20.0f);
    // The bottom line starts at 100 - 10.08 = 89.92. The body runs from 20 + 3.36 = 23.36 to 89.92
    // - 2.24 = 87.68, which makes it 64.32 high.
    const auto body = song.body();
    expectBox (body.bottomLine, 0, 89.92f, 200, 10.08f);
    expectBox (body.body, 0, 23.36f, 200, 100 - 20 - 3.36f - 10.08f - 2.24f);
    Layout tiny ({ 0.0f, 0.0f, 50.0f, 5.0f });
    const auto squeezed = tiny.body();
    // With only 5 units, the top gap goes first and the bottom line gets the remaining 1.64 of its
    // 10.08. Nothing is left for the body, which becomes 0 high and not negative.
    EXPECT_NEAR (squeezed.bottomLine.getHeight(), 5.0f - 3.36f, 1e-4f);
    EXPECT_EQ (squeezed.body.getHeight(), 0.0f);
}

TEST (LcdWindowLayout, HighlightIsABrightBandWithGlassTextInsideAndPad2Pads)
{
    Layout w (kZone);
    // One call adds two marks, a fill of the whole box and a text inset by 3 on both sides, so a
    // box 40 wide leaves 34 for the text. The second box is 4 wide and would leave -2.
    w.highlight ({ 0.0f, 0.0f, 40.0f, 12.0f }, "ECHO", 13, Place::left);
    w.highlight ({ 0.0f, 20.0f, 4.0f, 12.0f }, "ROOM", 13, Place::right);
    const auto fills = marksOf (w, Mark::Kind::fill);
    const auto texts = marksOf (w, Mark::Kind::text);
    ASSERT_EQ (fills.size(), 2u);
    ASSERT_EQ (texts.size(), 2u);
    EXPECT_EQ (fills[0].ink, Ink::bright);
    EXPECT_EQ (texts[0].ink, Ink::glass);
    // A nominal size of 13 is scaled by 1.12, which gives 14.56.
    EXPECT_NEAR (texts[0].fontHeight, 14.56f, 1e-4f);
    expectBox (texts[0].box, 3, 0, 34, 12);
    expectBox (texts[1].box, 3, 20, 0, 12); // narrowed to nothing, never below 0
    EXPECT_EQ (texts[1].place, Place::right);

    EXPECT_EQ (tarvo::ui::lcdwindow::pad2 (3), "03");
    EXPECT_EQ (tarvo::ui::lcdwindow::pad2 (42), "42");
    // Padding fills up to two digits but never cuts a longer number.
    EXPECT_EQ (tarvo::ui::lcdwindow::pad2 (128), "128");
}

// Tempo window ---------------------------------------------------------------

TEST (TempoWindow, KeysStepTheTempoWithinItsBounds)
{
    struct Case
    {
        float start;
        bool function;
        const char* key;
        float expected;
        bool functionAfter;
    };
    // The tempo stays within 20 and 300: 299.5 + 10 stops at 300, and 25 - 10 stops at 20.
    // FUNCTION makes UP and DOWN step by 0.1 and is used up by that step. LEFT and RIGHT step by
    // 10 either way and leave the latch on, as does EXIT.
    const Case cases[] = {
        { 299.5f, false, "rightBtn", 300.0f, false }, { 120.0f, true, "upBtn", 120.1f, false },
        { 120.0f, true, "downBtn", 119.9f, false },   { 120.0f, true, "rightBtn", 130.0f, true },
        { 120.0f, true, "leftBtn", 110.0f, true },    { 120.0f, false, "upBtn", 121.0f, false },
        { 120.0f, false, "downBtn", 119.0f, false },  { 25.0f, false, "leftBtn", 20.0f, false },
        { 20.5f, false, "downBtn", 20.0f, false },    { 295.0f, false, "upBtn", 296.0f, false },
        { 120.0f, true, "exitBtn", 120.0f, true },    { 120.0f, false, "playBtn", 120.0f, false },
    };
    for (const auto& c : cases)
    {
        // A fresh rig for each case keeps the tempo and the latch of one case from leaking into
        // the next.
        EditorRig rig;
        EditorTestAccess access { *rig.editor };
        rig.set (tarvo::ParamIds::seqBpm, c.start);
        access.windows().setTempoOpen (true);
        access.press().setFunctionLatch (c.function);
        rig.editor->parts().lcd().tempo().key (c.key);
        EXPECT_NEAR (bpm (rig), c.expected, 1e-3f) << c.start << " " << c.key;
        EXPECT_EQ (access.press().functionLatch(), c.functionAfter) << c.start << " " << c.key;
        // This holds for exitBtn too: the window's own key handler leaves it open, whereas
        // enterBtn closes it in the next test.
        EXPECT_TRUE (access.windows().tempoOpen());
    }
}

TEST (TempoWindow, EnterClosesItWithoutChangingTheTempo)
{
    EditorRig rig;
    EditorTestAccess access { *rig.editor };
    rig.set (tarvo::ParamIds::seqBpm, 133.3f);
    access.windows().setTempoOpen (true);
    // The latch is on so that ENTER is shown to close the window with FUNCTION pending as well.
    // The tempo has a decimal, so rounding to a whole BPM would show.
    access.press().setFunctionLatch (true);
    rig.editor->parts().lcd().tempo().key ("enterBtn");
    EXPECT_FALSE (access.windows().tempoOpen());
    EXPECT_NEAR (bpm (rig), 133.3f, 1e-3f);
}

TEST (TempoWindow, ShowsTheTempoUnderItsTitleWithTheKeysBelow)
{
    EditorRig rig;
    rig.set (tarvo::ParamIds::seqBpm, 99.95f);
    // The layout comes from the processor's state and the given zone; the window need not be open
    // for it.
    const auto w = rig.editor->parts().lcd().tempo().layout (kZone);

    const auto fills = marksOf (w, Mark::Kind::fill);
    ASSERT_EQ (fills.size(), 1u);
    expectBox (fills[0].box, 275, 133, 419, 14.56f);
    EXPECT_EQ (fills[0].ink, Ink::bright);

    const auto* title = textMark (w, "TEMPO");
    ASSERT_NE (title, nullptr);
    EXPECT_EQ (title->ink, Ink::glass);
    EXPECT_EQ (title->fontHeight, 11.0f);
    // The title's box is 13 high and sits on the bottom edge of the 14.56 band, so it starts 1.56
    // below the band's top, at 134.56.
    expectBox (title->box, 275, 133 + 14.56f - 13, 419, 13);

    // One decimal, rounded as the main page rounds it (99.95 is 99.9499969 as a float).
    const auto* value = textMark (w, "100.0");
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->ink, Ink::bright);
    EXPECT_EQ (value->place, Place::centre);
    EXPECT_NEAR (value->fontHeight, 1.12f * 26, 1e-4f);
    expectBox (value->box, 275, 133 + 14.56f + 6.72f, 419, 33.6f);

    const auto* upDown = textMark (w, "UP / DOWN  +-1        FUNCTION  +-0.1");
    const auto* leftRight = textMark (w, "LEFT / RIGHT  +-10      EXIT  closes");
    ASSERT_NE (upDown, nullptr);
    ASSERT_NE (leftRight, nullptr);
    EXPECT_EQ (upDown->ink, Ink::dim);
    // The value's box ends at 154.28 + 33.6 = 187.88, so the first key line starts at 192.36. The
    // second follows without a gap at 205.80.
    EXPECT_NEAR (upDown->box.getY(), value->box.getBottom() + 4.48f, 1e-3f);
    EXPECT_NEAR (leftRight->box.getY(), upDown->box.getBottom(), 1e-3f);
    EXPECT_NEAR (leftRight->box.getHeight(), 13.44f, 1e-3f);
}

TEST (TempoWindow, PaintsItsTitleBandInTheLcdInkOverTheGlass)
{
    EditorRig rig;
    EditorTestAccess access { *rig.editor };
    access.windows().setTempoOpen (true);
    // The image starts out cleared to transparent, so a pixel with alpha 0 is one the window did
    // not paint.
    juce::Image image (juce::Image::ARGB, 200, 120, true);
    {
        // The graphics context ends with this scope, so its drawing is complete before the pixels
        // are read.
        juce::Graphics g (image);
        ASSERT_TRUE (rig.editor->parts().lcd().mainPage().drawOpenWindow (g, { 0.0f, 0.0f, 200.0f, 120.0f }));
    }
    EXPECT_EQ (image.getPixelAt (2, 12).getARGB(), 0xff1b1d1cu); // the title band, left of the title
    EXPECT_EQ (image.getPixelAt (2, 60).getAlpha(), 0);          // nothing painted beside the value
}

// Master-effects page ---------------------------------------------------------

TEST (MasterFxPage, LeftAndRightTurnThroughTheFourPages)
{
    struct Case
    {
        int start;
        const char* key;
        int expected;
    };
    // The pages run from 0 to 3 and wrap at both ends. From -1, RIGHT gives 0 and LEFT gives 2, in
    // line with (page + 1) % 4 and (page + 3) % 4. Other keys leave the page alone.
    const Case cases[] = {
        { 3, "rightBtn", 0 }, { 0, "leftBtn", 3 },  { -1, "leftBtn", 2 }, { -1, "rightBtn", 0 },
        { 1, "rightBtn", 2 }, { 2, "leftBtn", 1 },  { 2, "enterBtn", 2 }, { 2, "upBtn", 2 },
    };
    for (const auto& c : cases)
    {
        EditorRig rig;
        EditorTestAccess access { *rig.editor };
        rig.processor.getPanel().masterFxPage.store (c.start);
        rig.editor->parts().lcd().fxKeys().key (c.key);
        EXPECT_EQ (rig.processor.getPanel().masterFxPage.load(), c.expected) << c.start << " " << c.key;
        // A turn also has to reach the editor's window state, both as the last page and as the
        // page shown. Keys that turn nothing are checked on the stored page alone.
        if (c.expected != c.start)
        {
            EXPECT_EQ (access.windows().lastFxPage(), c.expected);
            EXPECT_EQ (rig.editor->parts().windows().shownFxPage(), c.expected);
        }
    }
}

// Mutes ----------------------------------------------------------------------

TEST (PreparedMutes, SwitchExactlyThePreparedTracksAndSaySo)
{
    struct Case
    {
        std::uint16_t prepared;
        const char* message;
        int ticks; // 45, or as long as the text takes to scroll through the line
    };
    // The line holds 11 characters. The 23 of the singular message hide 12, which takes 15 + 48 +
    // 15 = 78 ticks; the plural has one more, so 82. An empty mask leaves the earlier message and
    // its 10 ticks untouched.
    const Case cases[] = {
        { 0, "BEFORE", 10 },
        { 1 << 4, "MUTES: 1 TRACK SWITCHED", 15 + 4 * 12 + 15 },
        { (1 << 2) | (1 << 5) | (1 << 15), "MUTES: 3 TRACKS SWITCHED", 15 + 4 * 13 + 15 },
    };
    for (const auto& c : cases)
    {
        EditorRig rig;
        EditorTestAccess access { *rig.editor };
        // Track 6 starts muted, so the last case proves a switch and not a plain mute: its bit
        // goes off while those of tracks 3 and 16 come on.
        rig.set (tarvo::ParamIds::mute (5), 1.0f);
        EditorTestAccess::showMessage (*rig.editor, "BEFORE", 10);
        const int before = muteMask (rig);
        access.press().setPreparedMutes (c.prepared);
        rig.editor->parts().lcd().mute().applyPrepared();
        EXPECT_EQ (muteMask (rig), before ^ c.prepared);
        EXPECT_EQ (access.press().preparedMutes(), 0);
        EXPECT_EQ (rig.editor->messageText(), c.message);
        EXPECT_EQ (rig.editor->messageTicksLeft(), c.ticks);
    }
}

TEST (PreparedMutes, TheTickAppliesThemOnceShiftIsUp)
{
    EditorRig rig;
    EditorTestAccess access { *rig.editor };
    access.press().setPreparedMutes ((1 << 0) | (1 << 9));
    // The rig holds no shift, so a single editor tick is enough; the test never calls
    // applyPrepared itself.
    rig.ticks (1);
    EXPECT_EQ (muteMask (rig), (1 << 0) | (1 << 9));
    EXPECT_EQ (access.press().preparedMutes(), 0);
    EXPECT_EQ (rig.editor->messageText(), "MUTES: 2 TRACKS SWITCHED");
}

TEST (MutesByNotes, TheProcessorTogglesTheNotedTracksAndTheEditorNamesTheHighest)
{
    EditorRig rig;
    EditorTestAccess access { *rig.editor };
    auto& midi = rig.processor.getMidiInput();
    rig.set (tarvo::ParamIds::mute (3), 1.0f);
    access.windows().setMuteOpen (true);
    EXPECT_TRUE (midi.muteWindowOpen.load());
    // Track 4 is already muted, so its note unmutes it, while track 2 becomes muted. Bit 20 lies
    // past the 16 tracks and is ignored, for the mutes and for the choice of the highest track to
    // name, which is why the message is about MT.
    midi.muteByNoteMask.store ((1u << 1) | (1u << 3) | (1u << 20));
    rig.processor.messageThreadWork();
    EXPECT_EQ (muteMask (rig), 1 << 1);
    // The processor empties the mask as it takes it; bits left behind would toggle the same tracks
    // again on the next pass.
    EXPECT_EQ (midi.muteByNoteMask.load(), 0u);
    rig.ticks (1);
    EXPECT_EQ (rig.editor->messageText(), "MT ON");

    midi.muteByNoteMask.store (1u << 10);
    // A note already in the mask when the window closes is still carried out and announced. The
    // switch only decides what happens to notes that arrive afterwards.
    access.windows().setMuteOpen (false);
    EXPECT_FALSE (midi.muteWindowOpen.load());
    rig.processor.messageThreadWork();
    rig.ticks (1);
    EXPECT_EQ (rig.editor->messageText(), "RD MUTED");

    EditorTestAccess::showMessage (*rig.editor, "QUIET", 20);
    midi.muteByNoteMask.store (1u << 20); // no track of the panel: nothing toggles, nothing said
    rig.processor.messageThreadWork();
    rig.ticks (1);
    EXPECT_EQ (muteMask (rig), (1 << 1) | (1 << 10));
    EXPECT_EQ (rig.editor->messageText(), "QUIET");
}

// The mute window's switch reaches the processor when FUNCTION+MUTE opens or
// closes it, and the processor's tick toggles the mutes: an editor whose tick
// stops (minimised, hidden, a host that stops repainting) neither lets the
// notes play nor keeps them for later.
TEST (MutesByNotes, NotesToggleMutesOnTheProcessorsTickWhileTheEditorsTickStands)
{
    EditorRig rig;
    rig.processor.prepareToPlay (48000.0, 512);
    auto& road = rig.editor->parts().inputs().pressRoad();
    // FUNCTION is set before each press because MUTE opens or closes the window only together with
    // it. The same gesture does both.
    const auto muteButton = [&] {
        EditorTestAccess::setFunction (*rig.editor, true);
        road.pressCommand ("muteBtn", true);
        road.pressCommand ("muteBtn", false);
    };
    // Only the processor's block and tick run here, never the editor's tick, so a mute that
    // changes after this call was toggled without the editor's help.
    const auto playNote = [&rig] (int note) {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        rig.processor.processBlock (buffer, midi);
        rig.processor.tick();
    };
    const auto triggers = [&rig] (int track) { return rig.processor.getKit().voice (track).getTriggerCount(); };

    muteButton();
    ASSERT_TRUE (rig.editor->parts().windows().muteOpen());
    playNote (38); // track 3's pad
    EXPECT_EQ (muteMask (rig), 1 << 2) << "toggled by the processor's tick alone";
    EXPECT_EQ (triggers (2), 0) << "a note in the mute window plays nothing";
    // The second 38 unmutes track 3 again and 40 mutes track 5, so only bit 4 is left.
    playNote (38);
    playNote (40);
    EXPECT_EQ (muteMask (rig), 1 << 4);

    muteButton();
    ASSERT_FALSE (rig.editor->parts().windows().muteOpen());
    playNote (38);
    EXPECT_EQ (triggers (2), 1) << "the window closed: the pad plays";
    EXPECT_EQ (muteMask (rig), 1 << 4);

    muteButton();
    // Destroying the editor must also turn off the processor's mute-window switch. If it stayed
    // on, the next note would toggle track 3 instead of playing it, with no window left to close.
    rig.editor.reset(); // the editor goes while its mute window is open
    playNote (38);
    EXPECT_EQ (triggers (2), 2);
    EXPECT_EQ (muteMask (rig), 1 << 4);
}

// Mute and scale windows ------------------------------------------------------

TEST (MuteWindow, MutedTracksAreFilledBoxesWithGlassNamesInAnEightByTwoGrid)
{
    EditorRig rig;
    rig.set (tarvo::ParamIds::mute (0), 1.0f);
    rig.set (tarvo::ParamIds::mute (10), 1.0f);
    const auto w = rig.editor->parts().lcd().mute().layout (kZone);

    const auto* title = textMark (w, "MUTE");
    ASSERT_NE (title, nullptr);
    expectBox (title->box, 275, 133, 419, 14.56f);
    const auto* hint = textMark (w, "STEPS OR TRACKS: MUTE     EXIT: CLOSE");
    ASSERT_NE (hint, nullptr);
    expectBox (hint->box, 275, 349 - 13.44f, 419, 13.44f);
    EXPECT_EQ (hint->ink, Ink::dim);

    // The grid below the title and gap, above the hint: 8 columns of 419 / 8, 2 rows.
    const float y1 = 133 + 14.56f + 6.72f, rowHeight = (216 - 14.56f - 6.72f - 13.44f) / 2, cw = 419.0f / 8;
    const auto fills = marksOf (w, Mark::Kind::fill);
    ASSERT_EQ (fills.size(), 3u); // the title band and the two muted tracks
    expectBox (fills[1].box, 275 + 2, y1 + 2, cw - 4, rowHeight - 4);
    // Index 10 falls in column 10 % 8 = 2 of the second row. With the margin of 2 on each side its
    // box starts at x 381.75 and y 246.92.
    expectBox (fills[2].box, 275 + 2 * cw + 2, y1 + rowHeight + 2, cw - 4, rowHeight - 4);

    const juce::StringArray names { "BD", "SD", "HT", "MT", "LT", "CP", "RS", "CB",
                                    "CH", "OH", "RD", "CR", "P1", "P2", "P3", "P4" };
    for (int t = 0; t < 16; ++t)
    {
        const auto* name = textMark (w, names[t]);
        ASSERT_NE (name, nullptr) << t;
        EXPECT_EQ (name->ink, t == 0 || t == 10 ? Ink::glass : Ink::bright) << t;
        EXPECT_EQ (name->place, Place::centre);
        EXPECT_NEAR (name->fontHeight, 13.44f, 1e-4f);
        EXPECT_NEAR (name->box.getX(), 275 + (float) (t % 8) * cw + 2, 1e-3f) << t;
    }
}

TEST (MuteWindow, ATinyWindowGivesNoNegativeSizes)
{
    EditorRig rig;
    // Both zones are smaller than the fixed parts. In the first, a column is 2.5 wide, less than
    // its margins of 4, and the height is below that of the title band. In the second, half the
    // width is 6 against margins of 8.
    for (const auto& w : { rig.editor->parts().lcd().mute().layout ({ 0.0f, 0.0f, 20.0f, 10.0f }),
                           rig.editor->parts().lcd().scale().layout ({ 0.0f, 0.0f, 12.0f, 18.0f }) })
        for (const auto& m : w.marks())
        {
            EXPECT_GE (m.box.getWidth(), 0.0f);
            EXPECT_GE (m.box.getHeight(), 0.0f);
        }
}

TEST (ScaleWindow, ShowsTheSelectedTracksLengthAndSpeed)
{
    struct Case
    {
        int speed;
        const char* shown;
    };
    // A speed past the last entry, here 5, shows as the fastest one instead of reading beyond the
    // names.
    const Case cases[] = { { 0, "1/4X" }, { 1, "1/2X" }, { 2, "1X" }, { 3, "2X" }, { 5, "2X" } };
    for (const auto& c : cases)
    {
        EditorRig rig;
        // Index 3 is MT, the name the title must show. Track, length and speed are set before the
        // layout is built, since it captures them as text at that moment.
        rig.processor.getLive().selectedTrack.store (3);
        auto& track = rig.processor.getPatterns().current().tracks[3];
        track.length = 24;
        track.speed = (std::uint8_t) c.speed;
        const auto w = rig.editor->parts().lcd().scale().layout (kZone);

        ASSERT_NE (textMark (w, "SCALE  MT"), nullptr);
        const auto outlines = marksOf (w, Mark::Kind::outline);
        ASSERT_EQ (outlines.size(), 2u);
        // The boxes start at y 158.28 and are 173.28 high. Each takes half the width, 209.5, less
        // 4 on either side, so they are 201.5 wide and start at x 279 and 488.5.
        const float boxTop = 133 + 14.56f + 6.72f + 4, boxHeight = 216 - 14.56f - 6.72f - 13.44f - 8;
        expectBox (outlines[0].box, 275 + 4, boxTop, 419 / 2.0f - 8, boxHeight);
        expectBox (outlines[1].box, 275 + 419 / 2.0f + 4, boxTop, 419 / 2.0f - 8, boxHeight);

        const auto* length = textMark (w, "24");
        const auto* speed = textMark (w, c.shown);
        ASSERT_NE (length, nullptr);
        ASSERT_NE (speed, nullptr) << c.speed;
        // Finding the texts does not show where they sit. The centres prove that the length is in
        // the left box and the speed in the right one.
        EXPECT_TRUE (outlines[0].box.contains (length->box.getCentre()));
        EXPECT_TRUE (outlines[1].box.contains (speed->box.getCentre()));
        EXPECT_NEAR (speed->box.getY(), boxTop + 15.68f, 1e-3f);
        ASSERT_NE (textMark (w, "A  LENGTH"), nullptr);
        ASSERT_NE (textMark (w, "B  SPEED"), nullptr);
        ASSERT_NE (textMark (w, "A: LENGTH   B: SPEED   TRACKS: CHOOSE   EXIT: CLOSE"), nullptr);
    }
}
