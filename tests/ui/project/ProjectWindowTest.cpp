/*
 * Drives the project window through clicks, ticks and arrow keys and checks what it shows and
 * which calls its pages get. The rig swaps the pages of a real editor's window for recorders that
 * share one log. Tests that compare the exact log clear it just before the step under test,
 * because opening and switching pages write to it too. Time moves by hand: one tick() counts as
 * one period of the window's timer.
 */
#include "../editor/EditorTestAccess.h"

#include "ui/project/ProjectWindow.h"

#include <gtest/gtest.h>

using tarvo::ui::ProjectWindow;
using tarvo::ui::project::Page;

namespace
{
// A page that writes down every call the window makes to it.
struct RecordingPage : tarvo::ui::project::ProjectPage
{
    juce::StringArray& log;
    juce::String name;
    // Runs inside trackChanging(), after the note is logged. Empty unless a test sets it, hence
    // the check there: calling an empty std::function throws.
    std::function<void()> onTrackChanging;

    RecordingPage (juce::StringArray& l, juce::String n) : log (l), name (std::move (n)) {}

    void note (const juce::String& what) { log.add (name + " " + what); }
    // Only calls with the shown flag are logged, so laying out a hidden page leaves no trace in
    // the exact logs the tests compare.
    void layout (const tarvo::ui::project::Layout&, bool shown) override
    {
        if (shown)
            note ("layout");
    }
    void click (juce::Point<int> p) override { note ("click " + p.toString()); }
    void shown() override { note ("shown"); }
    void opened() override { note ("opened"); }
    void closing() override { note ("closing"); }
    void moveSelection (int d) override { note ("move " + juce::String (d)); }
    void sideArrow (int d) override { note ("side " + juce::String (d)); }
    void trackChanging (int t) override
    {
        note ("track " + juce::String (t));
        if (onTrackChanging)
            onTrackChanging();
    }
};

struct ProjectWindowRig : tarvo::test::EditorRig
{
    ProjectWindow& window = editor->getProjectWindow();
    juce::StringArray log;

    // Puts in a recorder for each page, named by its tab label, so a log line reads "MIDI opened".
    // Clearing drops whatever installing wrote. The window is still closed here; tests that need
    // it showing must open it.
    ProjectWindowRig()
    {
        for (int p = 0; p < tarvo::ui::project::kPages; ++p)
            window.installPage ((Page) p, std::make_unique<RecordingPage> (log, tarvo::ui::project::kTabLabels[(size_t) p]));
        log.clear();
    }

    void clickButton (const juce::String& id) { window.clickAt (window.layout().button (id).getCentre()); }
    void clickTab (Page p) { window.clickAt (window.layout().tabs[(size_t) p].getCentre()); }
    bool key (int code, juce::ModifierKeys mods = {}) { return window.arrowKey (juce::KeyPress (code, mods, 0)); }
};

constexpr Page kAllPages[] = { Page::project, Page::song, Page::samples, Page::shortcuts, Page::midi };
} // namespace

TEST (ProjectWindow, TheBarsProjectHookOpensAndClosesIt)
{
    ProjectWindowRig rig;
    auto& w = rig.window;
    EXPECT_EQ (rig.editor->getProjectWindow().getBounds(), juce::Rectangle<int> (81, 89, 1188, 655));
    EXPECT_FALSE (w.isVisible());
    EXPECT_EQ (w.tickPeriodMs(), 0);
    EXPECT_EQ (w.shownPage(), Page::project);

    rig.editor->getTopBar().getHooks().onProject();
    EXPECT_TRUE (w.isVisible());
    EXPECT_FALSE (w.hasKeyboardFocus (true)) << "opening takes no keyboard focus";
    EXPECT_EQ (w.tickPeriodMs(), 125) << "8 Hz";
    EXPECT_TRUE (rig.log.contains ("PROJECT opened") && rig.log.contains ("MIDI opened"));

    // Leaves MIDI showing and a message running, the two things the reopened window must still
    // have. PROJECT is told of the closing although MIDI is on show.
    rig.clickTab (Page::midi);
    w.say ("PROFILE SAVED");
    rig.editor->getTopBar().getHooks().onProject();
    EXPECT_FALSE (w.isVisible());
    EXPECT_EQ (w.tickPeriodMs(), 0) << "the timer stops with the window";
    EXPECT_TRUE (rig.log.contains ("PROJECT closing"));
    w.tick();
    EXPECT_EQ (w.statusLine().msLeft(), 4000) << "while hidden it does nothing";

    rig.editor->getTopBar().getHooks().onProject();
    EXPECT_EQ (w.shownPage(), Page::midi) << "it reopens on the page it showed";
    EXPECT_EQ (w.statusText(), "PROFILE SAVED") << "closing keeps the status line";
}

