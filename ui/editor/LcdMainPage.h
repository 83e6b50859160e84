#pragma once

#include <juce_graphics/juce_graphics.h>

// Pieces of the LCD's main page that need no editor.
namespace tarvo::lcd
{
// The tempo as the main page shows it: whole beats (at most 999) and the tenth.
// The value is rounded to a tenth before it is split, so 99.95 shows 100.0.
struct TempoDigits
{
    int whole = 0;
    int tenth = 0;
};
TempoDigits tempoDigits (double bpm);

// A parameter's value text shortened to at most n characters for a knob cell:
// a trailing unit word is dropped ("250 ms" 250), a long number keeps its
// integer part, a "." left at the end goes; upper case.
juce::String shortValue (const juce::String& text, int n);

// An LCD rectangle (in LCD pixels) in panel units, for an LCD drawn in `display` less 1 unit on every side.
juce::Rectangle<float> lcdToPanel (juce::Rectangle<int> display, float x, float y, float w, float h);
} // namespace tarvo::lcd
