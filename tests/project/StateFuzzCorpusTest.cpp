// The state reader's fuzz corpus, replayed through the fuzz target's entry point.
#include "fuzz/StateReaderEntry.h"
#include "project/PluginProcessor.h"

#include <gtest/gtest.h>

TEST (StateFuzzCorpus, EverySeedLoadsAndSavesAWholeDocument)
{
    const auto seeds = juce::File (TARVO_STATE_CORPUS_DIR).findChildFiles (juce::File::findFiles, false);
    // An empty folder would let the loop pass without checking anything, so it counts as a
    // failure.
    ASSERT_FALSE (seeds.isEmpty());
    // One processor takes all the seeds in turn, so each loads over whatever the earlier ones left
    // behind.
    const auto processor = std::make_unique<TarvoAudioProcessor>();
    for (const auto& seed : seeds)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (seed.loadFileAsData (bytes));
        EXPECT_TRUE (tarvo::fuzz::feedStateReader (*processor, static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize()))
            << seed.getFileName();
    }
}
