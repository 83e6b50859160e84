// vst3: loads a bundle through JUCE's VST3 hosting, prints its identity and
// buses, renders one second with a note, and round-trips its state.
#include "Commands.h"
#include "HostLoop.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <cmath>
#include <iostream>

namespace
{
// The rate serves to create the plug-in, to prepare it and, in render, as the number of samples in
// one second. The summary that render prints spells out 48000 in its text, so a change here needs
// one there.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// Creates the first plug-in that the scan finds; when a bundle holds several, the others are
// ignored. The caller owns the instance. A null result comes with an error text when the scan
// finds nothing; when creation fails, the text is whatever the format wrote into error.
std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());
    if (found.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }
    // The description belongs to found, so this reference is good only until load returns, which
    // covers the create call below.
    const auto& d = *found.getFirst();
    std::cout << "name: " << d.name << "\nvendor: " << d.manufacturerName
              << "\nversion: " << d.version << "\ncategory: " << d.category << "\n";
    return format.createInstanceFromDescription (d, kRate, kBlock, error);
}

void printBuses (juce::AudioPluginInstance& p)
{
    for (const bool isInput : { true, false })
        for (int i = 0; i < p.getBusCount (isInput); ++i)
        {
            auto* bus = p.getBus (isInput, i);
            std::cout << (isInput ? "input bus: " : "output bus: ") << bus->getName()
                      << " channels " << bus->getNumberOfChannels()
                      << (bus->isEnabled() ? " enabled" : " disabled") << "\n";
        }
}

// The VST3 wrapper adds "Bypass" and the hidden MIDI-CC parameters: count the processor's own.
// A VST3 host sees numeric parameter ids (hashes of the processor's text ids), so each line
// gives the host's id and the parameter's name.
juce::StringArray ownParameterIds (juce::AudioPluginInstance& p)
{
    juce::StringArray ids;
    for (auto* param : p.getParameters())
    {
        const auto name = param->getName (64);
        // The name tests drop what the wrapper added; the last test also drops any parameter that
        // cannot be automated, whatever it is called.
        if (name == "Bypass" || name.startsWith ("MIDI CC ") || ! param->isAutomatable())
            continue;
        // Only hosted parameters carry an id, so any other kind is listed by its name alone.
        if (auto* hp = dynamic_cast<juce::HostedAudioProcessorParameter*> (param))
            ids.add (hp->getParameterID() + " " + name);
        else
            ids.add (name);
    }
    return ids;
}

// Renders one second with note 36 at sample 100; false when it is not finite or silent.
bool render (juce::AudioPluginInstance& p)
{
    p.prepareToPlay (kRate, kBlock);
    // The plug-in reports its latency from preparation through the host's message loop.
    probe::runMessagesUntil ([&p] { return p.getLatencySamples() > 0; }, 2000);
    // The outcome of the wait is not used: a plug-in that still reports no latency prints 0 here
    // and is rendered all the same.
    std::cout << "latency: " << p.getLatencySamples() << " samples\n";
    const int total = (int) kRate;
    // processBlock reads its input from and writes its output to the same buffer, so it needs as
    // many channels as the larger side.
    juce::AudioBuffer<float> block (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), kBlock);
    double peak = 0.0, sumSquares = 0.0;
    bool finite = true;
    for (int start = 0; start < total; start += kBlock)
    {
        // 48000 is not a multiple of 512: 93 full blocks make 47616 samples, and the 94th holds
        // the remaining 384.
        const int n = juce::jmin (kBlock, total - start);
        // The last flag lets the shorter final block reuse the memory already allocated. The old
        // contents need not survive, as the next line clears them.
        block.setSize (block.getNumChannels(), n, false, false, true);
        // Without this the output of the previous block would be fed back as input.
        block.clear();
        juce::MidiBuffer midi;
        // The range includes its start and excludes its end, so exactly one block gets the note
        // even if kBlock changes. With 512 it is the first, at offset 100; with 64 it would be the
        // block starting at 64, at offset 36.
        if (start <= 100 && 100 < start + n)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 100 - start);
        p.processBlock (block, midi);
        for (int ch = 0; ch < juce::jmin (2, p.getTotalNumOutputChannels()); ++ch)
            for (int i = 0; i < n; ++i)
            {
                const double v = block.getSample (ch, i);
                // Once false this stays false. The peak alone would not reveal a NaN, because
                // comparisons with one are false and leave the old peak in place.
                finite = finite && std::isfinite (v);
                peak = juce::jmax (peak, std::abs (v));
                sumSquares += v * v;
            }
    }
    p.releaseResources();
    const double rms = std::sqrt (sumSquares / (2.0 * total));
    std::cout << "render: 1 s at 48000 Hz, note 36 at sample 100\npeak: " << peak << "\nrms: " << rms
              << "\nfinite: " << (finite ? "yes" : "no") << "\n";
    // There is no loudness threshold: one sample other than zero is enough to count as sound.
    return finite && peak > 0.0;
}

// Saves the state, restores it into the same instance and saves again. Both sizes are printed for
// comparison, but the result depends only on the first being above zero.
bool roundTripState (juce::AudioPluginInstance& p)
{
    juce::MemoryBlock state;
    p.getStateInformation (state);
    p.setStateInformation (state.getData(), (int) state.getSize());
    juce::MemoryBlock again;
    p.getStateInformation (again);
    std::cout << "state: " << state.getSize() << " bytes, after restore " << again.getSize() << " bytes\n";
    return state.getSize() > 0;
}
} // namespace

int probe::runVst3 (const Args& args)
{
    if (args.size() != 1)
        return fail ("usage: vst3 <bundle>");
    const juce::File bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    // A VST3 bundle may be a folder as well as a single file, so either is accepted.
    if (! bundle.exists())
        return fail ("not found: " + bundle.getFullPathName());

    juce::String error;
    auto plugin = load (bundle, error);
    if (plugin == nullptr)
        return fail ("cannot load " + bundle.getFullPathName() + (error.isNotEmpty() ? ": " + error : juce::String()));

    printBuses (*plugin);
    const auto ids = ownParameterIds (*plugin);
    std::cout << "parameters: " << ids.size() << "\n";
    for (const auto& id : ids)
        std::cout << "  " << id << "\n";
    // Each step ends the run at its first failure, so the state is saved only from a plug-in that
    // has already rendered sound.
    if (! render (*plugin))
        return fail ("the note rendered silence or non-finite samples");
    if (! roundTripState (*plugin))
        return fail ("empty state");
    return 0;
}
