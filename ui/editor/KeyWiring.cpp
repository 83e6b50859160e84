// The links of the key road, the learned MIDI commands and the check of the hands.
#include "ui/editor/EditorParts.h"

namespace tarvo::ui::panel
{
// Runs before the first key arrives: the key road calls its links without testing them, and an
// empty std::function throws when called.
void EditorParts::wireKeys()
{
    // Captured by reference in the lambdas below, these stand for the members themselves, so they
    // stay valid after this function returns.
    auto& in = inputParts;
    auto& lcd = lcdParts;
    auto& keys = in.keyRoad();
    // Replaces the constructor's reads, whose pointer is fixed at (0, 0). The position is in
    // component pixels; the key road converts it to panel coordinates.
    keys.setKeyReads ({ [] (int code) { return juce::KeyPress::isKeyCurrentlyDown (code); },
                        [this] { return window.component.getMouseXYRelative().toFloat(); },
                        [] { return juce::ModifierKeys::currentModifiers; } });
    // The links are matched by position. The release and the reload have the same signature, so
    // swapping them would compile and reload at each tick.
    keys.setBarLinks ({ [this] (const juce::KeyPress& key) { return window.bar.handleShortcut (key); },
                        [this] { window.bar.releaseKeys(); },
                        [this] { window.bar.doReload(); },
                        [this] {
                            std::vector<BarEntry> bar;
                            for (const auto& c : window.bar.visibleCommands())
                                bar.push_back ({ c.id, c.label });
                            return bar;
                        } });
    // For Ctrl+X the letter is 'x', which clears the target under the pointer; the key counts as
    // used whatever the link returns.
    keys.setPressLinks ({ [&in] (juce::juce_wchar c, juce::Point<float> p) { return in.clicks().clipboardShortcut (c, p); },
                          [&in] (juce::Point<float> p) { return in.clicks().clearLocksUnder (p); },
                          [&in] { return in.arrows().pressEnter(); },
                          [&in] (const juce::String& id) { return in.arrows().pressArrow (id); },
                          [&lcd] { lcd.windowSwitch().backToSteps(); } });
    keys.setWindowLinks ({ [&lcd] { return lcd.song().row(); },
                           [&lcd] (int rows) { lcd.song().move (rows); },
                           [&lcd] { lcd.kit().realignCursor(); },
                           [&lcd] { lcd.mute().applyPrepared(); } });
    keys.setTrackMuted ([this] (int track) { return trackMuted (track); });
    in.midiCommands().setLinks ({ [&in] (const juce::String& command, tarvo::MidiGesture gesture, int value) {
                                     return in.midiKnobs().continuous (command, gesture, value);
                                 },
                                  [&in] (const juce::String& id, bool down) { in.pressRoad().pressCommand (id, down); } });
    // The pointer is released only on a definite up from the device; a key that cannot be read is
    // reported as down and stays held.
    in.handCheck().setLinks ({ [&in] { return in.pressRoad().pointerHeld(); }, [&in] { in.pressRoad().releasePointer(); },
                               [this] { return window.bar.holdsKeys(); },
                               [this] (const KeyDown& isDown) { window.bar.releaseKeysUp (isDown); } });
    // Set after the links: without these reads the check returns before it calls a link.
    in.handCheck().setDeviceReads (displayDevices (window.component));
}
} // namespace tarvo::ui::panel
