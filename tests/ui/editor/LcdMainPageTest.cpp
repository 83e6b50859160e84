// The LCD's main page as a trace list: the tempo digits, the knob cells with
// their values and lock marks, the status line, the master-effects page, the
// waveform view and the way back to the steps.
#include "EditorTestAccess.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "ui/editor/LcdMainPage.h"
#include "tests/support/EveryLocale.h"

#include <gtest/gtest.h>

using tarvo::lcd::Screen;
using tarvo::test::EditorRig;
using tarvo::test::writeWav;
using tarvo::ui::panel::EditorTestAccess;

namespace
{
// The pointer leads into the screen's own trace list, so it is valid only while that screen lives.
// Callers that dereference it keep the screen in a local variable; a temporary will do only for a
// comparison with nullptr.
const Screen::Trace* findText (const Screen& s, const juce::String& text)
{
    for (const auto& t : s.traces())
        if (t.kind == Screen::Kind::text && t.text == text)
            return &t;
    return nullptr;
}

// The traces of one kind whose origin lies in an LCD rectangle.
std::vector<Screen::Trace> tracesIn (const Screen& s, Screen::Kind kind, juce::Rectangle<float> r)
{
    // A rectangle includes its left and top edges but not its right and bottom ones, so
    // neighbouring cells never share a trace. A 1 x 1 rectangle therefore picks out traces that
    // start at one whole-number position, such as the status line at (2, 48).
    std::vector<Screen::Trace> out;
    for (const auto& t : s.traces())
        if (t.kind == kind && r.contains (t.x, t.y))
            out.push_back (t);
    return out;
}

// A catalogue machine with at most n parameters.
int machineWithAtMost (int n)
{
    // The first match in registry order wins and service machines are passed over. When nothing
    // fits the result is -1, which the caller must check before it selects a machine.
    for (int m = 0; m < tarvo::MachineRegistry::count(); ++m)
        if (tarvo::MachineRegistry::get (m).layout.count <= n && ! tarvo::MachineRegistry::isService (m))
            return m;
    return -1;
}

} // namespace

