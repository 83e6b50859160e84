// The standalone app in a real X window: an Xvfb display, pointer clicks by
// xdotool at the step pads' screen positions, a screenshot by scrot, the
// state the app keeps when its window is closed, and resizes by a window manager.
#include "project/PresetLibrary.h"
#include "support/StandaloneTwin.h"
#include "support/XDisplaySession.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
using tarvo::test::difference;
using tarvo::test::locate;
using tarvo::test::StandaloneTwin;
using tarvo::test::XDisplaySession;
using tarvo::ui::panel::SkinEditor;

// The processor state the app kept in its settings file when its window closed.
std::unique_ptr<TarvoAudioProcessor> keptState()
{
    const auto settings = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/TARVO.settings");
    if (! settings.existsAsFile())
        return ADD_FAILURE() << "no settings file at " << settings.getFullPathName(), nullptr;
    const auto xml = juce::parseXML (settings);
    if (xml == nullptr)
        return ADD_FAILURE() << "the settings file is not XML", nullptr;
    juce::String base64;
    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == "filterState")
            base64 = value->getStringAttribute ("val");
    juce::MemoryBlock state;
    if (! state.fromBase64Encoding (base64))
        return ADD_FAILURE() << "no filterState in the settings file", nullptr;
    auto kept = std::make_unique<TarvoAudioProcessor>();
    kept->setStateInformation (state.getData(), (int) state.getSize());
    return kept;
}

// Where the editor lies on the screen once its window paints: empty, else why not.
juce::String findEditor (XDisplaySession& x, const juce::Image& editor, juce::Rectangle<int> window,
                         juce::Point<int>& origin)
{
    return x.untilAShotShows ([&] (const juce::Image& shot) {
        const auto found = locate (editor, shot, window.getPosition());
        if (found)
            origin = *found;
        return found ? juce::String() : "the editor's picture was not found in the app's window " + window.toString();
    });
}

// Empty when the clicked pads' zones look like `lit` and step2's like itself unlit in a
// screenshot; else what the last one showed.
juce::String padsUnlike (XDisplaySession& x, StandaloneTwin& twin, juce::Point<int> origin, const juce::Image& unlit,
                         const juce::Image& lit)
{
    return x.untilAShotShows ([&] (const juce::Image& shot) {
        juce::String why;
        for (const char* pad : { "step1", "step5", "step2" })
        {
            const auto zone = twin.zoneOf (pad);
            const double toLit = difference (lit, zone, shot, origin, 2);
            const double toDark = difference (unlit, zone, shot, origin, 2);
            const bool clicked = juce::String (pad) != "step2";
            if (clicked ? toLit >= toDark : toLit > 6.0)
                why << pad << ": difference to lit " << toLit << ", to unlit " << toDark << "; ";
        }
        return why;
    });
}

// The app on a private display, next to the twin that tells what its editor shows
// before and after steps 1 and 5 are set. Each step is empty when done, else why not.
struct WindowFlow
{
    StandaloneTwin twin;
    const juce::Image before = twin.picture();
    const juce::Image after = twin.pictureWithSteps();
    XDisplaySession x;
    juce::Rectangle<int> window;
    juce::Point<int> origin;

    juce::String start()
    {
        if (! juce::File (TARVO_STANDALONE_APP).existsAsFile())
            return "the standalone app is not built: " TARVO_STANDALONE_APP;
        return x.start() ? juce::String() : x.failure();
    }

    // Launches the app and finds its editor on the screen (it paints a moment after its window maps).
    juce::String open()
    {
        if (! x.launch (juce::File (TARVO_STANDALONE_APP)))
            return x.failure();
        const auto shown = x.waitForWindow ("TARVO");
        if (! shown)
            return x.failure();
        window = *shown;
        if (const auto why = findEditor (x, before, window, origin); why.isNotEmpty())
            return why;
        return x.moveTo (window.getPosition() + juce::Point<int> (2, 2)) ? juce::String() : x.failure();
    }

    // Clicks steps 1 and 5, then moves the pointer off the pads.
    juce::String clickSteps()
    {
        for (const char* pad : { "step1", "step5" })
            if (! x.click (origin + twin.centreOf (pad)))
                return x.failure();
        return x.moveTo (window.getPosition() + juce::Point<int> (2, 2)) ? juce::String() : x.failure();
    }

    // Steps 1 and 5 look lit on the screen, and an untouched pad like itself.
    juce::String stepsLit() { return padsUnlike (x, twin, origin, before, after); }

