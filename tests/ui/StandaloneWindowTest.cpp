// The standalone app in a real X window: an Xvfb display, pointer clicks by
// xdotool at the step pads' screen positions, a screenshot by scrot, the
// state the app keeps when its window is closed, and resizes by a window manager.
#include "project/PresetLibrary.h"
#include "support/XDisplaySession.h"
#include "ui/editor/PanelControls.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
using tarvo::test::XDisplaySession;
using tarvo::ui::panel::SkinEditor;

// The editor as the standalone app builds it, rendered offscreen: the picture
// that locates the editor inside the app's window.
struct StandaloneTwin
{
    std::unique_ptr<TarvoAudioProcessor> processor;
    std::unique_ptr<SkinEditor> editor;

    StandaloneTwin()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        processor = std::make_unique<TarvoAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        editor.reset (static_cast<SkinEditor*> (processor->createEditor()));
    }

    juce::Image picture() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    // The picture with steps 1 and 5 set, as the tests click them.
    juce::Image pictureWithSteps()
    {
        for (const char* pad : { "step1", "step5" })
        {
            editor->parts().inputs().pressRoad().pressCommand (pad, true);
            editor->parts().inputs().pressRoad().pressCommand (pad, false);
        }
        return picture();
    }

    // The centre of a control in editor pixels.
    juce::Point<int> centreOf (const char* id) const
    {
        const auto* c = tarvo::ui::p2::find (id);
        const auto r = c->bounds().toFloat() * editor->panelScale() + editor->panelBounds().getPosition().toFloat();
        return r.getCentre().roundToInt();
    }

    // The centre of the top bar's preset field in editor pixels.
    juce::Point<int> presetFieldCentre() const
    {
        auto& bar = editor->getTopBar();
        return bar.getPosition() + bar.labels().presetField().getBounds().getCentre();
    }

    juce::Rectangle<int> zoneOf (const char* id) const
    {
        const auto* c = tarvo::ui::p2::find (id);
        return (c->bounds().toFloat() * editor->panelScale() + editor->panelBounds().getPosition().toFloat())
            .getSmallestIntegerContainer();
    }
};

// Mean absolute difference of two pictures' channels over a zone, the second
// taken at an offset.
double difference (const juce::Image& a, juce::Rectangle<int> zone, const juce::Image& b, juce::Point<int> offset,
                   int stride)
{
    double sum = 0.0;
    int n = 0;
    for (int y = zone.getY(); y < zone.getBottom(); y += stride)
        for (int x = zone.getX(); x < zone.getRight(); x += stride)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x + offset.x, y + offset.y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                   + std::abs (p.getBlue() - q.getBlue());
            ++n;
        }
    return n > 0 ? sum / (3.0 * n) : 1e9;
}

// Where the editor's picture lies in the window's screenshot: the offset with
// the least difference, or nothing when no offset looks like the editor.
std::optional<juce::Point<int>> locate (const juce::Image& editor, const juce::Image& shot, juce::Point<int> window)
{
    const auto span = juce::Point<int> (shot.getWidth(), shot.getHeight()) - window;
    const int dx = span.x - editor.getWidth(), dy = span.y - editor.getHeight();
    if (dx < 0 || dy < 0)
        return std::nullopt;
    double best = 1e9;
    juce::Point<int> at;
    for (int y = 0; y <= std::min (dy, 80); ++y)
        for (int x = 0; x <= std::min (dx, 40); ++x)
        {
            const double d = difference (editor, editor.getBounds(), shot, window + juce::Point<int> (x, y), 23);
            if (d < best)
                best = d, at = window + juce::Point<int> (x, y);
        }
    if (best > 12.0)
        return std::nullopt;
    return at;
}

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

// Where the editor lies on the screen once its window paints, retried a bounded number of times.
std::optional<juce::Point<int>> findEditor (XDisplaySession& x, const juce::Image& editor, juce::Rectangle<int> window)
{
    std::optional<juce::Point<int>> origin;
    for (int attempt = 0; attempt < 100 && ! origin; ++attempt)
        if (const auto shot = x.screenshot(); shot.isValid())
            origin = locate (editor, shot, window.getPosition());
    return origin;
}

