// The VST3 bundle, loaded as a host loads it, reports the instrument's 804 own parameters.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

TEST (PluginParameters, Vst3ReportsTheHostParameters)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, TARVO_VST3_BUNDLE);
    ASSERT_EQ (found.size(), 1);
    juce::String error;
    auto plugin = format.createInstanceFromDescription (*found.getFirst(), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    // The wrapper adds "Bypass" and hidden MIDI-CC parameters (not automatable): leave them out.
    juce::StringArray names;
    for (auto* p : plugin->getParameters())
        if (p->isAutomatable() && p->getName (64) != "Bypass")
            names.add (p->getName (64));
    ASSERT_EQ (names.size(), 804);
    EXPECT_EQ (names[0], "S1 Machine");
    EXPECT_EQ (names[47], "S1 LFO Update");
    EXPECT_EQ (names[768], "Seq On");
    EXPECT_EQ (names[803], "Comp Mix");
}
