#pragma once

#include "editing/MidiLearn.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// The learn menu of a bar command: its MIDI section (MidiMenu's items), then
// "Learn key" and "Forget key". No state: bindings live in MidiLearn.
// Message thread.
class BarLearnMenu
{
public:
    static constexpr int kLearnKey = 710;
    static constexpr int kForgetKey = 711;

    // The menu for a command id ("bar:" + a bar command's id).
    static juce::PopupMenu build (const MidiLearn& learn, const juce::String& id);
    // Carries out item `result` for the command labelled `label`; the message to
    // show, empty for any other result (0: the menu was dismissed).
    static juce::String apply (MidiLearn& learn, int result, const juce::String& id, const juce::String& label);
};
} // namespace tarvo::ui
