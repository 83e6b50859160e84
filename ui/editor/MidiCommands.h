#pragma once

#include "editing/MidiCommandExecutor.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace tarvo::ui::panel
{
// The learned MIDI commands the editor executes: a continuous one its taker
// takes (the wheel, the knobs); "bar:" commands go to the bar on every
// gesture; any other command is pressed once until released, a controller
// pressing at 64 and above. Message thread.
class MidiCommands
{
public:
    struct Links
    {
        // Takes a command as a continuous control; true when taken.
        std::function<bool (const juce::String& command, tarvo::MidiGesture gesture, int value)> continuous;
        // Presses or releases a command id.
        std::function<void (const juce::String& id, bool down)> press;
    };

    void setLinks (Links l) { links = std::move (l); }

    // A learned command: press on a note-on, release on a note-off, continuous for a controller.
    void command (const juce::String& command, tarvo::MidiGesture gesture, int value);

private:
    void holdMidiCommand (const juce::String& command, bool down);

    Links links;
    juce::StringArray heldMidiCommands; // pressed by a learned MIDI press, not yet released
};
} // namespace tarvo::ui::panel