// Empty when one of a bounded number of screenshots shows what it should (`wrongIn`
// finds nothing wrong in it); else what was wrong in the last one.
juce::String untilAShotShows (XDisplaySession& x, const std::function<juce::String (const juce::Image&)>& wrongIn)
{
    juce::String why = "no screenshot";
    for (int attempt = 0; attempt < 40; ++attempt)
        if (const auto shot = x.screenshot(); shot.isValid())
            if ((why = wrongIn (shot)).isEmpty())
                return {};
    return why;
}

// Empty when the clicked pads' zones look like `lit` and step2's like itself unlit, in one
// of a bounded number of screenshots; else what the last one showed.
juce::String padsUnlike (XDisplaySession& x, StandaloneTwin& twin, juce::Point<int> origin, const juce::Image& unlit,
                         const juce::Image& lit)
{
    return untilAShotShows (x, [&] (const juce::Image& shot) {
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
        const auto found = findEditor (x, before, window);
        if (! found)
            return "the editor's picture was not found in the app's window " + window.toString();
        origin = *found;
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
    for (int attempt = 0; attempt < 100 && kitOne.getLastModificationTime() == written; ++attempt)
        app.x.screenshot(); // the app takes the key in its own time
    EXPECT_NE (kitOne.getLastModificationTime(), written) << "SAVE wrote nothing";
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
        twin.editor->tick (1000 + 33 * track);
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
    const auto origin = findEditor (x, picture, *window);
    ASSERT_TRUE (origin.has_value()) << "the editor's picture was not found in the app's window " << window->toString();
    // The keyboard focus: a click on the panel's empty foot.
    const auto panel = twin.editor->panelBounds();
    ASSERT_TRUE (x.click (*origin + juce::Point<int> (panel.getCentreX(), panel.getBottom() - 4))) << x.failure();

    // Which track the window shows selected: the one whose picture its track cells match.
    const auto shownTrack = [&] {
        const auto shot = x.screenshot();
        if (! shot.isValid())
            return -1;
        const auto cells = twin.zoneOf ("slot2").getUnion (twin.zoneOf ("slot4"));
        const double toSd = difference (selected[1], cells, shot, *origin, 2);
        const double toMt = difference (selected[3], cells, shot, *origin, 2);
        return toSd < toMt ? 1 : 3;
    };
    const auto waitForTrack = [&] (int track) {
        for (int attempt = 0; attempt < 20; ++attempt)
            if (shownTrack() == track)
                return true;
        return false;
    };
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE (x.tapKey ("s", 20)) << x.failure();
        ASSERT_TRUE (waitForTrack (1)) << "a tap on s did not select SD (round " << round << ")";
        ASSERT_TRUE (x.tapKey ("eacute", 20)) << x.failure();
        EXPECT_TRUE (waitForTrack (3)) << "a tap on e acute did not select MT (round " << round << ")";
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
    const auto origin = findEditor (x, twin.picture(), *window);
    ASSERT_TRUE (origin.has_value()) << "the editor's picture was not found in the app's window " << window->toString();

    // The preset menu, then its IMPORT PRESETS... entry by the keys (TIDY UP, NEW PRESET, RENAME... greyed without a preset).
    ASSERT_TRUE (x.click (*origin + twin.presetFieldCentre())) << x.failure();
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
    for (int attempt = 0; attempt < 100 && ! imported.existsAsFile(); ++attempt)
        juce::Thread::sleep (100); // the app imports on its own job
    EXPECT_TRUE (imported.existsAsFile()) << "the typed name chose no file: nothing was imported into "
                                          << imported.getParentDirectory().getFullPathName();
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
// unpainted window, in one of a bounded number of screenshots; else what the last one showed.
juce::String unpaintedPoints (XDisplaySession& x, juce::Rectangle<int> window)
{
    constexpr int kBlack = 24; // the darkest panel colour sums its channels to far more
    return untilAShotShows (x, [&] (const juce::Image& shot) {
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
                              << ", which holds no editor size allowed";
        EXPECT_EQ (unpaintedPoints (app.x, window), "") << "the panel does not fill the window " << window.toString();
    }
    ASSERT_EQ (app.close(), "");
}
