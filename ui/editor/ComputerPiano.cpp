// The computer-keyboard piano of key mode: 17 keys and two octave keys.
#include "ui/editor/ComputerPiano.h"

#include <iterator>

namespace tarvo::ui::panel
{
namespace
{
constexpr int kOctaveRange = 2;
constexpr int kMiddleC = 60;
constexpr int kPianoVelocity = 100;
constexpr int kOctaveMessageTicks = 45;
} // namespace

ComputerPiano::ComputerPiano (LiveRequests& l, PanelView& v) : live (l), view (v) {}

bool ComputerPiano::serve (const KeyDown& keyDown, bool shortcut)
{
    bool played = false;
    for (size_t i = 0; i < std::size (kPianoKeys); ++i)
    {
        const bool down = keyDownInAnyCase (kPianoKeys[i].code, keyDown);
        const auto bit = 1u << i;
        if (! down)
        {
            heldKeys &= ~bit;
            shortcutKeys &= ~bit;
            continue;
        }
        if (((heldKeys | shortcutKeys) & bit) != 0)
            continue;
        if (shortcut)
        {
            shortcutKeys |= bit;
            continue;
        }
        const int note = juce::jlimit (0, 127, kPianoKeys[i].semitone + 12 * octave + kMiddleC);
        live.pushKeyboardNote (note, kPianoVelocity); // a full ring drops the note
        lastPlayed = note;
        played = true;
        heldKeys |= bit;
    }
    if (heldKeys == 0)
        lastPlayed = -1;
    const bool octaveChanged = stepOctave (keyDown, shortcut);
    return played || octaveChanged;
}

// W newly down lowers the octave, X newly down raises it (X wins when both
// are new); neither does as part of a shortcut.
bool ComputerPiano::stepOctave (const KeyDown& keyDown, bool shortcut)
{
    const bool down = keyDownInAnyCase (kOctaveDownKey, keyDown), up = keyDownInAnyCase (kOctaveUpKey, keyDown);
    const int change = up && ! octaveUpSeen ? 1 : down && ! octaveDownSeen ? -1 : 0;
    octaveDownSeen = down;
    octaveUpSeen = up;
    if (change == 0 || shortcut)
        return false;
    const int wanted = octave + change;
    octave = juce::jlimit (-kOctaveRange, kOctaveRange, wanted);
    view.showMessage ("KEY MODE: OCTAVE " + juce::String (wanted >= 0 ? "+" : "") + juce::String (octave),
                      kOctaveMessageTicks);
    view.repaintPanel();
    return true;
}
} // namespace tarvo::ui::panel
