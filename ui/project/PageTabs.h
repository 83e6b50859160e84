#pragma once

#include "ui/project/ProjectLayout.h"
#include "ui/project/ProjectTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace tarvo::ui::project
{
// The project window's row of tabs, the shown page's inverted. Message thread.
void paintTabs (juce::Graphics& g, const Theme& theme, const Layout& zones, Page shown);
// The page whose tab holds a point, none outside the tabs.
std::optional<Page> tabAt (const Layout& zones, juce::Point<int> point);
} // namespace tarvo::ui::project