    juce::String close() { return x.closeWindow() && x.waitForExit() ? juce::String() : x.failure(); }
};
} // namespace

TEST (StandaloneWindow, ClickedStepPadsLightAndAreKept)
{
    WindowFlow app;
    ASSERT_EQ (app.start(), "");
    ASSERT_EQ (app.open(), "");
    ASSERT_EQ (app.clickSteps(), "");
    // Each pad's zone must look like the lit pad, and an untouched pad like itself.
    ASSERT_EQ (app.stepsLit(), "") << "the clicked pads' LEDs are not lit in the screenshot";
    ASSERT_EQ (app.close(), "");

    // The app keeps its state in its settings file when its window closes.
    const auto kept = keptState();
    ASSERT_NE (kept, nullptr);
    const auto& pattern = kept->getPatterns().current();
    const int track = kept->getLive().selectedTrack.load();
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (pattern.tracks[(size_t) track].steps[(size_t) s].trig == 1, s == 0 || s == 4) << "step " << s + 1;
}

// The last preset loads at the first start; the steps clicked over it are there after
// a restart, not the preset as it is on disk.
TEST (StandaloneWindow, ARestartKeepsTheEditsMadeOverTheLastPreset)
{
    WindowFlow app;
    ASSERT_EQ (app.start(), "");
    {
        const auto other = std::make_unique<TarvoAudioProcessor>();
        ASSERT_TRUE (juce::File (other->getPresetSaving().saveNamed ("Kit one")).existsAsFile()) << "the last preset";
    }
    ASSERT_EQ (app.open(), "");
    ASSERT_EQ (app.clickSteps(), "");
    ASSERT_EQ (app.stepsLit(), "") << "the clicked pads are not lit";
    ASSERT_EQ (app.close(), "");

    ASSERT_EQ (app.open(), "");
    EXPECT_EQ (app.stepsLit(), "") << "after the restart the clicked steps are gone";
    ASSERT_EQ (app.close(), "");
}

// The last preset (a step on 9) loads at the first start, steps 1 and 5 are clicked over
// it; after a restart UNDO (Ctrl+Z) has nothing before the kept state, and SAVE (Ctrl+S)
// writes that work into the preset's file: its steps 1, 5 and 9, not the blank project.
TEST (StandaloneWindow, UndoAfterARestartKeepsTheWorkThatSaveWrites)
{
    WindowFlow app;
    ASSERT_EQ (app.start(), "");
    juce::File kitOne;
    {
        const auto other = std::make_unique<TarvoAudioProcessor>();
        other->getPatterns().pattern (0).tracks[0].steps[8].trig = 1;
        other->getPatterns().markEdited (0);
        kitOne = juce::File (other->getPresetSaving().saveNamed ("Kit one"));
        ASSERT_TRUE (kitOne.existsAsFile()) << "the last preset";
    }
    ASSERT_EQ (app.open(), "");
    ASSERT_EQ (app.clickSteps(), "");
    ASSERT_EQ (app.stepsLit(), "") << "the clicked pads are not lit";
    ASSERT_EQ (app.close(), "");

    ASSERT_EQ (app.open(), "");
    ASSERT_TRUE (app.x.click (app.origin + app.twin.centreOf ("tempoLed"))) << app.x.failure(); // the keys go to the window
    ASSERT_TRUE (app.x.key ("ctrl+z")) << app.x.failure(); // UNDO
    const auto written = kitOne.getLastModificationTime();
    ASSERT_TRUE (app.x.key ("ctrl+s")) << app.x.failure(); // SAVE
    EXPECT_TRUE (app.x.waitUntil ([&] { return kitOne.getLastModificationTime() != written; }, "SAVE wrote nothing"))
        << app.x.failure();
    ASSERT_EQ (app.close(), "");

    const auto saved = std::make_unique<TarvoAudioProcessor>();
    ASSERT_TRUE (saved->getPresetLoading().load (kitOne, tarvo::PresetPart::whole));
    const auto& track = saved->getPatterns().current().tracks[0];
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (track.steps[(size_t) s].trig == 1, s == 0 || s == 4 || s == 8) << "step " << s + 1 << " in the saved file";
}

