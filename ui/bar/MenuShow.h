#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarvo::ui
{
// Shows one of the bar's menus (learn menus, the preset menu) and calls back with the
// chosen item, 0 when dismissed. Message thread.
using MenuShow = std::function<void (juce::PopupMenu, juce::PopupMenu::Options, std::function<void (int)>)>;

// The menus as the bar shows them outside tests: asynchronously.
inline void showMenuAsync (juce::PopupMenu menu, juce::PopupMenu::Options options, std::function<void (int)> done)
{
    menu.showMenuAsync (options, std::move (done));
}
} // namespace tarvo::ui
