// What the screen paints while a window stays open: the project window on each
// page and each of the LCD's windows, for a minute of the injected clock with
// nothing changing (nothing after the first paints), then a change, which
// repaints its part; a pattern playing under the project window, and the window
// closing over it.
#include "EditorTestAccess.h"
#include "machines/ParamIds.h"
#include "project/PresetLibrary.h"
#include "ui/editor/LcdWindowPresses.h"
#include "ui/project/ProjectWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <optional>

namespace
{
using tarvo::test::EditorRig;
using tarvo::test::ScreenPaints;
using tarvo::ui::project::Page;
namespace ParamIds = tarvo::ParamIds;

constexpr int kMinuteMs = 60 * 1000;

// A window left open: a page of the project window, or an LCD window opened by the presses a user makes.
struct Opening
{
    const char* name;
    std::optional<Page> page;
    const char* lcdWindow;
};

const Opening kOpenings[] = {
    { "NoWindow", {}, nullptr },
    { "ProjectPage", Page::project, nullptr },
    { "SongPage", Page::song, nullptr },
    { "SamplesPage", Page::samples, nullptr },
    { "ShortcutsPage", Page::shortcuts, nullptr },
    { "MidiPage", Page::midi, nullptr },
    { "TempoWindow", {}, "tempo" },
    { "MasterFxPage", {}, "fx" },
    { "MuteWindow", {}, "mute" },
    { "ScaleWindow", {}, "scale" },
    { "SongWindow", {}, "song" },
    { "KitWindow", {}, "kit" },
};

// The editor on the screen, settled, with a window opened as the user opens it.
struct OpenWindow
{
    EditorRig rig;
    ScreenPaints screen { *rig.editor };
    tarvo::ui::ProjectWindow& project = rig.editor->getProjectWindow();

    explicit OpenWindow (const Opening& o)
    {
        rig.editor->getTopBar().commands().setClock ([this] { return rig.now; }); // the lights of the bar's presses
        rig.runFor (screen, 1000);
        if (o.lcdWindow != nullptr)
            for (const auto* id : tarvo::ui::panel::lcdWindowNamed (o.lcdWindow)->presses)
                for (const bool down : { true, false })
                    if (id != nullptr)
                    {
                        rig.editor->parts().inputs().pressRoad().pressCommand (id, down);
                        rig.runFor (screen, 100);
                    }
        if (o.page)
        {
            rig.editor->getTopBar().getHooks().onProject();
            project.showPage (*o.page);
        }
        rig.runFor (screen, 3000); // the window shows, the message its opening put on the LCD ends
    }

    // The screen's paints over some milliseconds, and the editor's and the project window's drawings among them.
    struct Paints
    {
        int screen, panel, window;
    };
    Paints paintsOver (int ms)
    {
        const Paints before { screen.paintCount(), rig.editor->paintCount(), project.paintCount() };
        rig.runFor (screen, ms);
        return { screen.paintCount() - before.screen, rig.editor->paintCount() - before.panel,
                 project.paintCount() - before.window };
    }
};

bool lcdWindowOpen (tarvo::ui::panel::SkinEditor& e)
{
    const auto& w = e.parts().windows();
    return w.tempoOpen() || w.fxOpen() || w.muteOpen() || w.scaleOpen() || w.songOpen() || w.kitOpen();
}

void PrintTo (const Opening& o, std::ostream* os) { *os << o.name; }

class QuietWindows : public ::testing::TestWithParam<Opening>
{
};
} // namespace

TEST_P (QuietWindows, NothingIsPaintedAgainForAMinuteWhileNothingChanges)
{
    const auto& o = GetParam();
    OpenWindow open (o);
    ASSERT_EQ (open.project.isVisible(), o.page.has_value());
    ASSERT_EQ (lcdWindowOpen (*open.rig.editor), o.lcdWindow != nullptr);
    if (o.page)
    {
        ASSERT_EQ (open.project.shownPage(), *o.page);
    }
    EXPECT_GE (open.rig.editor->paintCount(), 1) << "the editor was painted once at least";

    const auto minute = open.paintsOver (kMinuteMs);
    EXPECT_EQ (minute.panel, 0) << "the panel is painted again";
    EXPECT_EQ (minute.window, 0) << "the project window is painted again";
    EXPECT_EQ (minute.screen, 0) << "something is painted again";
}

