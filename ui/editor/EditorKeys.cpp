// The editor's keys and learned MIDI commands: the framework's calls go to the
// key road and the MIDI commands, wired here to the rest of the editor.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
bool SkinEditor::keyPressed (const juce::KeyPress& key) { return keyRoadPart.keyPressed (key); }

// The framework's flag says that some key went down or up but not which, so it is dropped and the
// key road is only told of a change.
bool SkinEditor::keyStateChanged (bool) { return keyRoadPart.keyStateChanged(); }

void SkinEditor::modifierKeysChanged (const juce::ModifierKeys& modifiers) { keyRoadPart.modifierKeysChanged (modifiers); }

void SkinEditor::focusLost (FocusChangeType) { keyRoadPart.focusLost(); }

void SkinEditor::midiCommand (const juce::String& command, tarvo::MidiGesture gesture, int value)
{
    midiCommandsPart.command (command, gesture, value);
}

// The links are matched by position, and neighbours such as releaseKeys and doReload have the same
// shape, so a swapped pair would still compile. The lambdas hold this editor and read it when
// called, so the parts must not call them after it is gone.
void SkinEditor::wireKeys()
{
    // Both reads ask the framework at the moment of the call; the pointer position is relative to
    // this editor.
    keyRoadPart.setKeyReads ({ [] (int code) { return juce::KeyPress::isKeyCurrentlyDown (code); },
                               [this] { return getMouseXYRelative().toFloat(); } });
    keyRoadPart.setBarLinks ({ [this] (const juce::KeyPress& key) { return topBar.handleShortcut (key); },
                               [this] { topBar.releaseKeys(); },
                               [this] { topBar.doReload(); },
                               [this] {
                                   // Built afresh on each call, so the list follows the commands
                                   // the top bar shows at that moment.
                                   std::vector<BarEntry> bar;
                                   for (const auto& c : topBar.visibleCommands())
                                       bar.push_back ({ c.id, c.label });
                                   return bar;
                               } });
    keyRoadPart.setPressLinks ({ [this] (juce::juce_wchar c, juce::Point<float> p) { return clipboardShortcut (c, p); },
                                 [this] (juce::Point<float> p) { return clearLocksUnder (p); },
                                 [this] { return pressEnter(); },
                                 [this] (const juce::String& id) { return pressArrow (id); },
                                 [this] { backToSteps(); },
                                 [this] { releaseHeldInputs(); } });
    keyRoadPart.setWindowLinks ({ [this] { return songRow(); },
                                  [this] (int rows) { songMove (rows); },
                                  [this] { realignKitCursor(); },
                                  [this] { applyPreparedMutes(); } });
    keyRoadPart.setTrackMuted ([this] (int track) { return trackMuted (track); });
    // The first link returns midiContinuous's answer to the MIDI commands; the second passes a
    // press and its release through the same call, told apart by down.
    midiCommandsPart.setLinks ({ [this] (const juce::String& command, tarvo::MidiGesture gesture, int value) {
                                    return midiContinuous (command, gesture, value);
                                },
                                 [this] (const juce::String& id, bool down) { pressCommand (id, down); } });
}
} // namespace tarvo::ui::panel