TEST (ProjectWindow, AStatusMessageLasts32TicksAt8Hz)
{
    ProjectWindowRig rig;
    auto& w = rig.window;
    w.open();
    w.say ("PRESET SAVED");
    // 4000 ms at 125 ms a tick make 32 ticks: 31 leave 125 ms, the next one reaches 0 and empties
    // the text.
    for (int i = 0; i < 31; ++i)
        w.tick();
    EXPECT_EQ (w.statusText(), "PRESET SAVED") << "31 ticks are 3875 ms";
    w.tick();
    EXPECT_EQ (w.statusText(), "");
    EXPECT_EQ (w.statusLine().msLeft(), 0);

    w.say ("ONE");
    // 20 ticks use 2500 ms of ONE. Had TWO taken over the 1500 ms left, it would vanish after 12
    // ticks.
    for (int i = 0; i < 20; ++i)
        w.tick();
    w.say ("TWO");
    for (int i = 0; i < 31; ++i)
        w.tick();
    EXPECT_EQ (w.statusText(), "TWO") << "a new message restarts the 4000 ms";
    w.tick();
    EXPECT_EQ (w.statusText(), "");
}

TEST (ProjectWindow, TicksAt30HzWhileAPatternChangeIsQueued)
{
    ProjectWindowRig rig;
    auto& w = rig.window;
    w.open();
    rig.processor.getPatterns().queuePending (5);
    ASSERT_GE (rig.processor.getPatterns().pendingIndex(), 0);
    w.say ("QUEUED");
    // This one tick sees the queued pattern, changes the period to 33 ms and only then counts
    // down, leaving 3967 rather than 3875.
    w.tick();
    EXPECT_EQ (w.tickPeriodMs(), 33);
    EXPECT_EQ (w.statusLine().msLeft(), 4000 - 33) << "the tick subtracts the new period";
    rig.processor.getPatterns().dropPending();
    w.tick();
    EXPECT_EQ (w.tickPeriodMs(), 125);
}

TEST (ProjectWindow, ASoftTakeoverMessageReachesTheStatusLine)
{
    ProjectWindowRig rig;
    auto& w = rig.window;
    w.open();
    w.tick();
    EXPECT_EQ (w.statusText(), "") << "messages from before the window are not shown";
    rig.processor.getMidiLearn().messages().postPickup ("PICKUP: TURN KNOB 3 UP", "K3 UP");
    // The tick fetches the message and counts down in the same call, so 3875 ms are left. Of the
    // two texts posted, the status line takes the first.
    w.tick();
    EXPECT_EQ (w.statusText(), "PICKUP: TURN KNOB 3 UP");
    EXPECT_EQ (w.statusLine().msLeft(), 4000 - 125);
}

TEST (ProjectWindow, CloseAnswersOnEveryPageLightDarkOnlyOnProjectAndShortcuts)
{
    struct Case
    {
        Page page;
        bool lightDark;
    };
    const Case cases[] = { { Page::project, true },
                           { Page::song, false },
                           { Page::samples, false },
                           { Page::shortcuts, true },
                           { Page::midi, false } };
    for (const auto& c : cases)
    {
        ProjectWindowRig rig;
        auto& w = rig.window;
        w.open();
        rig.clickTab (c.page);
        ASSERT_EQ (w.shownPage(), c.page);
        const auto band = w.layout().tabBand;
        // A fixed spot in the tab band, so the same point is tried on each page whether or not a
        // button answers there. The window starts dark: on PROJECT and SHORTCUTS the click turns
        // it light, elsewhere the theme must stay.
        w.clickAt ({ band.getRight() - 95, band.getY() + 13 });
        EXPECT_EQ (! w.theme().dark, c.lightDark) << (int) c.page;
        EXPECT_EQ (w.theme().ink, c.lightDark ? tarvo::ui::project::Theme::kBright : tarvo::ui::project::Theme::kGlass);
        rig.log.clear();
        rig.clickButton ("close");
        EXPECT_FALSE (w.isVisible()) << (int) c.page;
        EXPECT_TRUE (rig.log.contains ("PROJECT closing"));
    }
}

