#pragma once

#include "editing/NoteMutes.h"
#include "editing/PatternEditing.h"
#include "ui/editor/LcdWindowLayout.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"

#include <functional>

namespace tarvo::ui::panel
{
// The LCD's mute window, a grid of the 16 tracks with the muted ones filled,
// the message that names the tracks MIDI notes toggled (the processor's tick
// toggles them) and the mutes prepared with shift. Message thread.
class MuteWindow
{
public:
    // Whether a track's mute is on.
    using TrackMuted = std::function<bool (int track)>;

    MuteWindow (const NoteMutes& noteMutes, PatternEditing& editing, PressState& presses, PanelView& view,
                const palette::LcdColours& colours, const LcdRenderer& fonts);
    void setTrackMuted (TrackMuted muted);

    // Names the highest track that MIDI notes toggled since the last look.
    void showNoteToggles();
    // Switches the prepared mutes and says how many.
    void applyPrepared();

    // The window's drawing as marks, before it is painted.
    lcdwindow::Layout layout (juce::Rectangle<float> zone) const;
    void draw (juce::Graphics& g, juce::Rectangle<float> zone) const;

private:
    const NoteMutes& noteMutes;
    PatternEditing& editing;
    PressState& presses;
    PanelView& view;
    const palette::LcdColours& colours;
    const LcdRenderer& fonts;
    TrackMuted trackMuted;
    int togglesSeen = 0;
};
} // namespace tarvo::ui::panel
