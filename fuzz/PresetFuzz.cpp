// libFuzzer target: preset files loaded whole into one processor.
#include "fuzz/FuzzTargets.h"
#include "project/PluginProcessor.h"

#include <cstdlib>

namespace
{
// One processor for the whole run, left to the process's end (see StateReaderFuzz.cpp).
TarvoAudioProcessor& processor()
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* made = new TarvoAudioProcessor();
    juce::ignoreUnused (juce);
    return *made;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (! tarvo::fuzz::loadPresetBytes (processor(), data, size))
        std::abort(); // a refused file changed the state, or a loaded one left it incomplete
    return 0;
}
