#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// The machine menu of a track (by family, by sound type, its own type first)
// and its sample menu, the track's current machine ticked. Item ids: machine m
// is kMachineBase + m; "Load sample..." is kLoadSampleId. No state. Message thread.
class MachineMenu
{
public:
    static constexpr int kMachineBase = 200;
    static constexpr int kLoadSampleId = 441;

    // The menus of a track whose machine is `current`; submenus get `look` when it is not null.
    static juce::PopupMenu machines (int track, int current, juce::LookAndFeel* look);
    static juce::PopupMenu samples (int current, juce::LookAndFeel* look);
    // Whether a result picks a machine.
    static bool isMachineItem (int result);
};
} // namespace tarvo::ui
