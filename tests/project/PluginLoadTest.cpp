// Loads the built VST3 bundle through JUCE's VST3 hosting, as a host would.
#include "tools/probe/HostLoop.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

// Scans the bundle, checks the description it yields, then creates an instance and follows it
// through bus queries, preparation, one note and a state round trip. The order matters: latency is
// awaited only after prepareToPlay, and the buffer is sized from the buses then enabled. The
// second test gives the same scan a file that is no plug-in and expects nothing found.
TEST (PluginLoad, Vst3BundleReportsIdentityBusesLatencyAndPlaysTheNote)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, TARVO_VST3_BUNDLE);
    // Fatal, because d below refers to the first entry. That entry belongs to found, which must
    // outlive d.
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

    ASSERT_EQ (plugin->getBusCount (true), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_FALSE (plugin->getBus (true, 0)->isEnabled()) << "the input is on by default only in the standalone app";
    ASSERT_EQ (plugin->getBusCount (false), 9);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (false, 0)->getNumberOfChannels(), 2);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ (plugin->getBus (false, i)->getName(), "Out " + juce::String (i));

    plugin->prepareToPlay (48000.0, 512);
    // The latency set in preparation reaches the host through its message loop.
    EXPECT_TRUE (probe::runMessagesUntil ([&] { return plugin->getLatencySamples() > 0; }, 2000));
    juce::AudioBuffer<float> buffer (plugin->getTotalNumOutputChannels(), 512);
    buffer.clear();
    juce::MidiBuffer midi;
    // The note starts at sample 100, which leaves samples 0 to 99 to show that nothing sounds
    // early.
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 100);
    plugin->processBlock (buffer, midi);
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
            // Before the note the output must be exactly zero, not merely quiet; from sample 100
            // on, any finite value passes.
            EXPECT_TRUE (i >= 100 || buffer.getSample (ch, i) == 0.0f) << "sound before the note at " << i;
            peak = std::max (peak, std::abs (buffer.getSample (ch, i)));
        }
    EXPECT_GT (peak, 1.0e-3f) << "the note sounds";

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    EXPECT_GT (state.getSize(), 0u);
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    plugin->releaseResources();
}

TEST (PluginLoad, NotAPluginIsRejected)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    // The .vst3 ending makes the file look like a candidate by name, so it has to be refused for
    // its content.
    const auto bogus = juce::File::createTempFile (".vst3");
    bogus.replaceWithText ("not a plug-in");
    format.findAllTypesForFile (found, bogus.getFullPathName());
    // A non-fatal check, so the temporary file is deleted even when it fails.
    EXPECT_TRUE (found.isEmpty());
    bogus.deleteFile();
}
