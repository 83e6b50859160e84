#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>

namespace tarvo::ui::panel
{
// The panel's message: a text shown on the LCD for a number of 30 Hz ticks. A
// text longer than the LCD's message line scrolls through it once, counted in
// ticks, and stays at least until it has been read to its end. A message that
// only changes (a progress) is updated in place. Message thread.
class PanelMessage
{
public:
    static constexpr int kLineChars = 11; // characters on the LCD's message line

    // The same text shown again while it shows keeps its place in the scroll;
    // no ticks show nothing.
    void show (const juce::String& message, int ticks)
    {
        place (message, ticks, message == shown);
        updated = false;
    }
    // A new text for the message that shows, when that one came from an update or
    // reads the same: it keeps its place in the scroll and its ticks start again.
    // Otherwise the text is shown anew. Once read to its end, an updated text goes
    // back to its start, where its changing part is, and stays there.
    void update (const juce::String& message, int ticks)
    {
        place (message, ticks, updated || message == shown);
        updated = ticks > 0;
    }
    const juce::String& text() const noexcept { return shown; }
    int ticksLeft() const noexcept { return left; }
    bool showing() const noexcept { return left > 0; }
    // Whether the text shows and is too long for the line, so that it scrolls.
    bool scrolls() const noexcept { return showing() && hiddenChars (shown.length()) > 0; }
    // Counts one tick down; true when the message has just ended.
    bool countDown() noexcept
    {
        if (left <= 0)
            return false;
        ++elapsed;
        return --left == 0;
    }
    // The first character of the text on the line now.
    int firstShownChar() const noexcept
    {
        const bool backAtStart = updated && elapsed >= readingTicks (shown.length());
        return juce::jlimit (0, hiddenChars (shown.length()), ((backAtStart ? 0 : elapsed) - kPauseTicks) / kTicksPerChar);
    }
    // The part of the text the message line shows now.
    juce::String visible() const { return shown.substring (firstShownChar(), firstShownChar() + kLineChars); }
    // The text as a line of lineChars characters shows it: whole when it fits, else from
    // where the scroll stands, moved no further than its end needs.
    juce::String onLine (int lineChars) const
    {
        return shown.substring (std::min (firstShownChar(), std::max (0, shown.length() - lineChars)));
    }

private:
    static constexpr int kPauseTicks = 15;  // before the scroll starts and after it ends
    static constexpr int kTicksPerChar = 4; // 7.5 characters a second

    void place (const juce::String& message, int ticks, bool inPlace)
    {
        if (! showing() || ! inPlace)
            elapsed = 0;
        shown = message;
        left = ticks > 0 ? std::max (ticks, readingTicks (message.length()) - elapsed) : 0;
    }

    static int hiddenChars (int length) noexcept { return std::max (length - kLineChars, 0); }
    static int readingTicks (int length) noexcept
    {
        return hiddenChars (length) == 0 ? 0 : 2 * kPauseTicks + kTicksPerChar * hiddenChars (length);
    }

    juce::String shown;
    int left = 0;
    int elapsed = 0; // ticks since the text was first shown
    bool updated = false; // the text came from an update
};
} // namespace tarvo::ui::panel
