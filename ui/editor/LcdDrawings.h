#pragma once

#include "machines/SampleData.h"
#include "ui/editor/LcdScreen.h"

#include <string>

// Composite drawings of the LCD and the shortening of names for it.
namespace tarvo::lcd
{
// What the waveform view marks: start and end points 0..1 (end below start
// plays backwards), the looping machine, the play position (negative: none).
struct WaveView
{
    float start = 0.0f;
    float end = 1.0f;
    bool loop = false;
    float position = -1.0f;
};

// The level column of the left part of the screen, level 0..1.
void levelColumn (Screen& screen, float level);
// The sample's waveform, header and markers in columns 47..127.
void drawWaveform (Screen& screen, const SampleData& sample, const WaveView& view);
// s shortened to at most n characters of the LCD's alphabet.
juce::String abbreviate (const juce::String& s, int n);
// A sample's header text: its name (without extension, within the font) and its length, "KICK 01 0.50S".
juce::String sampleHeader (const std::string& name, double seconds);
} // namespace tarvo::lcd
