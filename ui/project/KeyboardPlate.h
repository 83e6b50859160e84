#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace tarvo::ui::project
{
// One key of the on-screen computer keyboard: its label, its key code (a
// negative code for a modifier), its zone and, for the L-shaped RETURN of the
// AZERTY plate, the zone of its lower part.
struct PlateKey
{
    juce::String label;
    int keyCode = 0;
    juce::Rectangle<int> zone, zone2;
    bool modifier = false;
};

// The modifier keys' codes.
enum ModifierCode
{
    kShiftCode = -1,
    kCapsCode = -2,
    kCtrlCode = -3,
    kOptionCode = -4,
    kCmdCode = -5,
    kFnCode = -6
};

// The plate is 14.5 key units wide with six rows: the function keys (0.12 of
// the height) and five rows sharing the rest.
constexpr double kPlateUnits = 14.5;
constexpr double kFunctionRowShare = 0.12;

// Every key of the AZERTY or QWERTY plate laid in a rectangle, in plate order.
std::vector<PlateKey> buildPlate (juce::Rectangle<int> plate, bool azerty);

// The zone of the first key with that code that is not a modifier; empty for none.
juce::Rectangle<int> keyZone (const std::vector<PlateKey>& keys, int keyCode);
// Whether a key code has a key on the plate with a zone of some size.
bool isOnPlate (const std::vector<PlateKey>& keys, int keyCode);
// The first key whose zone or lower zone holds the point; null for none.
const PlateKey* keyAt (const std::vector<PlateKey>& keys, juce::Point<int> point);
} // namespace tarvo::ui::project
