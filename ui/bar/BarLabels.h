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
} // namespace tarvo::ui