INSTANTIATE_TEST_SUITE_P (OpenWindows, QuietWindows, ::testing::ValuesIn (kOpenings),
                          [] (const auto& test) { return std::string (test.param.name); });

namespace
{
// A change made while a window stays open, and whether the panel (the LCD's windows) or the project window shows it.
struct Change
{
    const char* name;
    Opening opening;
    std::function<void (EditorRig&)> make;
    bool onPanel;
};

void setParameter (EditorRig& rig, const juce::String& id, float normalised)
{
    rig.processor.getParameterTree().getParameter (id)->setValueNotifyingHost (normalised);
}

const Change kChanges[] = {
    { "TrackOnProjectPage", kOpenings[1], [] (EditorRig& r) { r.processor.getLive().selectedTrack.store (6); }, false },
    { "PresetWrittenOnProjectPage", kOpenings[1],
      [] (EditorRig&) { tarvo::PresetLibrary::folder().getChildFile ("Written.xml").replaceWithText ("<TARVO/>"); }, false },
    { "SongRowOnSongPage", kOpenings[2], [] (EditorRig& r) { r.processor.getSongEditing().insertRow (0); }, false },
    { "SampleOnSamplesPage", kOpenings[3],
      [] (EditorRig& r) {
          const auto wav = tarvo::test::writeWav (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quiet.wav"));
          r.processor.getSamples().loadSample (0, wav, true);
      },
      false },
    { "PickupOnMidiPage", kOpenings[5],
      [] (EditorRig& r) {
          auto& learn = r.processor.getMidiLearn();
          learn.setPickupActive (! learn.pickupEnabled()); }, false },
    { "TempoInTempoWindow", kOpenings[6], [] (EditorRig& r) { setParameter (r, ParamIds::seqBpm, 0.7f); }, true },
    { "EchoOnMasterFxPage", kOpenings[7], [] (EditorRig& r) { setParameter (r, ParamIds::kMasterFxIds[0], 0.9f); }, true },
    { "MuteInMuteWindow", kOpenings[8], [] (EditorRig& r) { setParameter (r, ParamIds::mute (3), 1.0f); }, true },
    { "ScaleInScaleWindow", kOpenings[9], [] (EditorRig& r) { setParameter (r, ParamIds::scale (0), 0.5f); }, true },
    { "SongRowInSongWindow", kOpenings[10], [] (EditorRig& r) { r.processor.getSongEditing().insertRow (0); }, true },
    { "TrackInKitWindow", kOpenings[11], [] (EditorRig& r) { r.processor.getLive().selectedTrack.store (6); }, true },
};

void PrintTo (const Change& c, std::ostream* os) { *os << c.name; }

class ChangesInOpenWindows : public ::testing::TestWithParam<Change>
{
};
} // namespace

TEST_P (ChangesInOpenWindows, AChangeIsPaintedThenTheWindowIsQuietAgain)
{
    const auto& c = GetParam();
    OpenWindow open (c.opening);
    open.paintsOver (1000);
    c.make (open.rig);
    const auto changed = open.paintsOver (1000);
    EXPECT_GE (c.onPanel ? changed.panel : changed.window, 1) << "the change is not shown";
    const auto after = open.paintsOver (5000);
    EXPECT_EQ (after.screen, 0);
}

INSTANTIATE_TEST_SUITE_P (OpenWindows, ChangesInOpenWindows, ::testing::ValuesIn (kChanges),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST (QuietWindows, AStatusMessageRepaintsTheStatusLineAloneAndAgainWhenItEnds)
{
    OpenWindow open (kOpenings[1]);
    auto& w = open.project;
    const auto status = open.rig.editor->getLocalArea (&w, w.sheetToWindow (w.layout().status));
    open.paintsOver (1000);
    ASSERT_TRUE (open.screen.pending().isEmpty()) << open.screen.pending().getBounds().toString();
    w.say ("PRESET SAVED");
    const auto asked = open.screen.pending().getBounds();
    EXPECT_TRUE (status.expanded (2).contains (asked)) << asked.toString() << " is beyond the status line " << status.toString();
    const auto said = open.paintsOver (1000);
    EXPECT_EQ (said.window, 1);
    EXPECT_EQ (said.panel, 0) << "the panel beneath is left alone";
    EXPECT_EQ (open.paintsOver (2500).window, 0) << "a message that stays is not painted again";
    EXPECT_EQ (open.paintsOver (1000).window, 1) << "the message ends: the idle text is painted";
    EXPECT_EQ (w.statusText(), "");
}

namespace
{
// A point of a control in the editor's pixels, at (fx, fy) of its rectangle.
juce::Point<int> pointOf (tarvo::ui::panel::SkinEditor& e, const char* id, float fx, float fy)
{
    const auto r = tarvo::ui::p2::find (id)->bounds().toFloat();
    return e.fromPanel ({ r.getX() + fx * r.getWidth(), r.getY() + fy * r.getHeight() }).roundToInt();
}

// The paints since the screen last forgot them whose area holds the point.
int paintsHolding (const ScreenPaints& screen, juce::Point<int> p)
{
    int n = 0;
    for (const auto& area : screen.paintedAreas())
        n += area.containsPoint (p) ? 1 : 0;
    return n;
}

class PlayingUnderTheProjectWindow : public ::testing::TestWithParam<Opening>
{
};
} // namespace

// A pattern plays for five seconds under the project window: the panel's lamps
// and pads beneath it change all the time, its own drawing does not. The window
// is not painted again, the panel's repaints leave its area out, and the parts of
// the lamps and pads beside it (step 1's pad on its left, the tempo LED above it)
// are painted as they change.
TEST_P (PlayingUnderTheProjectWindow, TheWindowIsNotPaintedAgainAndTheLampsBesideItAre)
{
    OpenWindow open (GetParam());
    auto& e = *open.rig.editor;
    open.rig.playPattern();
    open.paintsOver (1000); // playing begins: its message, the undo snapshot of the trigs
    open.screen.forgetPaintedAreas();
    const auto played = open.paintsOver (5000);
    ASSERT_TRUE (open.rig.processor.getSequencer().playing.load());

    const auto covered = open.project.getBounds();
    const auto besideStep1 = pointOf (e, "step1", 0.1f, 0.5f), aboveWindow = pointOf (e, "tempoLed", 0.5f, 0.1f);
    ASSERT_FALSE (covered.contains (besideStep1));
    ASSERT_FALSE (covered.contains (aboveWindow));
    EXPECT_EQ (played.window, 0) << "the project window is painted again";
    int intoWindow = 0;
    for (const auto& area : open.screen.paintedAreas())
        intoWindow += area.intersectsRectangle (covered) ? 1 : 0;
    EXPECT_EQ (intoWindow, 0) << "of " << open.screen.paintedAreas().size() << " paints reach under the window";
    EXPECT_GE (paintsHolding (open.screen, besideStep1), 4) << "step 1 is played, then left, twice at least";
    EXPECT_GE (paintsHolding (open.screen, aboveWindow), 10) << "the tempo LED blinks every beat";
}

INSTANTIATE_TEST_SUITE_P (ProjectPages, PlayingUnderTheProjectWindow, ::testing::ValuesIn (&kOpenings[1], &kOpenings[6]),
                          [] (const auto& test) { return std::string (test.param.name); });

namespace
{
// How the project window closes over a playing pattern, and the panel's theme.
struct Closing
{
    const char* name;
    bool dark;
    bool switchThemeWhileOpen;
    bool byCloseButton; // else the bar's PROJECT button
};

const Closing kClosings[] = {
    { "DarkByCloseButton", true, false, true },
    { "LightByProjectButton", false, false, false },
    { "DarkTurnedLightWhileOpen", true, true, true },
    { "LightTurnedDarkWhileOpen", false, true, false },
};

void PrintTo (const Closing& c, std::ostream* os) { *os << c.name; }

class ClosingOverAPlayingPattern : public ::testing::TestWithParam<Closing>
{
};

// Whether two pixels differ by more than a gradient's rounding: an LED cut by the
// window's edge is drawn in two paints, and the renderer's gradients round by the area painted.
bool unlike (juce::Colour a, juce::Colour b)
{
    const auto far = [] (juce::uint8 x, juce::uint8 y) { return std::abs ((int) x - (int) y) > 2; };
    return far (a.getAlpha(), b.getAlpha()) || far (a.getRed(), b.getRed()) || far (a.getGreen(), b.getGreen())
           || far (a.getBlue(), b.getBlue());
}

// The pixels of the area where a fresh paint of the whole editor differs from what the screen shows.
juce::String differences (tarvo::ui::panel::SkinEditor& e, const juce::Image& shown, juce::Rectangle<int> area)
{
    juce::Image fresh (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
    {
        juce::Graphics g (fresh);
        e.paintEntireComponent (g, true);
    }
    int n = 0;
    juce::String first;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (unlike (fresh.getPixelAt (x, y), shown.getPixelAt (x, y)) && n++ == 0)
                first = "(" + juce::String (x) + ", " + juce::String (y) + "): shown " + shown.getPixelAt (x, y).toDisplayString (true)
                        + ", drawn " + fresh.getPixelAt (x, y).toDisplayString (true);
    return n == 0 ? juce::String() : juce::String (n) + " pixels, first " + first;
}
} // namespace

// The project window closes while a pattern plays: the panel beneath it is
// painted whole once, in the theme the panel has then, and what the screen shows
// there is what the panel draws (sampled whole against a fresh paint of the editor).
TEST_P (ClosingOverAPlayingPattern, ThePanelBeneathIsPaintedWholeOnce)
{
    const auto& c = GetParam();
    OpenWindow open (kOpenings[0]);
    auto& e = *open.rig.editor;
    auto& hooks = e.getTopBar().getHooks();
    if (e.isDark() != c.dark)
        hooks.onDark();
    e.repaint(); // the screen shows the editor whole
    open.paintsOver (500);
    hooks.onProject();
    open.rig.playPattern();
    open.paintsOver (3000);
    if (c.switchThemeWhileOpen)
        hooks.onDark();
    open.paintsOver (1000);
    ASSERT_TRUE (open.project.isVisible());
    const auto covered = open.project.getBounds();

    if (c.byCloseButton)
        open.project.clickAt (open.project.button ("close")->zone.getCentre());
    else
        hooks.onProject();
    ASSERT_FALSE (open.project.isVisible());
    open.screen.forgetPaintedAreas();
    const auto closed = open.paintsOver (2000);
    EXPECT_EQ (closed.window, 0);
    int whole = 0;
    for (const auto& area : open.screen.paintedAreas())
        whole += area.containsRectangle (covered) ? 1 : 0;
    EXPECT_EQ (whole, 1) << "paints of the whole area beneath the window";

    e.tick (open.rig.now); // what the screen shows is the last tick's
    open.screen.paint();
    ASSERT_EQ (e.isDark(), c.dark != c.switchThemeWhileOpen);
    EXPECT_EQ (differences (e, open.screen.picture(), covered), "");
}

INSTANTIATE_TEST_SUITE_P (Themes, ClosingOverAPlayingPattern, ::testing::ValuesIn (kClosings),
                          [] (const auto& test) { return std::string (test.param.name); });
