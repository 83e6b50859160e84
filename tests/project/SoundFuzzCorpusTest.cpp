// The sound-file fuzz corpus, replayed through the fuzz target's body on one processor.
#include "fuzz/FuzzTargets.h"
#include "project/PluginProcessor.h"

#include <gtest/gtest.h>

// Feeds the bytes of each seed in the corpus's "sound" folder to loadSoundBytes in turn, so a seed
// meets whatever state the seeds before it left.
TEST (SoundFuzzCorpus, EverySeedLoadsOrIsRefusedKeepingItsPromises)
{
    const auto seeds = juce::File (TARVO_FUZZ_CORPUS_DIR).getChildFile ("sound").findChildFiles (juce::File::findFiles, false);
    // With no seeds the loop would pass without testing anything.
    ASSERT_FALSE (seeds.isEmpty());
    const auto processor = std::make_unique<TarvoAudioProcessor>();
    for (const auto& seed : seeds)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (seed.loadFileAsData (bytes));
        SCOPED_TRACE (seed.getFileName().toStdString());
        tarvo::fuzz::loadSoundBytes (*processor, static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
    }
}
