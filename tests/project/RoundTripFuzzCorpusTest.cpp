// The round-trip fuzz corpus, replayed through the fuzz target's body on one processor.
#include "fuzz/FuzzProcessor.h"
#include "fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

TEST (RoundTripFuzzCorpus, EverySeedSavesAndLoadsBackAsWritten)
{
    const auto seeds = juce::File (TARVO_FUZZ_CORPUS_DIR).getChildFile ("roundtrip").findChildFiles (juce::File::findFiles, false);
    // Without this an empty or misplaced corpus folder would pass with nothing replayed.
    ASSERT_FALSE (seeds.isEmpty());
    // Shared by all seeds, so each one loads over what the seed before left. An empty result means
    // success; otherwise the text says what differed.
    tarvo::fuzz::RunProcessor run;
    for (const auto& seed : seeds)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (seed.loadFileAsData (bytes));
        EXPECT_EQ (tarvo::fuzz::roundTripBytes (run, static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize()), "")
            << seed.getFileName();
    }
}
