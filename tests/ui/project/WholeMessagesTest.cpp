// A long message can be read whole at every window size: the LCD's message line
// scrolls through it, and the project window's status line, which covers the LCD
// while it shows, turns it page by page; both keep it until it has been read.
#include "../editor/EditorTestAccess.h"

#include "editing/LetterCase.h"
#include "ui/editor/LcdScreen.h"
#include "ui/project/PageText.h"
#include "ui/project/ProjectWindow.h"
#include "tests/ui/bar/PixelChecks.h"

#include <gtest/gtest.h>

using tarvo::test::EditorRig;

namespace
{
const juce::String kMissing = "  -- MISSING FILE lost.wav (TRACK 3 PLAYS ITS FALLBACK)"
                              "  -- MISSING FILE gone.wav (TRACK 16 PLAYS ITS FALLBACK)";
// These strings are built from kMissing at start-up. Globals of one source file are initialised in
// the order they are written, so kMissing has to stay above.
const juce::String kLongMessages[] = {
    "LOADED KIT ONLY: Sampled kit  -- THE REST IS UNTOUCHED" + kMissing,
    "LOADED ALL: Sampled kit" + kMissing,
    "RELOADED: SAMPLED KIT  -- SOUNDS + PATTERNS  -- UNDO BRINGS BACK WHAT WAS DISCARDED" + kMissing,
    // One word wider than any line.
    "UNREADABLE FILE: " + juce::String::repeatedString ("a_very_long_sample_name_", 6) + ".wav",
};
// Only at 2532 may a long message fit the status line without pages; the page test expects pages
// at the other two.
constexpr int kWidths[] = { 844, 1358, 2532 };

// An editor of that width (its height follows the window's aspect).
struct SizedEditor : EditorRig
{
    explicit SizedEditor (int width)
    {
        const auto opening = editor->getBounds();
        // The cast keeps the division from dropping the fraction. If the editor opened at 1000 by
        // 500, a width of 844 would give a height of 422.
        editor->setSize (width, juce::roundToInt (width * (double) opening.getHeight() / opening.getWidth()));
    }
    tarvo::ui::ProjectWindow& window() { return editor->getProjectWindow(); }

    // The LCD's message line now.
    juce::String lcdLine()
    {
        // The screen is kept in a local so that it outlives the loop over its traces. The message
        // line is known by its position, x 2 and y 48; with no text there the result is empty.
        const auto screen = mainPage();
        for (const auto& t : screen.traces())
            if (t.kind == tarvo::lcd::Screen::Kind::text && t.x == 2.0f && t.y == 48.0f)
                return t.text;
        return {};
    }
};

// A break between lines or pages can swallow a space, so the texts read back are compared without
// any.
juce::String withoutSpaces (const juce::String& s) { return s.removeCharacters (" "); }
} // namespace

TEST (WholeMessages, TheLcdScrollsThroughEveryCharacterOfABarMessage)
{
    for (const int width : kWidths)
        for (const auto& text : kLongMessages)
        {
            SCOPED_TRACE (juce::String (width) + " px: " + text);
            SizedEditor rig (width);
            rig.editor->getTopBar().say (text);
            // Each tick shows a window of the text; a new window is the last one moved on by one character.
            juce::String read = rig.lcdLine();
            int ticks = 0;
            // The limit of 5000 ticks ends the loop if the message stays for good; the checks
            // after it then still run.
            for (; rig.editor->parts().message().showing() && ticks < 5000; ++ticks)
            {
                rig.ticks (1);
                // Asked again after the tick: once the message has gone, the line may show
                // something else, which must not be added to the text read.
                if (! rig.editor->parts().message().showing())
                    break;
                const auto shown = rig.lcdLine();
                // A window equal to the end of what was read has not moved. If ABCDE was read and
                // DEF is shown, DE matches the last two letters and F is added. A jump of two
                // characters would break that overlap and fail.
                if (shown.isNotEmpty() && shown != read.getLastCharacters (shown.length()))
                {
                    ASSERT_EQ (shown.dropLastCharacters (1), read.getLastCharacters (shown.length() - 1));
                    read << shown.getLastCharacter();
                }
            }
            EXPECT_EQ (read, tarvo::inCapitals (text));
            // At least four ticks for each character beyond the first 11: a text of 100 characters
            // must stay for 356 ticks or more.
            EXPECT_GE (ticks, 4 * (text.length() - 11)) << "the message stays until it has been read";
        }
}

