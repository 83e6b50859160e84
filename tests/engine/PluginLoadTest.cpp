// Loads the built VST3 bundle through JUCE's VST3 hosting, as a host would.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

TEST (PluginLoad, Vst3BundleReportsIdentityAndRendersFinite)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, TARVO_VST3_BUNDLE);
    // An assertion rather than an expectation, because the next line dereferences the first entry
    // and an empty array would give a null pointer.
    ASSERT_EQ (found.size(), 1);
    const auto& d = *found.getFirst();
    EXPECT_EQ (d.name, "TARVO");
    EXPECT_EQ (d.manufacturerName, "Korvel Audio");
    EXPECT_EQ (d.version, "1.0.0");
    EXPECT_EQ (d.category, "Instrument|Synth");
    EXPECT_TRUE (d.isInstrument);

    juce::String error;
    auto plugin = format.createInstanceFromDescription (d, 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (plugin->getTotalNumOutputChannels(), 512);
    buffer.clear();
    juce::MidiBuffer midi;
    // The note starts at sample 100 of 512, so one block covers the stretch before the hit as well
    // as the 412 samples from it on.
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 100);
    plugin->processBlock (buffer, midi);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    EXPECT_GT (state.getSize(), 0u);
    // Hands the plug-in the state it has just saved, the way a host does when it reopens a
    // project.
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    plugin->releaseResources();
}

TEST (PluginLoad, NotAPluginIsRejected)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    const auto bogus = juce::File::createTempFile (".vst3");
    // The extension is right but the content is not, so the scan has to turn the file down for
    // what is in it.
    bogus.replaceWithText ("not a plug-in");
    format.findAllTypesForFile (found, bogus.getFullPathName());
    EXPECT_TRUE (found.isEmpty());
    bogus.deleteFile();
}
