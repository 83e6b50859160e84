// Learned MIDI commands: each press is paired with its release.
#include "ui/editor/MidiCommands.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr int kControllerDown = 64; // a controller at or above it holds its command
} // namespace

void MidiCommands::command (const juce::String& command, tarvo::MidiGesture gesture, int value)
{
    if (links.continuous (command, gesture, value))
        return;
    const bool down = gesture == tarvo::MidiGesture::press
                      || (gesture == tarvo::MidiGesture::continuous && value >= kControllerDown);
    if (command.startsWith ("bar:"))
        return links.press (command, down);
    holdMidiCommand (command, down);
}

// A command is pressed once until released: a repeated press and a release
// without a press do nothing.
void MidiCommands::holdMidiCommand (const juce::String& command, bool down)
{
    if (down == heldMidiCommands.contains (command))
        return;
    if (down)
        heldMidiCommands.add (command);
    else
        heldMidiCommands.removeString (command);
    links.press (command, down);
}
} // namespace tarvo::ui::panel
