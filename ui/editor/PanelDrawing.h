#pragma once

#include <juce_graphics/juce_graphics.h>

// Drawings of the panel's live parts that need no editor, in panel units.
namespace tarvo::ui
{
// One round LED in r: bezel, socket, lens (green when c is greener than red,
// else red), and when lit a halo and a core. Nothing for an empty rectangle.
void drawLed (juce::Graphics& g, juce::Rectangle<float> r, bool lit, juce::Colour c);
// The angle of a knob's needle in radians: 0 gives -225 degrees (lower left),
// 0.5 straight up, 1 and above +45 degrees; a negative value straight up.
float needleAngle (float value);
// The needle's tip on a knob cap.
juce::Point<float> needleTip (juce::Rectangle<float> cap, float value);
// A knob's needle with its shadow on the cap's rectangle.
void drawNeedle (juce::Graphics& g, juce::Rectangle<float> cap, float value);
// The rectangle of a control by id (row 0's for an id that names none).
juce::Rectangle<float> controlBounds (const juce::String& id);
// The inset rectangle of a control: one unit in on every side.
juce::Rectangle<float> inset (juce::Rectangle<float> r);
} // namespace tarvo::ui