TEST (LcdMainPage, TempoIsRoundedToATenthBeforeItIsSplit)
{
    struct Case
    {
        double bpm;
        int whole, tenth;
    };
    // 99.95f widened to double lies just below 99.95, yet it must still come out as 100.0 like the
    // double does. Values that would need four whole digits stop at 999.9: 999.96 would otherwise
    // round to 1000.0. Negative tempos give 0.0.
    const Case cases[] = {
        { 120.0, 120, 0 }, { 99.95, 100, 0 }, { (double) 99.95f, 100, 0 }, { 99.94, 99, 9 },
        { 133.33, 133, 3 }, { 1500.0, 999, 9 },  { 999.96, 999, 9 },          { -4.0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto d = tarvo::lcd::tempoDigits (c.bpm);
        EXPECT_EQ (d.whole, c.whole) << c.bpm;
        EXPECT_EQ (d.tenth, c.tenth) << c.bpm;
    }
}

TEST (LcdMainPage, TempoShowsLargeDigitsAndASmallTenth)
{
    EditorRig rig;
    // Each tempo here has a tenth of 0 once rounded, so one lookup of ".0" serves all three. 99.95
    // is the telling one: splitting before rounding would leave "99" as the whole part.
    for (auto [bpm, whole] : { std::pair { 120.0f, "120" }, { 99.95f, "100" }, { 300.0f, "300" } })
    {
        rig.set (tarvo::ParamIds::seqBpm, bpm);
        const auto screen = rig.mainPage();
        const auto* big = findText (screen, whole);
        const auto* tenth = findText (screen, ".0");
        ASSERT_NE (big, nullptr) << bpm;
        ASSERT_NE (tenth, nullptr) << bpm;
        EXPECT_EQ (big->scale, 2);
        // In the 3 x 5 font a digit at scale 2 is 10 high, so it runs from 3 to 13. The tenth
        // starts at 8 and is 5 high, which ends at 13 as well, so the two share a bottom edge.
        EXPECT_EQ (big->y, 3.0f);
        EXPECT_EQ (tenth->scale, 1);
        EXPECT_EQ (tenth->y, 8.0f);
        EXPECT_GT (tenth->x, big->x);
        EXPECT_EQ (findText (screen, "99"), nullptr);
    }
    EXPECT_FALSE (rig.editor->parts().lcd().mainPage().zones().tempo.isEmpty());
}

TEST (LcdMainPage, AKnobThatDrivesNothingShowsDashesWithoutRingOrZone)
{
    EditorRig rig;
    const int machine = machineWithAtMost (5);
    ASSERT_GE (machine, 0);
    // The machine must be selected before the knob definitions are read, because they follow the
    // machine on the track.
    rig.processor.getMachines().select (0, machine);
    const int n = tarvo::MachineRegistry::get (machine).layout.count;
    const int knob = 7; // beyond the machine's parameters, RTRG and RTIM
    ASSERT_FALSE (tarvo::KnobPages::hasTarget (rig.processor.getKnobs().definition (knob))) << n;

    const auto screen = rig.mainPage();
    // Knob cells are 20 x 32 and start at x 47, four to a row. Knob 7 is column 3 of the second
    // row, so its cell starts at (107, 32) and its centred text sits at 117.
    const auto cell = juce::Rectangle<float> (47 + 20 * 3, 32, 20, 32);
    const auto texts = tracesIn (screen, Screen::Kind::text, cell);
    // Exactly one text means the cell has neither a label nor a value, just the dashes.
    ASSERT_EQ (texts.size(), 1u);
    EXPECT_EQ (texts[0].text, "--");
    EXPECT_EQ (texts[0].anchor, Screen::Anchor::centre);
    EXPECT_EQ (texts[0].x, 57.0f + 20 * 3);
    EXPECT_TRUE (tracesIn (screen, Screen::Kind::ring, cell).empty());
    EXPECT_TRUE (rig.editor->parts().lcd().mainPage().zones().knobs[(size_t) knob].isEmpty());
    EXPECT_FALSE (rig.editor->parts().lcd().mainPage().zones().knobs[0].isEmpty()) << "a knob that drives a parameter has its zone";
    // The rectangle covers all eight cells, 47 + 81 being the right edge at 128. Seven rings mean
    // that knob 7 is the only one without a target.
    EXPECT_EQ (tracesIn (screen, Screen::Kind::ring, { 47, 0, 81, 64 }).size(), 7u);
}

TEST (LcdMainPage, ValueTextsAreShortened)
{
    struct Case
    {
        const char* text;
        int n;
        const char* shown;
    };
    // A unit after a number is dropped, but the "x2" in "4 x2" stays. Decimals are cut, not
    // rounded, and a point left at the end goes too. The limit spares whole digits in front of a
    // decimal point: "1234567.8" keeps all seven, while "123456" has no point and is cut to five
    // characters.
    const Case cases[] = {
        { "250 ms", 5, "250" },     { " -3.0 dB ", 5, "-3.0" }, { "OFF", 5, "OFF" },     { "12.345", 5, "12.34" },
        { "1234567.8", 5, "1234567" }, { "123456", 5, "12345" }, { "12. Hz", 5, "12" },   { "4 x2", 5, "4 X2" },
        { "sine", 5, "SINE" },     { "", 5, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tarvo::lcd::shortValue (c.text, c.n), c.shown) << c.text;
}

TEST (LcdMainPage, KnobValueTextsAndDimInks)
{
    EditorRig rig;
    auto& panel = rig.processor.getPanel();
    panel.trackPage.store (3); // ROUT: DIST, VOL, PAN, DEL, REV, LFOS, LFOD, LFOM
    auto screen = rig.mainPage();
    // Only the top 9 rows of a cell are searched, so the label is found and not the value below
    // it. Knob 5, for instance, is column 1 of the second row and searches from (67, 32). A cell
    // without a label gives -1, which matches no ink.
    const auto inkOfLabel = [&] (const Screen& s, int knob) {
        const auto c = knob % 4, y0 = knob < 4 ? 0 : 32;
        const auto t = tracesIn (s, Screen::Kind::text, { 47.0f + 20 * c, (float) y0, 20, 9 });
        return t.empty() ? -1 : (int) t[0].ink;
    };
    EXPECT_EQ (inkOfLabel (screen, 0), 2);
    EXPECT_EQ (inkOfLabel (screen, 3), 2) << "DEL while the master effects are on";
    // A screen is a finished drawing, so flags changed here show only after the page is drawn
    // again. VOL's neighbour DIST is checked once more afterwards to prove that the dimming is not
    // applied to the whole page.
    rig.processor.getLive().fxOn.store (false);
    rig.processor.getLive().lfoOn.store (false);
    screen = rig.mainPage();
    EXPECT_EQ (inkOfLabel (screen, 0), 2);
    EXPECT_EQ (inkOfLabel (screen, 3), 1) << "DEL dims with the master effects off";
    EXPECT_EQ (inkOfLabel (screen, 4), 1) << "REV";
    for (int k = 5; k < 8; ++k)
        EXPECT_EQ (inkOfLabel (screen, k), 1) << "LFO knobs dim with the LFOs off";

    // VOL's text is a number and a unit: the cell shows round(127 v), halves to even.
    EXPECT_EQ (rig.editor->parts().lcd().mainPage().screenValue (1, 0.5f, 5), "64");
    // 0.3 x 127 is 38.1, shown as 38. The 0.5 above gives 63.5, which lies halfway and goes to the
    // even 64.
    EXPECT_EQ (rig.editor->parts().lcd().mainPage().screenValue (1, 0.3f, 5), "38");
}

TEST (LcdMainPage, StepAndPatternLocksMarkTheLabels)
{
    EditorRig rig;
    auto& step = rig.processor.getPatterns().current().tracks[0].steps[2];
    step.trig = 1;
    // The lock is stored on step index 2 of track 0, the same step that is held next. The held
    // step is what makes its lock show on the label.
    ASSERT_TRUE (step.setLock (1, 0.25f));
    EditorTestAccess::holdPad (*rig.editor, 2);
    ASSERT_TRUE (rig.processor.getPatternEditing().setPatternLock (0, 0, 0.6f));
    // One drawing carries both kinds of mark, the step lock on knob 1 and the pattern lock on knob
    // 0, so they are told apart by position: the marks start at x 68 and x 48, one unit inside
    // their cells.
    const auto screen = rig.mainPage();

    // Knob 1 (lock target 1) is locked on the held step: a bright box with the label in ink 0.
    const auto box = tracesIn (screen, Screen::Kind::fill, { 68, 2, 1, 1 });
    ASSERT_EQ (box.size(), 1u);
    EXPECT_EQ (box[0].w, 19.0f);
    EXPECT_EQ (box[0].h, 7.0f);
    const auto label1 = tracesIn (screen, Screen::Kind::text, { 67, 0, 20, 9 });
    ASSERT_EQ (label1.size(), 1u);
    // Ink 0 is the off colour, so the letters appear as gaps in the bright box.
    EXPECT_EQ (label1[0].ink, 0);

    // Knob 0 has a pattern lock: its label is framed.
    const auto frame = tracesIn (screen, Screen::Kind::frame, { 48, 2, 1, 1 });
    ASSERT_EQ (frame.size(), 1u);
    EXPECT_EQ (frame[0].w, 19.0f);
    EXPECT_TRUE (tracesIn (screen, Screen::Kind::frame, { 68, 2, 1, 1 }).empty()) << "a step lock wins";

    // The status line summarises the held step.
    const auto status = tracesIn (screen, Screen::Kind::text, { 2, 48, 1, 1 });
    // The line counts steps from one, so step index 2 reads S3.
    ASSERT_EQ (status.size(), 1u);
    EXPECT_TRUE (status[0].text.startsWith ("S3")) << status[0].text;
}

TEST (LcdMainPage, StatusLineShowsElevenCharactersOfAMessage)
{
    EditorRig rig;
    // The first eleven characters are "PATTERN A01", and the rest waits for the scroll. No tick
    // runs here, so the line stays at its start.
    EditorTestAccess::showMessage (*rig.editor, "PATTERN A01 COPIED", 45);
    auto status = tracesIn (rig.mainPage(), Screen::Kind::text, { 2, 48, 1, 1 });
    ASSERT_EQ (status.size(), 1u);
    EXPECT_EQ (status[0].text, "PATTERN A01");
    EXPECT_EQ (status[0].ink, 2);

    // An empty text with no ticks takes the message away, and the line falls back to the track's
    // own text in dim ink.
    EditorTestAccess::showMessage (*rig.editor, "", 0);
    status = tracesIn (rig.mainPage(), Screen::Kind::text, { 2, 48, 1, 1 });
    ASSERT_EQ (status.size(), 1u);
    EXPECT_EQ (status[0].text, "NOTE 36") << "no sample: the track's pad note";
    EXPECT_EQ (status[0].ink, 1);
}

TEST (LcdMainPage, DraggingLevelOrMasterShowsItsValueOnTheStatusLine)
{
    struct Case
    {
        const char* knob;
        const char* prefix;
        bool fxPage; // the master-effects page shows the legend on its footer line
    };
    // A new rig for each case keeps the dragged value and the open page of one case out of the
    // next.
    for (const auto& c : { Case { "level", "LEV ", false }, Case { "master", "MAST ", false }, Case { "level", "LEV ", true } })
    {
        SCOPED_TRACE (c.knob);
        EditorRig rig;
        auto& e = *rig.editor;
        if (c.fxPage)
            e.parts().lcd().windowSwitch().openMasterFx (0);
        // The main page writes the legend at (2, 48) and the master-effects page at (3, 55), so
        // the search has to follow the page that is open.
        const juce::Rectangle<float> line = c.fxPage ? juce::Rectangle<float> (3, 55, 1, 1) : juce::Rectangle<float> (2, 48, 1, 1);
        // The knob's bounds are in unscaled panel units. They are multiplied by the panel scale
        // first and then moved by the panel's position in the editor; adding the position first
        // would scale it too.
        const auto at = tarvo::ui::p2::find (c.knob)->bounds().toFloat().getCentre() * e.panelScale()
                        + e.panelBounds().getPosition().toFloat();
        // The events are built by hand and passed straight to the editor's handlers. Each one
        // gives its own position as the mouse-down position, so a drag distance taken from the
        // event itself would be zero.
        const auto mouse = [&e] (juce::Point<float> p) {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p,
                                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, &e, &e, now, p, now, 1, false);
        };
        const juce::String paramId = juce::String (c.knob) == "level" ? tarvo::ParamIds::level (0)
                                                                      : juce::String (tarvo::ParamIds::masterGain);
        // The pointer refers to the live value, so reading it after the drag gives whatever the
        // drag left there. The test can then compare texts without knowing how far 36 pixels turn
        // the knob.
        const auto* value = rig.processor.getParameterTree().getRawParameterValue (paramId);

        e.mouseDown (mouse (at));
        e.mouseDrag (mouse (at.translated (0, -36)));
        auto status = tracesIn (rig.mainPage(), Screen::Kind::text, line);
        ASSERT_EQ (status.size(), 1u);
        // The value has one decimal and the whole line is cut to eleven characters: a level of -3
        // would read "LEV -3.0".
        EXPECT_EQ (status[0].text, (c.prefix + juce::String (value->load(), 1)).substring (0, 11));
        e.mouseUp (mouse (at.translated (0, -36)));
        // The page is drawn again after the release, since the earlier traces still hold the
        // legend.
        status = tracesIn (rig.mainPage(), Screen::Kind::text, line);
        ASSERT_EQ (status.size(), 1u);
        EXPECT_FALSE (status[0].text.startsWith (c.prefix)) << "the legend ends with the drag: " << status[0].text;
    }
}

TEST (LcdMainPage, ALongMessageScrollsThroughTheStatusLineOnceWithTheTicks)
{
    EditorRig rig;
    const juce::String text = "STEP 13 HELD -- TURN A KNOB, EXIT TO RELEASE";
    // Anything but exactly one text at the line's position gives "(none)", so a missing or doubled
    // line shows up as a wrong part in the comparisons below.
    const auto statusLine = [&rig] {
        const auto status = tracesIn (rig.mainPage(), Screen::Kind::text, { 2, 48, 1, 1 });
        return status.size() == 1 ? status[0].text : juce::String ("(none)");
    };
    const auto before = statusLine();
    EditorTestAccess::showMessage (*rig.editor, text, 45);

    juce::StringArray shown; // each part the line showed, with the ticks it showed for
    juce::Array<int> ticksShown;
    // The message lasts longer than the 45 ticks asked for, since the scroll alone needs at least
    // 15 + 32 x 4 + 15 = 158. The cap of 1000 ends the loop if a message should never run out.
    for (int tick = 0; rig.editor->messageTicksLeft() > 0 && tick < 1000; ++tick)
    {
        const auto line = statusLine();
        // A new entry starts only when the text changes, so equal lines in a row add to one tick
        // count. A scroll that jumped back or repeated would add entries and break the size check.
        if (shown.isEmpty() || shown[shown.size() - 1] != line)
        {
            shown.add (line);
            ticksShown.add (0);
        }
        ticksShown.getReference (ticksShown.size() - 1)++;
        rig.ticks (1);
    }
    // The text has 44 characters and the line shows 11, which gives 44 - 11 + 1 = 34 different
    // parts. The loop below indexes the text by entry number, so this must hold first.
    ASSERT_EQ (shown.size(), text.length() - 11 + 1) << "one character at a time, once: " << shown.joinIntoString ("|");
    for (int i = 0; i < shown.size(); ++i)
    {
        EXPECT_EQ (shown[i], text.substring (i, i + 11));
        // The first and last parts stay for at least 15 ticks so that both ends can be read; the
        // parts between them need at least 4.
        EXPECT_GE (ticksShown[i], i == 0 || i == shown.size() - 1 ? 15 : 4) << shown[i];
    }
    EXPECT_EQ (statusLine(), before) << "the line clears once the text has been read";

    EditorTestAccess::showMessage (*rig.editor, text, 45);
    // Forty ticks outlast the opening rest but not the scroll, so the line stands somewhere in the
    // middle. Showing the same text again must then leave it there, as no tick runs in between.
    rig.ticks (40);
    const auto midway = statusLine();
    EXPECT_NE (midway, text.substring (0, 11));
    EditorTestAccess::showMessage (*rig.editor, text, 45);
    EXPECT_EQ (statusLine(), midway) << "the same text shown again keeps its place";
}

TEST (LcdMainPage, TrackColumnShowsPresetPatternAndMachine)
{
    EditorRig rig;
    rig.processor.getLive().selectedTrack.store (2);
    auto screen = rig.mainPage();
    ASSERT_NE (findText (screen, "UNTITLED"), nullptr);
    ASSERT_NE (findText (screen, "PAT A01"), nullptr);
    const auto* length = findText (screen, "16ST");
    ASSERT_NE (length, nullptr);
    EXPECT_EQ (length->anchor, Screen::Anchor::right);
    // The traces are searched by hand because findText needs the exact text, and here only parts
    // of the machine line and its height are fixed.
    bool machineLine = false;
    for (const auto& t : screen.traces())
        machineLine |= t.kind == Screen::Kind::text && t.text.contains ("HT") && t.text.endsWith ("SYNT") && t.y == 56.0f;
    EXPECT_TRUE (machineLine);
    EXPECT_FALSE (rig.editor->parts().lcd().mainPage().zones().machine.isEmpty());

    // Banks count from zero, so 3 is bank D. The prompt appears while the pads are set to pick a
    // pattern.
    rig.processor.getPatterns().bankShown.store (3);
    rig.processor.getPatterns().padsPickPattern.store (true);
    EXPECT_NE (findText (rig.mainPage(), "BANK D ?"), nullptr);
}

// The preset box and the message line show names in capitals as typed, whatever locale the host set.
TEST (LcdMainPage, NamesShowInCapitalsInEveryLocale)
{
    EditorRig rig;
    // A String made directly from a char pointer expects plain ASCII, so the names have to be
    // decoded as UTF-8 explicitly.
    const auto text = [] (const char* utf8) { return juce::String (juce::CharPointer_UTF8 (utf8)); };
    // Accents must survive the capitals, and the final sigma has to become the same capital as the
    // ordinary one. Every name has at most eleven characters, so the message line can show it
    // whole without scrolling.
    const struct
    {
        const char* name;
        const char* box;
    } cases[] = {
        { "Ström Żółw", "STRÖM ŻÓŁW" },
        { "ärger", "ÄRGER" },
        { "λόγος ς", "ΛΌΓΟΣ Σ" },
        { "ёлка-їжак", "ЁЛКА-ЇЖАК" },
        { "Kick 808", "KICK 808" },
    };
    tarvo::test::inEveryLocale ([&] {
        for (const auto& c : cases)
        {
            // The box shows the file's name without its folder and extension. The file is never
            // created, as only its path matters here.
            rig.processor.getPresets().setCurrentPreset (juce::File ("/presets").getChildFile (text (c.name) + ".xml"));
            EXPECT_NE (findText (rig.mainPage(), text (c.box)), nullptr) << c.name;
            EditorTestAccess::showMessage (*rig.editor, text (c.name), 45);
            const auto line = tracesIn (rig.mainPage(), Screen::Kind::text, { 2, 48, 1, 1 });
            ASSERT_EQ (line.size(), 1u) << c.name;
            EXPECT_EQ (line[0].text, text (c.box)) << c.name;
        }
    });
}

TEST (LcdMainPage, MasterEffectsPageTakesTheLeftColumn)
{
    EditorRig rig;
    // An index past the last page still opens one: 7 lands on page 3, which the message calls DYN.
    rig.editor->parts().lcd().windowSwitch().openMasterFx (7);
    EXPECT_TRUE (EditorTestAccess::fxPageOpen (*rig.editor));
    EXPECT_EQ (rig.processor.getPanel().masterFxPage.load(), 3);
    EXPECT_EQ (rig.editor->messageText(), "MASTER FX: DYN");
    auto screen = rig.mainPage();
    ASSERT_NE (findText (screen, "MASTER FX"), nullptr);
    ASSERT_NE (findText (screen, "ACTIVE"), nullptr);
    // The page takes over the left column, so the pattern line must be gone while the effects
    // title stands there.
    EXPECT_EQ (findText (screen, "PAT A01"), nullptr);
    for (const auto& zone : rig.editor->parts().lcd().mainPage().zones().fxPages)
        EXPECT_FALSE (zone.isEmpty());

    rig.processor.getLive().fxOn.store (false);
    // Opening a page while the effects are off changes the message: it now tells how to turn them
    // on instead of naming the page.
    rig.editor->parts().lcd().windowSwitch().openMasterFx (0);
    EXPECT_EQ (rig.editor->messageText(), "MASTER FX OFF -- PRESS GLOBAL");
    screen = rig.mainPage();
    ASSERT_NE (findText (screen, "FN+GLOBAL"), nullptr);
    for (const auto& t : tracesIn (screen, Screen::Kind::ring, { 47, 0, 81, 64 }))
        EXPECT_EQ (t.ink, 1) << "master-effect knobs dim while the effects are off";

    // The hook closes the page when it is already open. A masterFxPage of -1 stands for no page,
    // so the flag and the number have to change together.
    rig.editor->getTopBar().getHooks().onFx();
    EXPECT_FALSE (EditorTestAccess::fxPageOpen (*rig.editor));
    EXPECT_EQ (rig.processor.getPanel().masterFxPage.load(), -1);
}

TEST (LcdMainPage, SampleTrackShowsItsWaveformAndNoKnobZones)
{
    EditorRig rig;
    const auto file = writeWav (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kick_01.wav"));
    ASSERT_TRUE (rig.processor.getSamples().loadSample (0, file, true));
    // The view has a value only while the waveform is shown, so it is checked before the drawing
    // is examined.
    const auto view = rig.editor->parts().lcd().mainPage().waveformView();
    ASSERT_TRUE (view.has_value());
    const auto screen = rig.mainPage();
    // The waveform takes the knobs' place. Their zones must be empty as well as their rings
    // absent, or a press on the waveform could still turn a knob that isn't shown.
    EXPECT_TRUE (tracesIn (screen, Screen::Kind::ring, { 47, 0, 81, 64 }).empty());
    for (const auto& zone : rig.editor->parts().lcd().mainPage().zones().knobs)
        EXPECT_TRUE (zone.isEmpty());
    // The underscore of the file name shows as a space, and the sample's length in seconds follows
    // the name.
    EXPECT_NE (findText (screen, "KICK 01 0.10S"), nullptr);
    EXPECT_GT (screen.pixel (50 + 37, 31), 0) << "the waveform is written into the raster";

    rig.processor.getPanel().trackPage.store (1);
    EXPECT_FALSE (rig.editor->parts().lcd().mainPage().waveformView().has_value()) << "only on the machine page";
}

TEST (LcdMainPage, BackToStepsClosesPagesAndTurnsGridEditOn)
{
    EditorRig rig;
    // The lines up to the call set each state that the way back has to undo: an open effects page,
    // a held function key and pad, grid edit off, pattern picking and a pending knob assignment.
    // Without them the checks below could pass with nothing done.
    rig.editor->parts().lcd().windowSwitch().openMasterFx (1);
    EditorTestAccess::setFunction (*rig.editor, true);
    EditorTestAccess::holdPad (*rig.editor, 4);
    rig.processor.getPanel().gridEdit.store (false);
    rig.processor.getPatterns().padsPickPattern.store (true);
    rig.processor.getMidiInput().knobCcLearn.store (2);
    rig.processor.getLive().selectedTrack.store (1);
    rig.editor->parts().lcd().windowSwitch().backToSteps();
    EXPECT_FALSE (EditorTestAccess::fxPageOpen (*rig.editor));
    EXPECT_EQ (rig.processor.getPanel().masterFxPage.load(), -1);
    EXPECT_TRUE (rig.processor.getPanel().gridEdit.load());
    EXPECT_FALSE (rig.processor.getPatterns().padsPickPattern.load());
    // -1 means that no knob is waiting for a controller.
    EXPECT_EQ (rig.processor.getMidiInput().knobCcLearn.load(), -1);
    // The message names the selected track, index 1, so the track choice survives the return to
    // the steps.
    EXPECT_EQ (rig.editor->messageText(), "STEPS SD");
    EXPECT_EQ (rig.editor->messageTicksLeft(), 40);
}