// A pad key on é, tapped as a drummer taps (20 ms) on a French map, in the
// real window: each tap selects its track, as s selects SD.
TEST (StandaloneWindow, ShortTapsOnPadKeysSelectTheirTracksOnAFrenchMap)
{
    const auto app = juce::File (TARVO_STANDALONE_APP);
    ASSERT_TRUE (app.existsAsFile()) << "the standalone app is not built: " << app.getFullPathName();
    StandaloneTwin twin;
    const auto picture = twin.picture();
    // The editor with each track selected: what the window must show after the taps.
    std::map<int, juce::Image> selected;
    for (const int track : { 1, 3 })
    {
        twin.processor->getLive().selectedTrack.store (track);
        twin.editor->tick ((juce::uint32) (1000 + 33 * track));
        selected[track] = twin.picture();
    }
    {
        // The set-up the app reads: the pad key of MT on é (233), as the plate offers it.
        auto& learn = twin.processor->getMidiLearn();
        ASSERT_TRUE (learn.file().getParentDirectory().createDirectory());
        ASSERT_TRUE (learn.file().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<MIDILEARN key3=\"233\"/>\r\n"));
    }

    XDisplaySession x;
    ASSERT_TRUE (x.start()) << x.failure();
    ASSERT_TRUE (x.setKeyboardLayout ("fr")) << x.failure();
    ASSERT_TRUE (x.launch (app)) << x.failure();
    const auto window = x.waitForWindow ("TARVO");
    ASSERT_TRUE (window.has_value()) << x.failure();
    juce::Point<int> origin;
    ASSERT_EQ (findEditor (x, picture, *window, origin), "");
    // The keyboard focus: a click on the panel's empty foot.
    const auto panel = twin.editor->panelBounds();
    ASSERT_TRUE (x.click (origin + juce::Point<int> (panel.getCentreX(), panel.getBottom() - 4))) << x.failure();

    // Empty once the window shows the track selected: its track cells match that track's
    // picture more than the other's.
    const auto shows = [&] (int track) {
        return x.untilAShotShows ([&] (const juce::Image& shot) {
            const auto cells = twin.zoneOf ("slot2").getUnion (twin.zoneOf ("slot4"));
            const double toSd = difference (selected[1], cells, shot, origin, 2);
            const double toMt = difference (selected[3], cells, shot, origin, 2);
            return (toSd < toMt) == (track == 1) ? juce::String()
                                                  : "the track cells differ by " + juce::String (toSd)
                                                        + " from SD selected, by " + juce::String (toMt) + " from MT";
        });
    };
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE (x.tapKey ("s", 20)) << x.failure();
        ASSERT_EQ (shows (1), "") << "a tap on s did not select SD (round " << round << ")";
        ASSERT_TRUE (x.tapKey ("eacute", 20)) << x.failure();
        EXPECT_EQ (shows (3), "") << "a tap on e acute did not select MT (round " << round << ")";
    }
    ASSERT_TRUE (x.closeWindow()) << x.failure();
    ASSERT_TRUE (x.waitForExit()) << x.failure();
}

// The preset import chooser in the app's window, as the framework's own dialog
// shows it where the desktop has none: a file name typed into its field and
// Return import that file.
TEST (StandaloneWindow, TheImportChoosersFileNameFieldTakesTyping)
{
    const auto app = juce::File (TARVO_STANDALONE_APP);
    ASSERT_TRUE (app.existsAsFile()) << "the standalone app is not built: " << app.getFullPathName();
    const auto downloads = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads");
    ASSERT_TRUE (downloads.createDirectory());
    ASSERT_TRUE (juce::File (TARVO_STATE_CORPUS_DIR).getChildFile ("edited.xml").copyFileTo (downloads.getChildFile ("typed-in.xml")));
    StandaloneTwin twin;

    XDisplaySession x;
    ASSERT_TRUE (x.start()) << x.failure();
    ASSERT_TRUE (x.launch (app)) << x.failure();
    const auto window = x.waitForWindow ("TARVO");
    ASSERT_TRUE (window.has_value()) << x.failure();
    juce::Point<int> origin;
    ASSERT_EQ (findEditor (x, twin.picture(), *window, origin), "");

    // The preset menu, then its IMPORT PRESETS... entry by the keys (TIDY UP, NEW PRESET, RENAME... greyed without a preset).
    ASSERT_TRUE (x.click (origin + twin.presetFieldCentre())) << x.failure();
    ASSERT_TRUE (x.waitForWindow ("menu").has_value()) << x.failure();
    for (const char* k : { "Down", "Down", "Down", "Return" })
        ASSERT_TRUE (x.key (k)) << x.failure();
    const auto dialog = x.waitForWindow ("Import presets \\(\\.zip or \\.xml\\)"); // read as a pattern
    ASSERT_TRUE (dialog.has_value()) << x.failure();

    // The file name field lies above the dialog's buttons.
    ASSERT_TRUE (x.click ({ dialog->getCentreX(), dialog->getBottom() - 65 })) << x.failure();
    ASSERT_TRUE (x.type ("typed-in.xml")) << x.failure();
    ASSERT_TRUE (x.key ("Return")) << x.failure();

    const auto imported = tarvo::PresetLibrary::folder().getChildFile ("typed-in.xml");
    EXPECT_TRUE (x.waitUntil ([&] { return imported.existsAsFile(); }, // the app imports on its own job
                              "the typed name chose no file: nothing was imported into "
                                  + imported.getParentDirectory().getFullPathName()))
        << x.failure();
}

