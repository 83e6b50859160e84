#pragma once

#include "editing/PanelState.h"
#include "editing/PatternEditing.h"
#include "engine/LiveRequests.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <functional>

namespace tarvo::ui::panel
{
// Presses on the step pads and the track cells, and the mute presses: a pad
// picks a pattern, plays a track or holds, selects or resets a step; a cell
// selects, plays, mutes or learns a track. Message thread.
class StepPads
{
public:
    // What the pads ask of the editor: the pads of an active selection, whether
    // a track is muted, and the kit window's cursor following the track.
    struct Links
    {
        std::function<int()> selectedPadCount;
        std::function<bool (int track)> trackMuted;
        std::function<void()> syncKitCursor;
    };

    StepPads (LiveRequests& live, PanelState& panel, PatternBank& bank, PatternEditing& editing, MidiInput& midi,
              PressState& presses, WindowState& windows, PanelView& view);
    void setLinks (Links l) { links = std::move (l); }

    // The track-cell press; false when the id is no track cell.
    bool handleTrackCell (const juce::String& id, const juce::MouseEvent& e);
    // A press of step pad 0..15; command: with the command key.
    void pressStepPad (int pad, bool command);
    // The shift-click mute preparation; false when the id names no track.
    bool prepareMute (const juce::String& id);
    // A press in the mute window; false when the id names no track.
    bool muteWindowPress (const juce::String& id);
    // The track a step pad (with the mute window) or a track cell names, -1 none.
    int trackOfPress (const juce::String& id) const;

private:
    void pickPattern (int pad, bool command);
    void playPad (int pad);
    void editStepPad (int pad, bool command);
    void resetStepSettings (int step);
    void selectStepPad (int pad, int step);
    void holdStepPad (int pad, int step);

    LiveRequests& live;
    PanelState& panel;
    PatternBank& bank;
    PatternEditing& editing;
    MidiInput& midi;
    PressState& presses;
    WindowState& windows;
    PanelView& view;
    Links links;
};
} // namespace tarvo::ui::panel
