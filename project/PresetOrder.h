#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// Natural name order, not case-sensitive: runs of digits compare as numbers (kit2 before
// kit10), blanks are passed over; negative, zero or positive like a comparison.
int naturalCompare (const juce::String& a, const juce::String& b);

// The preset list of a preset folder in display order: the order file's names first in
// its order, every other preset next to its natural neighbours.
juce::Array<juce::File> orderedPresets (const juce::File& presetFolder);

// Swaps a preset with its neighbour (direction below 0: towards the start) and writes the
// whole list to the order file; false when it is not listed, at the end, or not written.
bool movePresetInOrder (const juce::File& presetFolder, const juce::File& preset, int direction);

// Gives a renamed preset's lines in the order file the new name.
void renamePresetInOrder (const juce::File& presetFolder, const juce::File& oldFile, const juce::File& newFile);
} // namespace tarvo
