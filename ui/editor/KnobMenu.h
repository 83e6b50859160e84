#pragma once

#include "editing/ClipboardEditing.h"
#include "editing/KnobPages.h"
#include "editing/MidiLearn.h"
#include "editing/PatternEditing.h"
#include "engine/LiveRequests.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"
#include "ui/editor/MenuRoad.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"

#include <functional>
#include <vector>

namespace tarvo::ui::panel
{
// The menu of a data knob: master-effect settings, MIDI controller learning,
// and the clearing of its step and pattern locks. Message thread.
class KnobMenu
{
public:
    // The processor's parts the menu reads and edits.
    struct Parts
    {
        KnobPages& knobs;
        LiveRequests& live;
        MidiInput& input;
        MidiLearn& learn;
        PatternBank& patterns;
        ClipboardEditing& clipboard;
        PatternEditing& editing;
    };

    KnobMenu (const Parts& parts, const PressState& presses, PanelView& view, MenuRoad& road);

    // Opens master-effects page 0..3 on the LCD.
    void setOpenMasterFx (std::function<void (int page)> open) { openMasterFx = std::move (open); }
    void open (int knob);
    juce::PopupMenu build (int knob);
    // Carries out an action (item id - 1); the message it shows.
    juce::String apply (int knob, int action);

private:
    struct Entry
    {
        juce::String text;
        int action = 0; // item id - 1
        bool enabled = true;
        juce::String shortcut;
    };
    std::vector<Entry> entries (int knob) const;

    Parts parts;
    const PressState& presses;
    PanelView& view;
    MenuRoad& road;
    std::function<void (int)> openMasterFx;
};
} // namespace tarvo::ui::panel
