#pragma once

#include "ui/project/KeyboardPlate.h"
#include "ui/project/ProjectWindow.h"

#include <array>
#include <map>

namespace tarvo::ui::project
{
using PadKeys = std::array<int, 16>;
using CommandList = juce::Array<ProjectWindow::Command>;

// The learned keys the instrument reads itself: the pad keys and the reload key (0: none).
struct InstrumentKeys
{
    PadKeys pads {};
    int reload = 0;
};

// A key's built-in roles, joined by ", ": "ENTER", "EXIT", "PLAY / STOP", the
// arrows, "FUNCTION" for SHIFT, "PLAY " and the track for a pad key, in the
// computer piano of key mode "NOTE " and the note, "OCTAVE -" or "OCTAVE +",
// and "RELOAD" for the reload key; empty for none. Letters match in either case.
juce::String builtInRole (int keyCode, const InstrumentKeys& keys);

// A command's label: its entry in the list, else the id (after "bar:") in upper case.
juce::String commandLabel (const juce::String& id, const CommandList& commands);

// The line below the plate: the learned keys the plate does not show, or the hint.
juce::String otherKeysLine (const std::map<juce::String, int>& shortcuts, const std::vector<PlateKey>& plate,
                            const CommandList& commands);
} // namespace tarvo::ui::project
