/*
 * Shows and switches track mutes on the LCD. The grid is built as a list of marks by layout() and
 * painted by draw(), while two other calls report mutes toggled by MIDI notes and carry out the
 * ones prepared in PressState. The mute state itself is asked through trackMuted, so
 * setTrackMuted() has to come before the first drawing or report.
 */
#include "ui/editor/MuteWindow.h"

#include "ui/editor/PanelControls.h"

#include <algorithm>

namespace tarvo::ui::panel
{
namespace
{
using lcdwindow::Ink;
using lcdwindow::Layout;
using lcdwindow::Place;

constexpr int kMessageTicks = 45;
constexpr int kColumns = 8;
} // namespace

// togglesSeen starts at the present count, so toggles made before this object existed are not
// announced.
MuteWindow::MuteWindow (const NoteMutes& noteMutesIn, PatternEditing& editingIn, PressState& pressesIn,
                        PanelView& viewIn, const palette::LcdColours& coloursIn, const LcdRenderer& fontsIn)
    : noteMutes (noteMutesIn), editing (editingIn), presses (pressesIn), view (viewIn), colours (coloursIn),
      fonts (fontsIn), togglesSeen (noteMutesIn.toggles().count)
{
}

void MuteWindow::setTrackMuted (TrackMuted muted) { trackMuted = std::move (muted); }

void MuteWindow::showNoteToggles()
{
    const auto toggles = noteMutes.toggles();
    // The count tells whether anything happened since the last look. Several toggles between two
    // looks give one message, for the highest track.
    if (toggles.count == togglesSeen)
        return;
    togglesSeen = toggles.count;
    const int t = toggles.highest;
    view.showMessage (trackNameOfCell (t) + juce::String (trackMuted (t) ? " MUTED" : " ON"), kMessageTicks);
    view.repaintAll();
}

void MuteWindow::applyPrepared()
{
    if (presses.preparedMutes() == 0)
        return;
    int n = 0;
    // Bit t stands for track t, and a set bit flips the mute rather than setting it. A mask of 5
    // switches tracks 0 and 2 and reports 2 tracks.
    for (int t = 0; t < 16; ++t)
        if (((presses.preparedMutes() >> t) & 1) != 0)
        {
            editing.toggleTrackMute (t);
            ++n;
        }
    // Cleared so that the next call does not flip the same tracks back.
    presses.setPreparedMutes (0);
    view.showMessage ("MUTES: " + juce::String (n) + (n < 2 ? " TRACK SWITCHED" : " TRACKS SWITCHED"), kMessageTicks);
    view.repaintAll();
}

lcdwindow::Layout MuteWindow::layout (juce::Rectangle<float> zone) const
{
    Layout w (zone);
    w.titleBar ("MUTE", lcdwindow::kTitleText);
    w.gap (lcdwindow::kGapBelowTitle);
    // The hint takes its band from the bottom before rest() is read, so the grid gets only what is
    // left.
    w.text (w.takeBottom (lcdwindow::kHintBand), "STEPS OR TRACKS: MUTE     EXIT: CLOSE", 9, Ink::dim, Place::centre);
    const auto grid = w.rest();
    const float cw = grid.getWidth() / (float) kColumns, rh = grid.getHeight() / 2.0f;
    for (int t = 0; t < 16; ++t)
    {
        // Two rows of eight: track 9 lands in column 1 of row 1. The box is inset by 2 on each
        // side, and the max keeps its size from going negative in a tiny zone.
        const juce::Rectangle<float> box (grid.getX() + (float) (t % kColumns) * cw + 2.0f,
                                          grid.getY() + (float) (t / kColumns) * rh + 2.0f,
                                          std::max (0.0f, cw - 4.0f), std::max (0.0f, rh - 4.0f));
        const bool muted = trackMuted (t);
        // The fill goes in before the name, which then stands on it in the glass colour.
        if (muted)
            w.fill (box, Ink::bright);
        w.text (box, trackNameOfCell (t), 12, muted ? Ink::glass : Ink::bright, Place::centre);
    }
    return w;
}

void MuteWindow::draw (juce::Graphics& g, juce::Rectangle<float> zone) const
{
    layout (zone).paint (g, colours, fonts);
}
} // namespace tarvo::ui::panel
