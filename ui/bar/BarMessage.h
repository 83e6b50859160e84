#pragma once

#include "ui/bar/TimedText.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// The bar's message line: what was said last, for three seconds of refreshes, and
// without a message the current preset's name, its modified mark and the version.
// Message thread.
class BarMessage
{
public:
    static constexpr int kMessageMs = 3000;

    explicit BarMessage (juce::Label& messageLine) : line (messageLine) {}

    static juce::String buildId();

    void set (const juce::String& said);
    // Counts one refresh of `intervalMs`; the message ends once its time is used up.
    void count (int intervalMs);
    // Shows the message on the line, else the preset (none: UNTITLED) and the version.
    void show (const juce::File& preset, bool modified);

    const juce::String& text() const noexcept { return message.text(); }
    int msLeft() const noexcept { return message.msLeft(); }

private:
    juce::Label& line;
    TimedText message { kMessageMs };

    JUCE_DECLARE_NON_COPYABLE (BarMessage)
};
} // namespace tarvo::ui
