// libFuzzer entry: sound files (".tvsound") loaded onto a track of one processor.
#include "fuzz/FuzzTargets.h"
#include "project/PluginProcessor.h"

namespace
{
// One processor for the whole run, left to the process's end (as the state target's).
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
    tarvo::fuzz::loadSoundBytes (processor(), data, size);
    return 0;
}
