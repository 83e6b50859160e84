// A message longer than an LCD window's bottom line scrolls along it as the main
// page's message line does, so that every character of it shows in turn.
#include "EditorTestAccess.h"

#include "ui/editor/LcdRenderer.h"

#include <gtest/gtest.h>

using tarvo::test::EditorRig;
using tarvo::ui::lcdwindow::Mark;
using tarvo::ui::panel::EditorTestAccess;

namespace
{
const juce::String kLong = "LOADED KIT ONLY: SAMPLED KIT  -- THE REST IS UNTOUCHED"
                           "  -- MISSING FILE lost.wav (TRACK 3 PLAYS ITS FALLBACK)";

enum class Window
{
    kit,
    song
};

// Opens one of the two LCD windows on the rig's editor when built and remembers which, so that
// paint() draws the same one.
struct WindowRig : EditorRig
{
    EditorTestAccess access { *editor };
    Window window;

    explicit WindowRig (Window w) : window (w)
    {
        if (w == Window::kit)
            access.windows().setKitOpen (true);
        else
            access.windows().setSongOpen (true);
    }

    // Each call draws into a new Layout, so the marks returned belong to this moment alone and
    // none from an earlier tick mix in.
    std::vector<Mark> paint()
    {
        tarvo::ui::lcdwindow::Layout layout (EditorTestAccess::windowZone());
        auto& lcd = editor->parts().lcd();
        if (window == Window::kit)
            lcd.kit().paint (layout);
        else
            lcd.song().paint (layout);
        return layout.marks();
    }
};

// How many characters of the mark show: all when it fits its box, else those before the ellipsis.
int shownChars (const Mark& m)
{
    const auto font = juce::SharedResourcePointer<tarvo::ui::LcdTypeface>()->font (m.fontHeight);
    if (font.getStringWidthFloat (m.text) <= m.box.getWidth())
        return m.text.length();
    // Finds the longest prefix that still fits with the dots behind it. When not even one
    // character fits, n stays 0 and nothing counts as shown.
    int n = 0;
    while (n < m.text.length() && font.getStringWidthFloat (m.text.substring (0, n + 1) + "...") <= m.box.getWidth())
        ++n;
    return n;
}

// The bottom line's mark: the one text that ends the message.
const Mark* messageMark (const std::vector<Mark>& marks, const juce::String& message = kLong)
{
    // A scrolled message is drawn as its tail, hence endsWith rather than equality. Empty texts
    // are skipped because any string ends with the empty one.
    for (const auto& m : marks)
        if (m.kind == Mark::Kind::text && m.text.isNotEmpty() && message.endsWith (m.text))
            return &m;
    return nullptr;
}
} // namespace

TEST (WindowMessages, ALongMessageScrollsAlongTheBottomLineOfTheKitAndSongWindows)
{
    for (const auto window : { Window::kit, Window::song })
    {
        SCOPED_TRACE (window == Window::kit ? "kit" : "song");
        WindowRig rig (window);
        EditorTestAccess::showMessage (*rig.editor, kLong, 45);
        // covered is how many characters from the start of the message have shown so far.
        int covered = 0, ticks = 0;
        // The 5000 ticks only bound the loop, should the message never go away.
        for (; rig.editor->parts().message().showing() && ticks < 5000; ++ticks)
        {
            const auto marks = rig.paint();
            const auto* m = messageMark (marks);
            ASSERT_NE (m, nullptr) << "the message takes the bottom line";
            const int from = kLong.length() - m->text.length();
            // The text may start at the first character not yet seen, but not after it: with 40
            // covered, a tail starting at 41 would mean that character 40 never showed.
            ASSERT_LE (from, covered) << "no character is passed over";
            covered = std::max (covered, from + shownChars (*m));
            rig.ticks (1);
        }
        EXPECT_EQ (covered, kLong.length()) << "every character showed";
    }
}

TEST (WindowMessages, AMessageThatFitsTheBottomLineStaysWholeWhileTheMainPageScrollsIt)
{
    const juce::String fits = "TRACK 3 MUTED ON ROW 01 -- SOLO KEPT"; // longer than the main page's line
    for (const auto window : { Window::kit, Window::song })
    {
        SCOPED_TRACE (window == Window::kit ? "kit" : "song");
        WindowRig rig (window);
        EditorTestAccess::showMessage (*rig.editor, fits, 45);
        for (int ticks = 0; rig.editor->parts().message().showing() && ticks < 5000; ++ticks)
        {
            const auto marks = rig.paint();
            const auto* m = messageMark (marks, fits);
            ASSERT_NE (m, nullptr);
            // messageMark accepts a tail as well, so this equality is what tells a text at rest
            // from one that has scrolled.
            ASSERT_EQ (m->text, fits) << "after " << ticks << " ticks";
            rig.ticks (1);
        }
    }
}
