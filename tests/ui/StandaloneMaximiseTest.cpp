// The standalone app's window maximised by a window manager (openbox) on screens
// of two sizes: the editor takes the largest allowed size inside the window,
// centred on the panel's black, and un-maximising gives the window back the size
// it had before. Each step waits on what it checks; a failing test keeps the last
// screenshot beside its log.
#include "support/StandaloneTwin.h"
#include "support/XDisplaySession.h"
#include "ui/editor/EditorFit.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::difference;
using tarvo::test::locate;
using tarvo::test::StandaloneTwin;
using tarvo::test::XDisplaySession;

struct Screen
{
    const char* name;
    juce::Point<int> size;
};

void PrintTo (const Screen& s, std::ostream* out) { *out << s.name; }

juce::Point<int> sizeOf (juce::Rectangle<int> r) { return { r.getWidth(), r.getHeight() }; }

// The app on a screen of its own with openbox, next to the twin that tells what its
// editor shows at a size. Each step is empty when done, else why not.
struct MaximiseFlow
{
    explicit MaximiseFlow (const Screen& s) : screen (s) {}

    const Screen screen;
    StandaloneTwin twin;
    XDisplaySession x;
    juce::Rectangle<int> window;
    juce::Point<int> frame;  // what the window adds to the editor's size
    juce::Point<int> inset;  // the editor's top-left in the window at an allowed size
    juce::Image lastShot;

    juce::String open()
    {
        if (! juce::File (TARVO_STANDALONE_APP).existsAsFile())
            return "the standalone app is not built: " TARVO_STANDALONE_APP;
        if (! x.start (screen.size) || ! x.startWindowManager() || ! x.launch (juce::File (TARVO_STANDALONE_APP)))
            return x.failure();
        const auto shown = x.waitForWindow ("TARVO");
        if (! shown)
            return x.failure();
        window = *shown;
        const auto opening = twin.picture();
        std::optional<juce::Point<int>> origin;
        const bool found = x.waitUntil (
            [&] {
                lastShot = x.screenshot();
                return lastShot.isValid() && (origin = locate (opening, lastShot, window.getPosition())).has_value();
            },
            "the editor's picture was not found in the app's window " + window.toString());
        if (! found)
            return failure();
        inset = *origin - window.getPosition();
        frame = sizeOf (window) - juce::Point<int> (twin.editor->getWidth(), twin.editor->getHeight());
        return {};
    }

    // Waits until the window has the size; the wait fails with the size it kept.
    juce::String waitForSize (juce::Point<int> size)
    {
        const bool reached = x.waitUntil (
            [&] {
                if (const auto now = x.windowBounds())
                    window = *now;
                return sizeOf (window) == size;
            },
            "");
        if (reached)
            return {};
        lastShot = x.screenshot();
        return "the window is " + window.toString() + ", not " + size.toString() + failure();
    }

    juce::String maximise() { return x.setMaximised (true) ? waitForSize (screen.size) : failure(); }

    juce::String unmaximise() { return x.setMaximised (false) ? juce::String() : failure(); }

    // Waits until a screenshot shows the panel's four corners where the held layout puts
    // them and the panel's black around the editor.
    juce::String heldLayoutShown()
    {
        auto& editor = *twin.editor;
        const auto size = tarvo::ui::largestAllowedWithin (*editor.getConstrainer(), sizeOf (window) - frame);
        editor.setSize (size.x, size.y);
        const auto picture = twin.picture();
        const auto block = tarvo::ui::centredWithin (window, size + frame);
        const auto origin = block.getPosition() + inset;
        juce::String why;
        const bool shown = x.waitUntil (
            [&] {
                lastShot = x.screenshot();
                why = lastShot.isValid() ? layoutWrongIn (picture, origin, block) : "no screenshot";
                return why.isEmpty();
            },
            "");
        return shown ? juce::String() : "the editor at " + size.toString() + " centred in " + window.toString() + ": " + why + failure();
    }

