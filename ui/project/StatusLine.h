#pragma once

#include "ui/bar/TimedText.h"
#include "ui/project/ProjectTheme.h"
#include "ui/project/TextPages.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::project
{
// The project window's status line in the tab band: a text shown for 4000 ms,
// or an outcome held until the next action, the idle text otherwise. A text that
// does not fit its zone whole shows page by page, and stays until every page has
// been read; a held one goes round its pages. Message thread.
class StatusLine
{
public:
    static constexpr int kMessageMs = 4000;
    static constexpr const char* kIdleText = "PROJECT or ESC closes";

    // The zone the line is drawn in, in layout pixels: its pages follow it.
    void setZone (juce::Rectangle<int> zone);

    // Shows a text for 4000 ms, or as long as its pages take to read.
    void say (const juce::String& text);
    // Shows a text until the next action ends it, however long that takes.
    void hold (const juce::String& text)
    {
        say (text);
        held = true;
    }
    // The user acted on the window: a held text goes.
    void actionTaken()
    {
        if (held)
            say ({});
    }
    // `ms` went by: a text said goes once its time is up; a long one turns its pages.
    void countDown (int ms);
    bool holding() const noexcept { return held; }

    const juce::String& text() const noexcept { return message.text(); }
    int msLeft() const noexcept { return message.msLeft(); }
    // What the line shows now, line by line: the whole text (or the idle text) where it
    // fits, else the page of the moment.
    juce::StringArray shownLines() const;
    // The pages of the text, none when it fits whole.
    const TextPages& pages() const noexcept { return textPages; }

    void paint (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> zone) const;

private:
    void cutPages (const juce::String& t);

    TimedText message { kMessageMs };
    TextPages textPages;
    juce::Rectangle<int> lineZone;
    int elapsedMs = 0; // since the text was said
    bool held = false;
};
} // namespace tarvo::ui::project
