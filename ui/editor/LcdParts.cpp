/*
 * Builds the LCD's main page, page switch and windows from the processor's parts, wiring them to
 * the same press, window and view state.
 */
#include "ui/editor/LcdParts.h"

namespace tarvo::ui::panel
{
// Members are built in the header's order, whatever the order here: colours, then page, then the
// windows. The windows take page.renderer(), a reference into page, so page must stay declared
// above them.
LcdParts::LcdParts (TarvoAudioProcessor& p, PressState& presses, WindowState& windows, PanelView& view,
                    juce::LookAndFeel& look)
    : page ({ p.getParameterTree(), p.getLive(), p.getPanel(), p.getSequencer(), p.getPresets(), p.getUndo(),
              p.getPatterns(), p.getMachines(), p.getKnobs(), p.getMidiLearn(), p.getSamples(), p.getKit(),
              p.getPitch() },
            presses, windows, view, colours),
      switcher ({ p.getPanel(), p.getLive(), p.getPatterns(), p.getMidiInput() }, presses, windows, view),
      tempoWindow (p.getParameterTree(), presses, windows, view, colours, page.renderer()),
      fxPageKeys (p.getPanel(), windows, view),
      muteWindow (p.getNoteMutes(), p.getPatternEditing(), presses, view, colours, page.renderer()),
      scaleWindow (p.getLive(), p.getPatterns(), colours, page.renderer()),
      songWindow (p.getSong(), p.getSongEditing(), p.getTransport(), p.getPatterns(), presses, windows, view, look,
                  colours, page.renderer()),
      kitWindow (p.getLive(), p.getMachines(), p.getParameterTree(), p.getMidiLearn(), presses, windows, view, colours,
                 page.renderer())
{
}

// Clears the song and kit windows alone; the main page's recorded zones stay as they are.
void LcdParts::forgetWindowZones() noexcept
{
    songWindow.forgetCells();
    kitWindow.forgetZones();
}
} // namespace tarvo::ui::panel