TEST (ProjectWindow, TabsSwitchPagesAndLayOutAgain)
{
    ProjectWindowRig rig;
    auto& w = rig.window;
    w.open();
    // The first round clicks the tab that is already showing, and it too must log both calls. The
    // page hears shown before its layout.
    for (auto p : kAllPages)
    {
        rig.log.clear();
        rig.clickTab (p);
        const juce::String name = tarvo::ui::project::kTabLabels[(size_t) p];
        EXPECT_EQ (w.shownPage(), p);
        EXPECT_EQ (rig.log, juce::StringArray (name + " shown", name + " layout")) << name;
        EXPECT_EQ (w.layout().presetList.isEmpty(), p != Page::project) << name;
    }

    rig.clickTab (Page::project);
    // Storing the bank alone moves no cells. Clicking the tab on show forces a layout, after which
    // bank index 2 has cell 32 in view and cell 0 hidden.
    rig.processor.getPatterns().bankShown.store (2);
    EXPECT_TRUE (w.layout().patternCells[32].isEmpty()) << "the cells follow at the next layout";
    rig.clickTab (Page::project);
    EXPECT_FALSE (w.layout().patternCells[32].isEmpty());
    EXPECT_TRUE (w.layout().patternCells[0].isEmpty());
}

TEST (ProjectWindow, ButtonsTakePartOnlyOnTheirPageAndBeforeThePage)
{
    ProjectWindowRig rig;
    auto& w = rig.window;
    w.open();
    int stops = 0, saves = 0;
    w.button ("songStop")->action = [&] { ++stops; };
    const auto stop = w.layout().button ("songStop").getCentre();

    rig.clickTab (Page::midi);
    rig.log.clear();
    w.clickAt (stop);
    EXPECT_EQ (stops, 0) << "a SONG strip button does nothing on another page";
    EXPECT_EQ (rig.log, juce::StringArray ("MIDI click " + stop.toString()));

    rig.clickTab (Page::song);
    rig.log.clear();
    w.clickAt (stop);
    EXPECT_EQ (stops, 1);
    EXPECT_TRUE (rig.log.isEmpty()) << "the button took the click";

    rig.clickTab (Page::project);
    const auto save = w.layout().button ("save").getCentre();
    rig.log.clear();
    // The button is on its own page but has no action yet, so the click goes on to the page. Once
    // an action is set, the button takes the next click.
    w.clickAt (save);
    EXPECT_EQ (rig.log, juce::StringArray ("PROJECT click " + save.toString())) << "a button without action takes no part";
    w.button ("save")->action = [&] { ++saves; };
    w.clickAt (save);
    EXPECT_EQ (saves, 1);

    // getRight() and getBottom() are the first coordinates past the zone, so both clicks miss; the
    // top left corner is inside and closes the window.
    const auto close = w.layout().button ("close");
    w.clickAt ({ close.getRight(), close.getCentreY() });
    w.clickAt ({ close.getCentreX(), close.getBottom() });
    EXPECT_TRUE (w.isVisible()) << "zones are half-open: the right and bottom edges are outside";
    w.clickAt ({ close.getX(), close.getY() });
    EXPECT_FALSE (w.isVisible());

    // Lookup goes by id, not label: two buttons read DELETE, and an unknown id gives null, which
    // callers must allow for.
    EXPECT_EQ (w.button ("nothing"), nullptr);
    EXPECT_EQ (w.button ("rowDel")->label, "DELETE");
    EXPECT_EQ (w.button ("midiDelete")->label, "DELETE");
}

