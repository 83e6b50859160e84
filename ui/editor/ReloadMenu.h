#pragma once

#include "editing/MidiLearn.h"
#include "engine/MidiInput.h"
#include "project/PresetLibrary.h"
#include "project/PresetLoading.h"
#include "ui/editor/MenuRoad.h"
#include "ui/editor/PanelView.h"

#include <vector>

namespace tarvo::ui::panel
{
// The RELOAD button's menu: its learned note or key, and what a reload takes. Message thread.
class ReloadMenu
{
public:
    ReloadMenu (MidiInput& input, const MidiLearn& learn, const PresetLibrary& presets, PresetLoading& loading,
                PanelView& view, MenuRoad& road);

    void open (juce::Point<int> screenPoint);
    juce::PopupMenu build();
    void apply (int result);

private:
    struct Entry
    {
        juce::String text;
        bool enabled = true;
        int action = -1; // -1 header, 0..5
        bool ticked = false;
    };
    std::vector<Entry> entries() const;

    MidiInput& input;
    const MidiLearn& learn;
    const PresetLibrary& presets;
    PresetLoading& loading;
    PanelView& view;
    MenuRoad& road;
};
} // namespace tarvo::ui::panel
