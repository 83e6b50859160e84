#pragma once

#include "editing/MidiLearn.h"
#include "editing/PatternEditing.h"
#include "editing/PitchEditing.h"
#include "engine/LiveRequests.h"
#include "engine/PatternBank.h"
#include "ui/editor/MenuRoad.h"
#include "ui/editor/PanelView.h"

namespace tarvo::ui::panel
{
// The MIDI menu of a control with its learned key, and the KEY button's key
// and scale lists of the selected track. Message thread.
class ControlMenus
{
public:
    ControlMenus (MidiLearn& learn, LiveRequests& live, PatternBank& patterns, PatternEditing& editing, PitchEditing& pitch,
                  PanelView& view, MenuRoad& road);

    // The MIDI menu of a command id.
    void openMidiMenu (const juce::String& id, juce::Point<int> screenPoint);
    juce::PopupMenu buildMidiMenu (const juce::String& id);
    juce::String applyMidiMenu (int result, const juce::String& id);
    // The key section of a panel button's menus; nothing for other ids.
    void addKeySection (juce::PopupMenu& menu, const juce::String& id);
    // Carries out a key item; false for any other result.
    bool applyKeySection (int result, const juce::String& id);
    // The key (key true) or scale menu of the selected track.
    void openKeyScaleMenu (bool key);
    juce::PopupMenu buildKeyScaleMenu (bool key, int track);
    juce::String applyKeyScale (int result, int track);

private:
    MidiLearn& learn;
    LiveRequests& live;
    PatternBank& patterns;
    PatternEditing& editing;
    PitchEditing& pitch;
    PanelView& view;
    MenuRoad& road;
};
} // namespace tarvo::ui::panel
