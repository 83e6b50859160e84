#pragma once

#include "project/PluginProcessor.h"

namespace tarvo::fuzz
{
// One processor for a whole fuzz run. Both it and the framework are left to the process's
// end: the framework's shutdown list is itself a static, destroyed before a static
// initialiser here would run its shutdown.
inline TarvoAudioProcessor& runProcessor()
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* made = new TarvoAudioProcessor();
    juce::ignoreUnused (juce);
    return *made;
}
} // namespace tarvo::fuzz
