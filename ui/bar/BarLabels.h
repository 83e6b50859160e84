#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// Sets a bar label's text only when it differs, without a change notification
// (the preset field renames its file on a notified change). Message thread.
inline void setTextIfChanged (juce::Label& label, const juce::String& text)
{
    if (label.getText() != text)
        label.setText (text, juce::dontSendNotification);
}

// The bar's labels: the PRESET and PATTERN captions, the preset and pattern
// fields and the message line. Message thread.
class BarLabels
{
public:
    // Styles the labels and adds them to the bar; the preset field's clicks and
    // drags reach the bar too (its click opens the preset menu, its drag moves the window).
    void addTo (juce::Component& bar);

    juce::Label& presetCaption() noexcept { return presetCap; }
    juce::Label& patternCaption() noexcept { return patternCap; }
    juce::Label& presetField() noexcept { return preset; }
    juce::Label& patternField() noexcept { return pattern; }
    juce::Label& messageLine() noexcept { return message; }

private:
    juce::Label presetCap, patternCap, preset, pattern, message;
};
} // namespace tarvo::ui
