/*
 * Builds the panel's input handlers and connects those that work through one another. Each takes
 * the parts of the processor it needs, and all but the last two share the editor's window state
 * and view; most also share one press state, so a latch or hold set by one handler is seen by the
 * others. Knob values and window steps come first because gestures, wheel and controllers act
 * through them, and the press road comes after the buttons and pads it is given.
 */
#include "ui/editor/InputParts.h"

namespace tarvo::ui::panel
{
// Members are built in the order the class declares them, whatever the order written here, so a
// member handed to another must stay declared above it: panelArrows before modes and road,
// panelMenus before contextClicks. The MIDI commands and the hand check are default-constructed
// and get their links later. The standalone test is evaluated once here, and the key road keeps
// the result for Space.
InputParts::InputParts (TarvoAudioProcessor& p, PressState& presses, WindowState& windows, const Window& w)
    : values (p.getKnobWriter(), p.getPatterns(), p.getParameterTree(), presses, windows, w.view),
      steps (p.getSongEditing(), windows, w.view),
      gestures ({ p.getKnobs(), p.getKnobWriter(), p.getPanel(), p.getPatterns(), p.getLive(), p.getUndo() }, presses,
                windows, w.view, values, steps),
      wheel (p.getMachines(), p.getLive(), windows, w.view, steps),
      controllers ({ p.getMidiLearn(), p.getKnobWriter(), p.getPanel(), p.getParameterTree() }, presses, windows,
                   w.view, values, steps),
      panelArrows (p.getLive(), p.getPanel(), p.getPatterns(), p.getPatternEditing(), p.getPitch(), presses, windows,
                   w.view),
      pads (p.getLive(), p.getPanel(), p.getPatterns(), p.getPatternEditing(), p.getMidiInput(), presses, windows,
            w.view),
      patterns (p.getTransport(), p.getLive(), p.getSequencer(), p.getPanel(), p.getPatterns(),
                p.getClipboardEditing(), p.getSong(), p.getRandomiser(), presses, windows, w.view),
      modes (p.getPanel(), p.getLive(), p.getState(), p.getPresets(), p.getPresetLoading(), p.getMidiInput(),
             p.getSong(), p.getParameterTree(), presses, windows, w.view, panelArrows),
      road (p.getMidiLearn(), p.getLive(), p.getPanel(), p.getPatterns(), p.getPatternEditing(), p.getSongEditing(),
            p.getPitch(), p.getMidiInput(), p.getSequencer(), presses, windows, w.view,
            PressRoad::Controls { pads, patterns, modes, panelArrows }),
      panelMenus ({ { p.getPatterns(), p.getLive(), p.getPanel(), p.getClipboard(), p.getClipboardEditing(),
                      p.getKnobs(), p.getMachines(), p.getMidiInput(), p.getMidiLearn(), p.getPatternEditing(),
                      p.getPitch() },
                    p.getPresets(), p.getPresetLoading() },
                  { presses, windows, w.view, w.component, w.look }),
      contextClicks ({ p.getLive(), p.getPanel(), p.getPatterns(), p.getKnobs(), p.getMidiInput(), p.getMidiLearn(),
                       p.getClipboardEditing() },
                     presses, windows, w.view, panelMenus),
      keys ({ p.getMidiLearn(), p.getMidiInput(), p.getPresetLoading(), p.getSongEditing(), p.getSong(),
              p.getTransport(), p.getSequencer(), p.getLive(), p.getPatternEditing(),
              p.wrapperType == juce::AudioProcessor::wrapperType_Standalone },
            presses, windows, w.view, w.project)
{
}
} // namespace tarvo::ui::panel
