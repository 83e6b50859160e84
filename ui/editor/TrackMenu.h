#pragma once

#include "editing/PatternEditing.h"
#include "editing/PitchEditing.h"
#include "engine/PatternBank.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// The settings menu of one track of the current pattern: direction, speed,
// Euclidean fills, rotation, transposition across all patterns, scale and key,
// envelope destination. Item ids lie in 700..792; the editor's scale menu uses
// `apply` too. No state. Message thread.
class TrackMenu
{
public:
    static constexpr int kFirstId = 700;
    static constexpr int kLastId = 792;

    // The parts the menu reads and edits.
    struct Parts
    {
        const PatternBank& bank;
        PatternEditing& editing;
        PitchEditing& pitch;
    };

    // Appends the menu of a track (0..15); nothing for another. Submenus get `look` when it is not null.
    static void add (juce::PopupMenu& menu, const Parts& parts, int track, juce::LookAndFeel* look);
    // Carries out an item; the message to show, empty outside 700..792.
    static juce::String apply (int result, const Parts& parts, int track);
};
} // namespace tarvo::ui