TEST (WholeMessages, TheProjectWindowTurnsTheStatusLinePageByPage)
{
    for (const int width : kWidths)
        for (const auto& text : kLongMessages)
        {
            SCOPED_TRACE (juce::String (width) + " px: " + text);
            SizedEditor rig (width);
            auto& window = rig.window();
            // The window has to be open before the bar speaks, or its status line would not be
            // there to take the message.
            window.open();
            rig.editor->getTopBar().say (text); // the bar's message reaches the open window's status line
            const auto zone = window.layout().status;
            const auto pages = window.statusLine().pages();
            // No pages means that the text fits as a single line. There is then nothing to turn,
            // so the fit itself is checked instead.
            if (pages.count() == 0)
            {
                EXPECT_TRUE (tarvo::ui::project::fitsWhole (text, zone, tarvo::ui::project::projectFont (14.0f, true)))
                    << "a text without pages fits its zone whole";
                EXPECT_EQ (window.statusLine().shownLines(), juce::StringArray (text));
                EXPECT_GT (width, 2000) << "at the window's first sizes the long texts take pages";
                continue;
            }
            juce::String read;
            int lastPage = -1, ms = 0;
            // ms is the time the window has been ticked for, and the limit is ten minutes of it.
            // The lines are read before each tick, so the first page is seen at 0 ms.
            for (; window.statusText().isNotEmpty() && ms < 600000; ms += window.tickPeriodMs())
            {
                const auto lines = window.statusLine().shownLines();
                for (const auto& line : lines)
                    EXPECT_LE (tarvo::ui::project::projectFont (14.0f, true).getStringWidthFloat (line), (float) zone.getWidth()) << line;
                // The page due at this time is worked out apart from the window. Its lines are
                // added once, when the page changes. Starting from -1 makes page 0 the first one
                // accepted, and a skipped page fails.
                const int page = pages.pageAt (ms, false);
                if (page != lastPage)
                {
                    EXPECT_EQ (page, lastPage + 1) << "every page in turn";
                    lastPage = page;
                    read << lines.joinIntoString ("");
                }
                window.tick();
            }
            // With every change being a step of one, ending on the last index proves that all
            // pages were shown.
            EXPECT_EQ (lastPage, pages.count() - 1);
            EXPECT_EQ (withoutSpaces (read), withoutSpaces (text));
            EXPECT_GE (ms, pages.readingMs()) << "the message stays until every page has been read";
        }
}

TEST (WholeMessages, AHeldOutcomeGoesRoundItsPages)
{
    SizedEditor rig (1358);
    auto& window = rig.window();
    window.open();
    window.sayOutcome (kLongMessages[0]);
    const auto pages = window.statusLine().pages();
    // With a single page, being back on the first one would prove nothing.
    ASSERT_GT (pages.count(), 1);
    const auto first = window.statusLine().shownLines();
    // This runs for the full reading time, rounded up to whole ticks. A message given with say()
    // would be allowed to leave by then; an outcome starts over.
    for (int ms = 0; ms < pages.readingMs(); ms += window.tickPeriodMs())
        window.tick();
    EXPECT_EQ (window.statusText(), kLongMessages[0]) << "held until the next action";
    EXPECT_EQ (window.statusLine().shownLines(), first) << "back to the first page";
}