namespace
{
// The editor size the editor's own constrainer makes of a size; an allowed size it keeps.
juce::Point<int> constrainedEditorSize (SkinEditor& editor, juce::Point<int> size)
{
    juce::Rectangle<int> r (0, 0, size.x, size.y);
    editor.getConstrainer()->checkBounds (r, r, {}, false, false, false, false);
    return r.getBottomRight();
}

// The window's points the panel must cover: near its lower corners, its sides and its
// centre, inside the black bands the editor leaves above and below a panel that fills
// its width (19 pixels at the largest size).
std::vector<juce::Point<int>> panelPoints (juce::Rectangle<int> window)
{
    constexpr int kInset = 40;
    const auto r = window.reduced (kInset);
    return { r.getBottomLeft(), r.getBottomRight() - juce::Point<int> (1, 1), { r.getX(), r.getCentreY() },
             { r.getRight() - 1, r.getCentreY() }, r.getCentre() };
}

// Empty when every point of the window shows the panel rather than the black of an
// unpainted window in a screenshot; else what the last one showed.
juce::String unpaintedPoints (XDisplaySession& x, juce::Rectangle<int> window)
{
    constexpr int kBlack = 24; // the darkest panel colour sums its channels to far more
    return x.untilAShotShows ([&] (const juce::Image& shot) {
        juce::String why;
        for (const auto p : panelPoints (window))
        {
            const auto c = shot.getPixelAt (p.x, p.y);
            if (c.getRed() + c.getGreen() + c.getBlue() < kBlack)
                why << p.toString() << " is " << c.toDisplayString (false) << "; ";
        }
        return why;
    });
}
} // namespace

// The window manager resizes the window (the road of a maximise key or a tiling layout) to
// the largest and the smallest sizes the editor allows, and to sizes outside them, each
// once the window already has the allowed size nearest to it: the window takes an allowed
// size (the one asked for when it was allowed) and the panel fills it.
TEST (StandaloneWindow, AWindowTheWindowManagerResizesIsLaidOutWhole)
{
    WindowFlow app;
    ASSERT_EQ (app.start(), "");
    ASSERT_TRUE (app.x.startWindowManager()) << app.x.failure();
    ASSERT_EQ (app.open(), "");
    auto& editor = *app.twin.editor;
    // What the window adds around the editor (its border, the framework's notification line).
    const auto frame = app.window.getBottomRight() - app.window.getPosition() - juce::Point<int> (editor.getWidth(), editor.getHeight());
    const auto largest = constrainedEditorSize (editor, { 100000, 100000 }) + frame;
    const auto smallest = constrainedEditorSize (editor, { 1, 1 }) + frame;
    struct Resize
    {
        const char* what;
        juce::Point<int> asked;
        bool allowed;
    };
    const Resize resizes[] {
        { "the largest size", largest, true },
        { "above it (2532 x 1545)", { 2532, 1545 }, false },
        { "the smallest size", smallest, true },
        { "below it", smallest - juce::Point<int> (200, 100), false },
    };
    for (const auto& r : resizes)
    {
        SCOPED_TRACE (r.what);
        ASSERT_TRUE (app.x.resizeWindow (r.asked)) << app.x.failure();
        juce::Rectangle<int> window;
        const bool settled = app.x.waitUntil (
            [&] {
                const auto now = app.x.windowBounds();
                if (! now)
                    return false;
                window = *now;
                const auto size = window.getBottomRight() - window.getPosition();
                return constrainedEditorSize (editor, size - frame) == size - frame && (! r.allowed || size == r.asked);
            },
            "");
        EXPECT_TRUE (settled) << "the window stays at " << window.getWidth() << " x " << window.getHeight()
                              << ", which holds no editor size allowed" << app.x.failure();
        EXPECT_EQ (unpaintedPoints (app.x, window), "") << "the panel does not fill the window " << window.toString();
    }
    ASSERT_EQ (app.close(), "");
}
