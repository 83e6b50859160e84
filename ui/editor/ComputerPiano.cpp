// The computer-keyboard piano of key mode: 17 keys and two octave keys.
#include "ui/editor/SkinEditor.h"

#include <iterator>

namespace tarvo::ui::panel
{
namespace
{
struct PianoKey
{
    int code;
    int semitone;
};

// An AZERTY row of white keys with the black keys above it.
constexpr PianoKey kPiano[] = { { 'Q', 0 },  { 'S', 2 },  { 'D', 4 },  { 'F', 5 },  { 'G', 7 },  { 'H', 9 },
                                { 'J', 11 }, { 'K', 12 }, { 'L', 14 }, { 'M', 16 }, { 'Z', 1 },  { 'E', 3 },
                                { 'T', 6 },  { 'Y', 8 },  { 'U', 10 }, { 'O', 13 }, { 'P', 15 } };
constexpr int kOctaveDownKey = 'W', kOctaveUpKey = 'X';
constexpr int kOctaveRange = 2;
constexpr int kMiddleC = 60;
constexpr int kPianoVelocity = 100;
constexpr int kOctaveMessageTicks = 45;
} // namespace

bool SkinEditor::servePianoKeys()
{
    bool played = false;
    for (size_t i = 0; i < std::size (kPiano); ++i)
    {
        const bool down = keyDown (kPiano[i].code);
        const auto bit = 1u << i;
        if (down && (pianoKeysHeld & bit) == 0)
        {
            const int note = juce::jlimit (0, 127, kPiano[i].semitone + 12 * pianoOctave + kMiddleC);
            processor.getLive().pushKeyboardNote (note, kPianoVelocity); // a full ring drops the note
            lastPianoNote = note;
            played = true;
        }
        pianoKeysHeld = down ? (pianoKeysHeld | bit) : (pianoKeysHeld & ~bit);
    }
    if (pianoKeysHeld == 0)
        lastPianoNote = -1;
    const bool octaveChanged = stepOctave();
    return played || octaveChanged;
}

// W newly down lowers the octave, X newly down raises it (X wins when both are new).
bool SkinEditor::stepOctave()
{
    const bool down = keyDown (kOctaveDownKey), up = keyDown (kOctaveUpKey);
    const int change = up && ! octaveUpSeen ? 1 : down && ! octaveDownSeen ? -1 : 0;
    octaveDownSeen = down;
    octaveUpSeen = up;
    if (change == 0)
        return false;
    const int wanted = pianoOctave + change;
    pianoOctave = juce::jlimit (-kOctaveRange, kOctaveRange, wanted);
    showMessage ("KEY MODE: OCTAVE " + juce::String (wanted >= 0 ? "+" : "") + juce::String (pianoOctave),
                 kOctaveMessageTicks);
    repaintPanel();
    return true;
}
} // namespace tarvo::ui::panel
