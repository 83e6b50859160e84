#pragma once

#include "ui/project/KeyboardPlate.h"
#include "ui/project/ProjectTheme.h"

namespace tarvo::ui::project
{
// How a plate key looks: a bound key in ink, bold, with a 2-pixel outline; a
// modifier with a role (SHIFT) in ink, bold; every other key dim and plain.
struct KeyFace
{
    enum class Style
    {
        dim,
        role,
        bound
    };

    juce::String text; // the bound command's label, else the key's role
    Style style = Style::dim;
};

// The face of a key, from the command bound to it (its label) and its role.
KeyFace faceOf (const PlateKey& key, const juce::String& boundLabel, const juce::String& role);

// One key: outline (L-shaped when it has a lower zone), label top-left, text centred.
void paintPlateKey (juce::Graphics&, const Theme&, const PlateKey&, const KeyFace&);

// The line below the plate.
void paintPlateLine (juce::Graphics&, const Theme&, juce::Rectangle<int> plate, const juce::String& line);
} // namespace tarvo::ui::project
