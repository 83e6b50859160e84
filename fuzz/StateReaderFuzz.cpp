// libFuzzer target: the state reader of one processor, fed arbitrary bytes.
#include "fuzz/StateReaderEntry.h"
#include "project/PluginProcessor.h"

#include <cstdlib>

namespace
{
// One processor for the whole run. Both are left to the process's end: the
// framework's shutdown list is itself a static, destroyed before a static
// initialiser here would run its shutdown.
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
    if (! tarvo::fuzz::feedStateReader (processor(), data, size))
        std::abort(); // the state saved after any input must read back whole
    return 0;
}
