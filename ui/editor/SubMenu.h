#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// An empty submenu that opens with `look` when it is not null.
inline juce::PopupMenu subMenuWithLook (juce::LookAndFeel* look)
{
    juce::PopupMenu sub;
    if (look != nullptr)
        sub.setLookAndFeel (look);
    return sub;
}
} // namespace tarvo::ui
