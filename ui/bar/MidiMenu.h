#pragma once

#include "editing/MidiLearn.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// The MIDI-learn section of a control's context menu (items 800..802, apart
// from every other menu's ids) and the carrying out of its items. No state: bindings and the learn mode live in
// MidiLearn. Message thread.
class MidiMenu
{
public:
    static constexpr int kLearn = 800;
    static constexpr int kForget = 801;
    static constexpr int kLearnMode = 802;

    // Appends the section for a command id (a panel control's id or "bar:" + a bar button's id).
    static void add (juce::PopupMenu& menu, const MidiLearn& learn, const juce::String& id);
    // Carries out item `result` for the command whose label is `label`; the
    // message to show, empty for any other result.
    static juce::String apply (MidiLearn& learn, int result, const juce::String& id, const juce::String& label);
};
} // namespace tarvo::ui
