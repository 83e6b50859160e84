#pragma once

#include "editing/Clipboard.h"
#include "editing/ClipboardEditing.h"
#include "editing/KnobPages.h"
#include "editing/MidiLearn.h"
#include "editing/PanelState.h"
#include "engine/LiveRequests.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"
#include "ui/editor/PanelMenus.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace tarvo::ui::panel
{
// Presses that depend on what lies under the pointer: context clicks and the
// menu each opens, learn clicks, the LCD's zones and the pointer's clipboard
// shortcuts. Points are in panel units. Message thread.
class ContextClicks
{
public:
    // The processor's parts the clicks read and edit.
    struct Parts
    {
        LiveRequests& live;
        PanelState& panel;
        PatternBank& patterns;
        KnobPages& knobs;
        MidiInput& input;
        MidiLearn& learn;
        ClipboardEditing& clipboard;
    };
    // The zones the LCD's main page recorded, in panel units.
    struct LcdZones
    {
        juce::Rectangle<float> tempo, machine;
        std::array<juce::Rectangle<float>, 4> fxPages {};
    };
    // What the clicks ask of the editor.
    struct Links
    {
        // The LCD knob zone (0..7) under a panel point, -1 for none.
        std::function<int (juce::Point<float>)> lcdKnobAt;
        // The press on a data knob or its LCD zone.
        std::function<void (const juce::MouseEvent&)> pressKnob;
        // Starts the tempo window's drag, the pointer at height y in pixels.
        std::function<void (float y)> startWindowDrag;
        // Starts the LCD tempo zone's drag, the pointer at height y in pixels.
        std::function<void (int y)> startTempoDrag;
        std::function<LcdZones()> lcdZones;
        // Whether the main page can show the selected track's waveform now.
        std::function<bool()> waveformPossible;
        // Lights a control in a colour for a moment.
        std::function<void (const juce::String& id, juce::Colour colour)> flash;
    };

    ContextClicks (const Parts& parts, PressState& presses, WindowState& windows, PanelView& view, PanelMenus& menus);

    void setLinks (const Links& links) { linked = links; }

    // The context step of a press: true when a menu opened.
    bool contextStep (const juce::MouseEvent& e, juce::Point<float> p);
    // A press in MIDI learn mode arms learning of what lies under p.
    void learnClick (juce::Point<float> p);
    // The tempo window's drag and the master-effects page zones; true when taken.
    bool windowZonePress (const juce::MouseEvent& e, juce::Point<float> p);
    // The LCD's main-page zones (knob zones, tempo, waveform, machine); true when taken.
    bool lcdZonePress (const juce::MouseEvent& e, juce::Point<float> p, bool context);
    // Copy ('c'), paste ('v') or clear (any other) of the target under p; whether there was one.
    bool clipboardShortcut (juce::juce_wchar c, juce::Point<float> p);
    // Removes the locks of the target under p; whether there was one.
    bool clearLocksUnder (juce::Point<float> p);

    // The command id under p for learning and MIDI menus, empty for none; label gets its label.
    juce::String commandUnder (juce::Point<float> p, juce::String& label) const;
    // The clipboard target under p; track, when given, gets the track of a track cell (else -1).
    bool targetUnder (juce::Point<float> p, tarvo::ClipKind& kind, int& n, int* track) const;
    // p lies on a knob learned as a MIDI controller rather than as a command.
    bool learnsAsController (juce::Point<float> p) const;
    // The command id under the pointer at the last context click that a menu has not taken.
    const juce::String& contextId() const noexcept { return lastContextId; }

private:
    // The data knob 0..7 under p, on the LCD or on the panel; -1 for none.
    int knobUnder (juce::Point<float> p) const;
    void selectTrack (int track);

    Parts parts;
    PressState& presses; // read; a clipboard shortcut on the held step locks it
    WindowState& windows;
    PanelView& view;
    PanelMenus& menus;
    Links linked;
    juce::String lastContextId;
};
} // namespace tarvo::ui::panel
