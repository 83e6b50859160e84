// Replays the fuzzing corpus of the MIDI file readers in the normal test run.
#include "fuzz/MidiFilesFuzz.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

TEST (MidiFilesCorpus, EveryInputReadsInRangeAndRoundTrips)
{
    const juce::File corpus (TARVO_FUZZ_CORPUS_DIR "/midi");
    const auto files = corpus.findChildFiles (juce::File::findFiles, false, "*");
    ASSERT_FALSE (files.isEmpty());
    for (const auto& file : files)
    {
        juce::MemoryBlock data;
        ASSERT_TRUE (file.loadFileAsData (data));
        EXPECT_TRUE (tarvo::fuzz::midiFiles (static_cast<const std::uint8_t*> (data.getData()), data.getSize())) << file.getFileName();
    }
}
