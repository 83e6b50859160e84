// Whatever buffer a host passes (no channel, one, the main pair, all eighteen,
// with or without the input bus, longer than announced or than the buffers),
// the block renders what it can and writes nothing out of bounds.
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// One host setup: the bus layout, the buffer passed and the block sizes. The channel count is
// independent of the layout, so a row may pass fewer channels than the enabled buses hold: "extras
// on, main pair only" enables 18 output channels and passes 2.
struct BufferCase
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet main;
    bool extras;    // the eight extra outputs on
    int channels;   // channels of the buffer the host passes
    int announced;  // block size given to prepareToPlay
    int block;      // block size of each call
    // True when channel 0 must peak above 1.0e-3, false when it must stay at exactly 0.
    bool mainSounds;
};

const auto kOff = juce::AudioChannelSet::disabled();
const auto kMono = juce::AudioChannelSet::mono();
const auto kStereo = juce::AudioChannelSet::stereo();

const BufferCase kCases[] = {
    { "no channel", kOff, kStereo, false, 0, 512, 512, false },
    { "one channel of a stereo main", kOff, kStereo, false, 1, 512, 512, true },
    { "main pair", kOff, kStereo, false, 2, 512, 512, true },
    { "mono main", kOff, kMono, false, 1, 512, 512, true },
    { "input on, one channel", kStereo, kStereo, false, 1, 512, 512, true },
    { "input on, main pair", kStereo, kStereo, false, 2, 512, 512, true },
    { "mono input, mono main", kMono, kMono, false, 1, 512, 512, true },
    { "eighteen outputs", kOff, kStereo, true, 18, 512, 512, true },
    { "extras on, main pair only", kOff, kStereo, true, 2, 512, 512, true },
    { "extras on, one channel", kStereo, kStereo, true, 1, 512, 512, true },
    { "block longer than announced", kOff, kStereo, true, 18, 32, 4096, true },
    { "block longer than the buffers", kOff, kStereo, false, 2, 32, 3 * AudioBlock::kMinBuffer, true },
};

// Lists one input bus and nine output buses, main first. Unused buses are added as disabled sets,
// not left out, because JUCE refuses a layout whose bus counts differ from the processor's.
juce::AudioProcessor::BusesLayout layoutOf (const BufferCase& c)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (c.input);
    l.outputBuses.add (c.main);
    for (int i = 0; i < 8; ++i)
        l.outputBuses.add (c.extras ? kStereo : kOff);
    return l;
}

// One note-on per pad, each a sample later than the one before: pad 0 at offset 0, pad 1 at offset
// 1.
juce::MidiBuffer allPads()
{
    juce::MidiBuffer midi;
    for (int note = Kit::kFirstPadNote; note < Kit::kFirstPadNote + Kit::kTracks; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), note - Kit::kFirstPadNote);
    return midi;
}
} // namespace

TEST (ProcessorHostBuffers, EveryBufferRendersWhatItCanWithinItsChannels)
{
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.name);
        auto p = std::make_unique<TarvoAudioProcessor>();
        p->getWorker().setAutoService (false);
        ASSERT_TRUE (p->setBusesLayout (layoutOf (c)));
        // Tracks 8..15 play on the extra outputs 1..8.
        for (int t = 8; t < Kit::kTracks; ++t)
        {
            auto* out = p->getParameterTree().getParameter (ParamIds::trackId (t, "out"));
            // setValueNotifyingHost takes a normalised value, so the output number has to be
            // converted first.
            out->setValueNotifyingHost (out->convertTo0to1 ((float) (t - 7)));
        }
        p->prepareToPlay (ProcessorRig::kRate, c.announced);

        // Gathered over all three blocks, so that sound delayed by the processor's latency still
        // counts; only the first block carries notes.
        float peak = 0.0f;
        for (int b = 0; b < 3; ++b)
        {
            // A guard channel just past the host's channels.
            juce::AudioBuffer<float> memory (c.channels + 1, c.block);
            // A new AudioBuffer is uninitialised. Without the clear, an enabled input bus would
            // read leftover memory.
            memory.clear();
            juce::FloatVectorOperations::fill (memory.getWritePointer (c.channels), 7.0f, c.block);
            // Refers to the memory above without owning it, and ends one channel short of it: with
            // 2 channels, a write to channel index 2 lands in the guard.
            juce::AudioBuffer<float> buffer (memory.getArrayOfWritePointers(), c.channels, c.block);
            auto midi = b == 0 ? allPads() : juce::MidiBuffer();
            p->processBlock (buffer, midi);

            // Minimum and maximum both at 7 prove that no sample of the guard changed.
            const auto guard = memory.findMinMax (c.channels, 0, c.block);
            EXPECT_TRUE (guard.getStart() == 7.0f && guard.getEnd() == 7.0f) << "a write past the host's channels";
            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < c.block; ++i)
                {
                    // An assertion rather than an expectation, so one bad sample ends the test
                    // instead of reporting thousands.
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << "channel " << ch;
                    if (ch == 0)
                        peak = std::max (peak, std::abs (buffer.getSample (ch, i)));
                }
        }
        if (c.mainSounds)
            EXPECT_GT (peak, 1.0e-3f) << "the pads sound on the main output";
        else
            EXPECT_EQ (peak, 0.0f);
    }
}
