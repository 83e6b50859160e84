#pragma once

#include <juce_core/juce_core.h>

namespace korvel
{
// The system-wide folder of a product's factory presets.
juce::File factoryPresetFolder (const juce::String& product);

// Copies the factory presets (top-level "*.xml") into the preset folder and, when a sample
// folder is given, the factory "Samples" tree into it, each file at most once: the keys of
// the files offered are kept in ".presets-usine", so a deleted one never returns and a
// user file of the same name is never overwritten. A copy that fails is offered again at
// the next install. Returns the number of files copied.
int installFactoryPresets (const juce::File& factoryFolder, const juce::File& presetFolder,
                           const juce::File& sampleFolder);
} // namespace korvel
