// The built VST3 bundle driven as hosts and validators drive it: every accepted
// bus layout at several rates and block sizes, raw parameter values saved and
// restored, and a state carried from one instance to another.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>

namespace
{
// Puts a loaded instance through a host's sequence: choose a layout, prepare, render blocks,
// release, and save or restore state in between. loadBundle gives each test a fresh instance, and
// ownParameters fixes the parameter order that valuesOf, randomise and the tests share, so index i
// means the same parameter in each vector. The rendering tests ask only for finite samples, not
// for a particular sound. The state tests compare restored values with what an instance holds
// after reading the same saved block; only toggles are also compared with the raw value written.
constexpr double kRates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
constexpr int kBlockSizes[] = { 1, 32, 512, 4096 };

std::unique_ptr<juce::AudioPluginInstance> loadBundle (double rate = 48000.0, int block = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, TARVO_VST3_BUNDLE);
    // Zero or several plug-in types in the bundle give null, as a failed creation does, so each
    // caller asserts on the result before using it.
    if (found.size() != 1)
        return nullptr;
    juce::String error;
    return format.createInstanceFromDescription (*found.getFirst(), rate, block, error);
}

// The instrument's own parameters, without the wrapper's "Bypass" and MIDI-CC ones.
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> own;
    // The order of getParameters() is kept. Callers pair values by position, so a filter that
    // reordered or dropped an entry for one instance only would compare different parameters.
    for (auto* p : plugin.getParameters())
        if (p->isAutomatable() && p->getName (64) != "Bypass")
            own.add (p);
    return own;
}

std::vector<float> valuesOf (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* p : ownParameters (plugin))
        values.push_back (p->getValue());
    return values;
}

bool isToggle (const juce::String& name)
{
    // The leading space makes Mute match as a separate last word; the other three names must match
    // in full.
    return name.endsWith (" Mute") || name == "Seq On" || name == "Limiter" || name == "Echo Ping-Pong";
}

// Sets every own parameter to a random raw value, in a random order.
std::vector<float> randomise (juce::AudioPluginInstance& plugin, std::mt19937& random)
{
    auto own = ownParameters (plugin);
    std::vector<int> order ((size_t) own.size());
    std::iota (order.begin(), order.end(), 0);
    std::shuffle (order.begin(), order.end(), random);
    // Indexed by parameter, not by order of writing, so the shuffle changes when a value is set
    // but not where it is found in the result.
    std::vector<float> written ((size_t) own.size());
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (const int i : order)
    {
        written[(size_t) i] = unit (random);
        // setValue() alone notifies no listeners; the caller renders a block afterwards so that
        // the processor takes the values in.
        own[i]->setValue (written[(size_t) i]);
    }
    return written;
}

// Renders `blocks` blocks of n samples, the pads struck in the first; false on a non-finite sample.
bool renderFinite (juce::AudioPluginInstance& plugin, int channels, int n, int blocks)
{
    juce::AudioBuffer<float> buffer (channels, n);
    for (int b = 0; b < blocks; ++b)
    {
        // One buffer carries both input and output, so without the clear the last block's output
        // would be fed back as input to the next.
        buffer.clear();
        juce::MidiBuffer midi;
        // Sixteen notes, 36 to 51, all at sample 0, so that even a block of one sample contains
        // them. No note-off follows, and later blocks render what still sounds.
        if (b == 0)
            for (int note = 36; note < 52; ++note)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        plugin.processBlock (buffer, midi);
        // With no channels the loop checks nothing, and true then means only that processBlock
        // returned.
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return false;
    }
    return true;
}

// One bus arrangement to try: the input bus, the main output, and whether the eight further
// outputs are on.
struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet main;
    bool extras;
};

const LayoutCase kLayouts[] = {
    { "stereo main", juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false },
    { "mono main", juce::AudioChannelSet::disabled(), juce::AudioChannelSet::mono(), false },
    { "stereo input", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), false },
    { "mono input and main", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), false },
    { "eighteen outputs", juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), true },
    { "input and eighteen outputs", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
};

// Lists every bus, since a disabled bus still needs its entry: one input and nine outputs in each
// case. With extras the outputs add up to 2 + 8 x 2 = 18 channels.
juce::AudioProcessor::BusesLayout layoutOf (const LayoutCase& c)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (c.input);
    l.outputBuses.add (c.main);
    for (int i = 0; i < 8; ++i)
        l.outputBuses.add (c.extras ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled());
    return l;
}
} // namespace

