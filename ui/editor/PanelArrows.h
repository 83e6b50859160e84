#pragma once

#include "editing/PanelState.h"
#include "editing/PatternEditing.h"
#include "editing/PitchEditing.h"
#include "engine/LiveRequests.h"
#include "engine/PatternBank.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <functional>

namespace tarvo::ui::panel
{
// ENTER and the arrow buttons: an open LCD window takes them first; otherwise
// they nudge micro timing, shift or transpose the track, change the selected
// track or the track's length. Message thread.
class PanelArrows
{
public:
    // What the arrows ask of the editor: whether the project window covers the
    // panel, and the keys of the song, kit, master-effects and tempo windows.
    struct Links
    {
        std::function<bool()> projectShown;
        std::function<void (const juce::String&)> songKey, kitKey, fxKey, tempoKey;
    };

    PanelArrows (LiveRequests& live, PanelState& panel, PatternBank& bank, PatternEditing& editing, PitchEditing& pitch,
                 PressState& presses, WindowState& windows, PanelView& view);
    void setLinks (Links l) { links = std::move (l); }

    // ENTER and the arrow buttons when no LCD window takes them; false while the project window shows.
    bool pressEnter();
    bool pressArrow (const juce::String& id);

private:
    // The open window's key; false when no window takes it.
    bool arrowInWindow (const juce::String& id);
    bool nudgeMicroTiming (bool right);

    LiveRequests& live;
    PanelState& panel;
    PatternBank& bank;
    PatternEditing& editing;
    PitchEditing& pitch;
    PressState& presses;
    WindowState& windows;
    PanelView& view;
    Links links;
};
} // namespace tarvo::ui::panel