// Drawn: the page's two lines, one above the other in the zone, in the theme's ink.
TEST (WholeMessages, AStatusPageIsDrawnOnTwoLinesInBothThemes)
{
    for (const bool dark : { true, false })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        SizedEditor rig (1358);
        auto& window = rig.window();
        window.open();
        // One toggle gives the light theme because the window opens in the dark one.
        if (! dark)
            window.toggleTheme();
        window.say (kLongMessages[0]);
        const auto picture = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
        // The layout is in sheet coordinates and the snapshot in window pixels at scale 1, so the
        // zone is converted before pixels are read.
        const auto zone = window.sheetToWindow (window.layout().status);
        // Counts the pixels close to the ink colour in the zone's rows from top up to, but not
        // including, bottom. The tolerance of 40 lets in the softened edges of letters.
        const auto inkIn = [&] (int top, int bottom) {
            int found = 0;
            for (int y = zone.getY() + top; y < zone.getY() + bottom; ++y)
                for (int x = zone.getX(); x < zone.getRight(); x += 1)
                    found += tarvo::test::near (picture.getPixelAt (x, y), window.theme().ink, 40) ? 1 : 0;
            return found;
        };
        // Two thin strips, at the top and the bottom of the zone, must both hold ink, which takes
        // two lines of text.
        EXPECT_GT (inkIn (1, 6), 10) << "the first line";
        EXPECT_GT (inkIn (zone.getHeight() - 6, zone.getHeight() - 1), 10) << "the second line";
        EXPECT_TRUE (tarvo::test::pixelIs (picture, zone.getRight() - 1, zone.getY() + 1, window.theme().background, 4))
            << "nothing past the zone's end";
    }
}

// A message of one word far longer than every page together, said through the bar: the
// editor draws at once in both themes, the status line shows the start of the word, and
// its ink stays in its zone.
TEST (WholeMessages, AWordOf65535LettersShowsItsStartOnTheStatusLine)
{
    // 2521 alphabets are 65546 letters, cut to 65535. With no space in it, the word offers no
    // place to break a line.
    const auto word = juce::String::repeatedString ("abcdefghijklmnopqrstuvwxyz", 2521).substring (0, 65535);
    for (const int width : { 844, 2532 })
        for (const bool dark : { true, false })
        {
            SCOPED_TRACE (juce::String (width) + (dark ? " px dark" : " px light"));
            SizedEditor rig (width);
            auto& window = rig.window();
            window.open();
            if (! dark)
                window.toggleTheme();
            rig.editor->getTopBar().say (word);
            const auto lines = window.statusLine().shownLines();
            ASSERT_FALSE (lines.isEmpty());
            EXPECT_GT (lines[0].length(), 10);
            // The lines are joined with nothing between them, so a hyphen, an ellipsis or a lost
            // letter inside them would break the match.
            EXPECT_TRUE (word.startsWith (lines.joinIntoString (""))) << "the start of the word";
            // A few ticks let the editor take up the message before it is drawn whole.
            rig.ticks (3);
            const auto whole = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds(), true, 1.0f);
            EXPECT_EQ (whole.getWidth(), rig.editor->getWidth());
            const auto picture = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
            const auto zone = window.sheetToWindow (window.layout().status);
            int ink = 0;
            // Only the first quarter of the zone is searched, so the ink found belongs to the
            // start of the line.
            for (int y = zone.getY(); y < zone.getBottom(); ++y)
                for (int x = zone.getX(); x < zone.getX() + zone.getWidth() / 4; ++x)
                    ink += tarvo::test::near (picture.getPixelAt (x, y), window.theme().ink, 40) ? 1 : 0;
            EXPECT_GT (ink, 10) << "the line shows letters from its start";
            EXPECT_TRUE (tarvo::test::pixelIs (picture, zone.getRight() - 1, zone.getY() + 1, window.theme().background, 4))
                << "nothing past the zone's end";
        }
}
