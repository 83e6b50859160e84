// The framework's input calls, handed to the editor's parts.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
// A press and its release both go through pressRoad, while drags and double clicks go to
// knobGestures.
void SkinEditor::mouseDown (const juce::MouseEvent& e) { editorParts.inputs().pressRoad().press (e); }

void SkinEditor::mouseUp (const juce::MouseEvent& e) { editorParts.inputs().pressRoad().release (e); }

void SkinEditor::mouseDrag (const juce::MouseEvent& e) { editorParts.inputs().knobGestures().drag (e); }

void SkinEditor::mouseDoubleClick (const juce::MouseEvent& e) { editorParts.inputs().knobGestures().doubleClick (e); }

// A wheel turn that knobWheel does not take goes on to the base class, which passes it to the
// parent component.
void SkinEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! editorParts.inputs().knobWheel().wheel (e, wheel))
        juce::Component::mouseWheelMove (e, wheel);
}

void SkinEditor::mouseMove (const juce::MouseEvent& e) { editorParts.inputs().knobWheel().mouseMove (e); }

void SkinEditor::mouseExit (const juce::MouseEvent&) { editorParts.inputs().knobWheel().mouseExit(); }

// The result tells JUCE whether the key was used; on false the key is offered to the parent
// component.
bool SkinEditor::keyPressed (const juce::KeyPress& key) { return editorParts.inputs().keyRoad().keyPressed (key); }

bool SkinEditor::keyStateChanged (bool) { return editorParts.inputs().keyRoad().keyStateChanged(); }

void SkinEditor::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    editorParts.inputs().keyRoad().modifierKeysChanged (modifiers);
}

void SkinEditor::focusLost (FocusChangeType)
{
    editorParts.inputs().keyRoad().focusLost();
    editorParts.inputs().handCheck().check();
}

void SkinEditor::midiCommand (const juce::String& command, tarvo::MidiGesture gesture, int value)
{
    editorParts.inputs().midiCommands().command (command, gesture, value);
}

void SkinEditor::midiKnob (int knob, float value) { editorParts.inputs().midiKnobs().controller (knob, value); }

void SkinEditor::displayRefreshed()
{
    // One clock reading serves both pacers, so they judge the same moment.
    const auto now = juce::Time::getMillisecondCounter();
    // The rate becomes an interval in milliseconds: 25 per second would give 40. Refreshes that
    // come before the pacer is due skip the tick.
    if (tickPacer.due (now, 1000 / kTickHz))
        tick (now);
    // The interval is asked of the bar on each refresh, so it may change while the editor runs.
    if (barPacer.due (now, (juce::uint32) topBar.tickIntervalMs()))
        topBar.tick();
}
} // namespace tarvo::ui::panel
