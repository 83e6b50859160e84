// The fuzz targets' seed corpora, replayed by the normal run: each input goes through the
// same body as under the fuzzer, which aborts on a broken promise.
#include "fuzz/FuzzTargets.h"
#include "project/PluginProcessor.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
using Target = void (*) (const std::uint8_t*, std::size_t);

// Returns how many seeds were run, so that a missing or empty corpus folder gives 0 and fails the
// caller's check instead of passing unnoticed. Subfolders are not searched.
int replay (const char* corpus, Target target)
{
    int inputs = 0;
    for (const auto& f : juce::File (TARVO_FUZZ_CORPUS_DIR).getChildFile (corpus).findChildFiles (juce::File::findFiles, false, "*"))
    {
        // Declared inside the loop because loadFileAsData appends to the block: a shared one would
        // hand each target the earlier seeds too.
        juce::MemoryBlock data;
        f.loadFileAsData (data);
        target (static_cast<const std::uint8_t*> (data.getData()), data.getSize());
        ++inputs;
    }
    return inputs;
}
} // namespace

TEST (FuzzCorpus, ZipImportSeedsReplay)
{
    EXPECT_GT (replay ("zip", tarvo::fuzz::importPackBytes), 0);
}

TEST (FuzzCorpus, SampleReaderSeedsReplay)
{
    EXPECT_GT (replay ("sample", tarvo::fuzz::readSampleBytes), 0);
}

TEST (FuzzCorpus, MidiFileSeedsReplay)
{
    EXPECT_GT (replay ("midi", tarvo::fuzz::readMidiFileBytes), 0);
}

TEST (FuzzCorpus, SettingsSeedsReplay)
{
    EXPECT_GT (replay ("settings", tarvo::fuzz::readSettingsBytes), 0);
}

TEST (FuzzCorpus, TypedValueSeedsReplay)
{
    EXPECT_GT (replay ("typed", tarvo::fuzz::readTypedValueBytes), 0);
}

TEST (FuzzCorpus, Vst3StateSeedsReplay)
{
    EXPECT_GT (replay ("vst3", tarvo::fuzz::splitVst3StateBytes), 0);
}

TEST (FuzzCorpus, PresetSeedsLoadOrChangeNothing)
{
    // One processor serves all the seeds, so each is loaded over whatever state the seeds before
    // it left.
    const auto processor = std::make_unique<TarvoAudioProcessor>();
    int inputs = 0, loaded = 0;
    for (const auto& f : juce::File (TARVO_FUZZ_CORPUS_DIR).getChildFile ("preset").findChildFiles (juce::File::findFiles, false, "*"))
    {
        juce::MemoryBlock data;
        f.loadFileAsData (data);
        EXPECT_TRUE (tarvo::fuzz::loadPresetBytes (*processor, static_cast<const std::uint8_t*> (data.getData()), data.getSize()))
            << f.getFileName();
        loaded += processor->getPresets().currentPreset().getFileName() == "fuzz.xml" ? 1 : 0;
        // Clears the name so that a refused seed is not counted through its predecessor's. If the
        // first of two seeds loads and the second does not, loaded stays 1; without this it would
        // be 2.
        processor->getPresets().setCurrentPreset ({});
        ++inputs;
    }
    EXPECT_GT (loaded, 0);
    // With the check above, the corpus must hold both kinds of seed: of five, one to four may
    // load.
    EXPECT_LT (loaded, inputs);
}
