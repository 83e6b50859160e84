#pragma once

#include "editing/PatternEditing.h"
#include "engine/MidiInput.h"
#include "ui/editor/LcdWindowLayout.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <functional>

namespace tarvo::ui::panel
{
// The LCD's mute window, a grid of the 16 tracks with the muted ones filled,
// and the mutes it switches from outside: tracks toggled by MIDI notes and
// the mutes prepared with shift. Message thread.
class MuteWindow
{
public:
    // Whether a track's mute is on.
    using TrackMuted = std::function<bool (int track)>;

    MuteWindow (MidiInput& midi, PatternEditing& editing, PressState& presses, WindowState& windows, PanelView& view,
                const palette::LcdColours& colours, const LcdRenderer& fonts);
    void setTrackMuted (TrackMuted muted);

    // Tells the MIDI input whether the window is open and toggles the tracks its notes named; names the last.
    void serveNotes();
    // Switches the prepared mutes and says how many.
    void applyPrepared();

    // The window's drawing as marks, before it is painted.
    lcdwindow::Layout layout (juce::Rectangle<float> zone) const;
    void draw (juce::Graphics& g, juce::Rectangle<float> zone) const;

private:
    MidiInput& midi;
    PatternEditing& editing;
    PressState& presses;
    WindowState& windows;
    PanelView& view;
    const palette::LcdColours& colours;
    const LcdRenderer& fonts;
    TrackMuted trackMuted;
};
} // namespace tarvo::ui::panel
