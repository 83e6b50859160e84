#pragma once

#include <juce_core/juce_core.h>

// Helpers shared by the probe commands: numbers from the command line and WAV output.
namespace probe
{
// Reads a whole text as a finite number; false when it is not one.
bool parseNumber (const juce::String& text, double& result);

// Writes the channels as a WAV file of the given bit depth (32 = float);
// false with a message in `error` when the file cannot be written.
bool writeWav (const juce::File& file, const float* const* channels, int numChannels, int numSamples, double rate,
               int bits, juce::String& error);
} // namespace probe