    // What the screenshot shows unlike the held layout: a corner of the panel unlike the
    // twin's, or a band beside the editor that is not black.
    juce::String layoutWrongIn (const juce::Image& picture, juce::Point<int> origin, juce::Rectangle<int> block) const
    {
        constexpr double kLike = 12.0;
        constexpr int kBlack = 24;
        juce::String why;
        const auto panel = twin.editor->panelBounds();
        // An eighth of the panel at each corner: knobs, labels and pads, not just its plain edge.
        const auto patch = juce::Rectangle<int> (panel.getWidth() / 8, panel.getHeight() / 8);
        for (const auto corner : { patch.withPosition (panel.getTopLeft()), patch.withPosition (panel.getTopRight()).translated (-patch.getWidth(), 0),
                                   patch.withPosition (panel.getBottomLeft()).translated (0, -patch.getHeight()),
                                   patch.withPosition (panel.getBottomRight() - patch.getBottomRight()) })
            if (const double d = difference (picture, corner, lastShot, origin, 3); d > kLike)
                why << "the panel's corner " << (corner + origin).toString() << " differs by " << d << "; ";
        for (const auto p : { juce::Point<int> ((window.getX() + block.getX()) / 2, block.getCentreY()),
                              juce::Point<int> ((block.getRight() + window.getRight()) / 2, block.getCentreY()),
                              juce::Point<int> (block.getCentreX(), (window.getY() + block.getY()) / 2),
                              juce::Point<int> (block.getCentreX(), (block.getBottom() + window.getBottom()) / 2) })
            if (! block.contains (p) && window.contains (p))
                if (const auto c = lastShot.getPixelAt (p.x, p.y); c.getRed() + c.getGreen() + c.getBlue() >= kBlack)
                    why << p.toString() << " beside the editor is " << c.toDisplayString (false) << "; ";
        return why;
    }

    // The failure of the session; its last screenshot is kept beside the log when the test fails.
    juce::String failure() const { return x.failure().isEmpty() ? juce::String() : "; " + x.failure(); }
};

class StandaloneMaximise : public ::testing::TestWithParam<Screen>
{
};
} // namespace

// Maximised from its opening size, the window shows the whole panel centred; un-maximised
// it comes back at that size.
TEST_P (StandaloneMaximise, FromAFreshStartShowsTheWholePanelAndComesBackAtItsSize)
{
    MaximiseFlow app (GetParam());
    ASSERT_EQ (app.open(), "");
    const auto before = sizeOf (app.window);
    ASSERT_EQ (app.maximise(), "") << "the window is not maximised";
    EXPECT_EQ (app.heldLayoutShown(), "");
    ASSERT_EQ (app.unmaximise(), "");
    EXPECT_EQ (app.waitForSize (before), "") << "un-maximised";
}

// Resized by the user first, the window comes back at that size.
TEST_P (StandaloneMaximise, AfterAResizeShowsTheWholePanelAndComesBackAtTheUsersSize)
{
    MaximiseFlow app (GetParam());
    ASSERT_EQ (app.open(), "");
    // Away from the opening size first, which is the size the user then gives it back.
    const juce::Point<int> other (1546, 938), users (1358, 828);
    for (const auto size : { other, users })
    {
        ASSERT_TRUE (app.x.resizeWindow (size)) << app.x.failure();
        ASSERT_EQ (app.waitForSize (size), "") << "resized";
    }
    ASSERT_EQ (app.maximise(), "") << "the window is not maximised";
    EXPECT_EQ (app.heldLayoutShown(), "");
    ASSERT_EQ (app.unmaximise(), "");
    EXPECT_EQ (app.waitForSize (users), "") << "un-maximised";
}

INSTANTIATE_TEST_SUITE_P (Screens, StandaloneMaximise,
                          ::testing::Values (Screen { "1920x1080", { 1920, 1080 } }, Screen { "2600x1600", { 2600, 1600 } }),
                          [] (const auto& test) { return std::string ("Screen") + test.param.name; });