TEST (ProjectWindow, ArrowKeysAreTakenOnEveryPageWhileItShows)
{
    for (auto p : kAllPages)
    {
        ProjectWindowRig rig;
        const juce::String name = tarvo::ui::project::kTabLabels[(size_t) p];
        rig.window.open();
        rig.window.showPage (p);
        rig.log.clear();
        EXPECT_TRUE (rig.key (juce::KeyPress::leftKey)) << name << ": Left never reaches the bar's preset browsing";
        EXPECT_TRUE (rig.key (juce::KeyPress::rightKey)) << name;
        EXPECT_TRUE (rig.key (juce::KeyPress::upKey)) << name;
        EXPECT_TRUE (rig.key (juce::KeyPress::downKey)) << name;
        // Left and Right go to the page on show, Up and Down to a list: MIDI's own on the MIDI
        // page, PROJECT's on the others. On SONG, Left logs "SONG side -1" but Up logs "PROJECT
        // move -1".
        const juce::String list = p == Page::midi ? "MIDI" : "PROJECT";
        EXPECT_EQ (rig.log, juce::StringArray (name + " side -1", name + " side 1", list + " move -1", list + " move 1"))
            << name;
        EXPECT_FALSE (rig.key (juce::KeyPress::leftKey, juce::ModifierKeys::commandModifier)) << name;
        EXPECT_FALSE (rig.key ('a')) << name;

        rig.window.close();
        EXPECT_FALSE (rig.key (juce::KeyPress::rightKey)) << "hidden: the keys are the editor's";
        EXPECT_FALSE (rig.key (juce::KeyPress::upKey));
    }
}

TEST (ProjectWindow, ChoosingATrackWarnsThePagesThenSelectsIt)
{
    ProjectWindowRig rig;
    auto& selected = rig.processor.getLive().selectedTrack;
    // -1 is no track, so the check below fails if the hook never runs.
    int seenBefore = -1;
    auto page = std::make_unique<RecordingPage> (rig.log, "PROJECT");
    page->onTrackChanging = [&] { seenBefore = selected.load(); };
    rig.window.installPage (Page::project, std::move (page));
    selected.store (2);

    rig.window.chooseTrack (7);
    EXPECT_EQ (seenBefore, 2) << "the page hears of the change before it happens";
    EXPECT_EQ (selected.load(), 7);
    // Indices out of range are clamped to 0..15, not refused. The window was never opened, so
    // choosing a track works while it is hidden.
    rig.window.chooseTrack (22);
    EXPECT_EQ (selected.load(), 15);
    rig.window.chooseTrack (-3);
    EXPECT_EQ (selected.load(), 0);
}

TEST (ProjectWindow, CommonPaintingFollowsTheTheme)
{
    ProjectWindowRig rig;
    auto& w = rig.window;
    w.open();
    // Paints a new snapshot on each call, so a reading shows the theme of that moment. At scale 1
    // an image pixel is one window coordinate.
    const auto pixel = [&w] (juce::Point<int> p) {
        return w.createComponentSnapshot (w.getLocalBounds(), true, 1.0f).getPixelAt (p.x, p.y);
    };
    const auto tab = w.layout().tabs[0].getTopLeft() + juce::Point<int> (3, 15);
    const auto inside = w.layout().body.getCentre();
    using tarvo::ui::project::Theme;
    EXPECT_EQ (pixel ({ 1, 1 }), Theme::kGlass) << "dark: a light frame";
    EXPECT_EQ (pixel (inside), Theme::kBright);
    EXPECT_EQ (pixel (tab), Theme::kGlass) << "the shown tab is filled with ink";
    rig.clickButton ("inverser");
    EXPECT_EQ (pixel ({ 1, 1 }), Theme::kBright);
    EXPECT_EQ (pixel (inside), Theme::kGlass);
    EXPECT_EQ (pixel (tab), Theme::kBright);

    tarvo::test::EditorRig another;
    EXPECT_TRUE (another.editor->getProjectWindow().theme().dark) << "the theme is not stored";
}