TEST (PluginHostSuite, EveryLayoutRateAndBlockSizeRendersFiniteSound)
{
    // One instance serves all 6 x 4 x 4 = 96 combinations, so each also follows the state left by
    // the one before. The layout is changed only while the plug-in is released.
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    for (const auto& layout : kLayouts)
    {
        SCOPED_TRACE (layout.name);
        ASSERT_TRUE (plugin->setBusesLayout (layoutOf (layout)));
        // The shared buffer must hold the larger side: stereo input with eighteen outputs needs 18
        // channels, not 2 or 20.
        const int channels = std::max (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        for (const double rate : kRates)
            for (const int block : kBlockSizes)
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (block));
                plugin->prepareToPlay (rate, block);
                EXPECT_TRUE (renderFinite (*plugin, channels, block, 3));
                plugin->releaseResources();
            }
    }
}

TEST (PluginHostSuite, BuffersWithFewerOrMoreChannelsThanTheLayout)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    // No layout is set here, so the default one stays while the buffer's channel count varies. The
    // instance is prepared once and runs on from one count to the next.
    plugin->prepareToPlay (48000.0, 512);
    for (const int channels : { 0, 1, 2, 18 })
        EXPECT_TRUE (renderFinite (*plugin, channels, 512, 3)) << channels << " channels";
    plugin->releaseResources();
}

TEST (PluginHostSuite, RandomRawValuesComeBackExactlyAsSavedAndTogglesHoldZeroOrOne)
{
    auto plugin = loadBundle();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    // These are plain pointers owned by the plug-in, valid for as long as it lives. The exact
    // count is asserted because later loops index other vectors by it.
    const auto own = ownParameters (*plugin);
    ASSERT_EQ (own.size(), 804);

    for (const unsigned seed : { 1u, 7u, 2024u })
    {
        SCOPED_TRACE ("seed " + juce::String (seed));
        std::mt19937 random (seed);
        const auto written = randomise (*plugin, random);
        ASSERT_TRUE (renderFinite (*plugin, 2, 512, 1)); // the values reach the processor
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);

        // What the saved state holds, as a fresh instance reads it.
        auto reader = loadBundle();
        ASSERT_NE (reader, nullptr);
        reader->setStateInformation (saved.getData(), (int) saved.getSize());
        // The reference is what the state holds, not what was written, because a stepped parameter
        // may snap: a toggle written as 0.7 comes back as 1.
        const auto expected = valuesOf (*reader);

        // Overwrites the values first, so that a match afterwards can come only from
        // setStateInformation and not from values left in place.
        randomise (*plugin, random);
        ASSERT_TRUE (renderFinite (*plugin, 2, 512, 1));
        plugin->setStateInformation (saved.getData(), (int) saved.getSize());
        const auto restored = valuesOf (*plugin);

        for (int i = 0; i < own.size(); ++i)
        {
            const auto name = own[i]->getName (64);
            EXPECT_EQ (restored[(size_t) i], expected[(size_t) i]) << name;
            if (isToggle (name))
            {
                // The threshold belongs to the upper side: 0.5 must give 1, and 0.49 must give 0.
                EXPECT_EQ (expected[(size_t) i], written[(size_t) i] >= 0.5f ? 1.0f : 0.0f) << name << " wrote " << written[(size_t) i];
            }
        }
    }
    plugin->releaseResources();
}

TEST (PluginHostSuite, StateSavedByOneInstanceLoadsInAnother)
{
    auto first = loadBundle (44100.0, 256);
    ASSERT_NE (first, nullptr);
    first->prepareToPlay (44100.0, 256);
    std::mt19937 random (99);
    randomise (*first, random);
    ASSERT_TRUE (renderFinite (*first, 2, 256, 2));
    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    // The host's own copies of the values it wrote, brought to what the instance holds.
    first->setStateInformation (saved.getData(), (int) saved.getSize());
    const auto values = valuesOf (*first);

    // Rate and block size differ from the first instance's on purpose: the state must not depend
    // on how either was prepared.
    auto second = loadBundle (96000.0, 1024);
    ASSERT_NE (second, nullptr);
    second->prepareToPlay (96000.0, 1024);
    second->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (renderFinite (*second, 2, 1024, 2));
    // Read after two rendered blocks, so the loaded values must also survive processing.
    const auto loaded = valuesOf (*second);
    ASSERT_EQ (loaded.size(), values.size());
    const auto own = ownParameters (*second);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ (loaded[i], values[i]) << own[(int) i]->getName (64);

    first->releaseResources();
    second->releaseResources();
}
