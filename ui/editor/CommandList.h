#pragma once

#include "ui/project/ProjectWindow.h"

#include <vector>

namespace tarvo::ui
{
using KeyLearnCommand = ProjectWindow::Command;

// A top-bar command whose button shows.
struct BarEntry
{
    juce::String id, label;
};

// The commands offered for key learning: every panel button and step pad in
// table order (not "wheel", not the LEDs), grouped, then the bar's visible
// commands as "bar:" ids in group "Top bar".
juce::Array<KeyLearnCommand> keyLearnCommands (const std::vector<BarEntry>& visibleBarCommands);
} // namespace tarvo::ui
