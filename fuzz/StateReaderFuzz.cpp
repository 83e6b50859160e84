// libFuzzer target: the state reader of one processor, fed arbitrary bytes.
#include "fuzz/StateReaderEntry.h"
#include "project/PluginProcessor.h"

#include <cstdlib>
#include <memory>

namespace
{
TarvoAudioProcessor& processor()
{
    static juce::ScopedJuceInitialiser_GUI juce;
    static const auto made = std::make_unique<TarvoAudioProcessor>();
    return *made;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (! tarvo::fuzz::feedStateReader (processor(), data, size))
        std::abort(); // the state saved after any input must read back whole
    return 0;
}
