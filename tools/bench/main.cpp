// tarvo-bench: renders 60 s of the whole processor at 48000 Hz in 512-frame
// blocks, all 16 tracks playing a busy pattern on the machines a new instance
// starts with, and prints the real-time factor, the block times and a hash of
// the output (equal hashes: the same sound). Usage: tarvo-bench [seconds].
#include "project/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kSeconds = 60;

// FNV-1a over the bytes of a block's samples: renders that hash alike sound alike.
std::uint64_t hashSamples (std::uint64_t h, const float* samples, int n)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (samples);
    for (size_t i = 0; i < sizeof (float) * (size_t) n; ++i)
        h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

// CPU time of the calling thread, in seconds.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

// Every step of every track on, with varied velocities, accents and ratchets.
tarvo::seq::Pattern busyPattern()
{
    tarvo::seq::Pattern pattern;
    for (int t = 0; t < tarvo::seq::kTracks; ++t)
        for (int s = 0; s < 16; ++s)
        {
            auto& step = pattern.tracks[t].steps[s];
            step.trig = 1;
            step.velocity = 0.5f + 0.03f * (float) ((s + t) % 16);
            step.accent = (s % 4 == 0) ? 1 : 0;
            step.ratchet = (s % 8 == 7) ? 2 : 1;
        }
    return pattern;
}
} // namespace

int main (int argc, char** argv)
{
    // An optional first argument shortens the run (e.g. under a profiler).
    const int seconds = argc > 1 ? std::clamp (std::atoi (argv[1]), 1, kSeconds) : kSeconds;
    juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<TarvoAudioProcessor>();
    auto& p = *processor;
    p.getWorker().setAutoService (false);
    p.prepareToPlay (kRate, kBlock);
    p.getPatterns().pattern (0) = busyPattern();
    p.getPatterns().push();
    if (auto* on = p.getParameterTree().getParameter (tarvo::ParamIds::seqOn))
        on->setValueNotifyingHost (1.0f);
    p.getSequencer().runRequest.store (true);

    juce::AudioBuffer<float> buffer (std::max (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), kBlock);
    juce::MidiBuffer midi;
    const int blocks = (int) (kRate * seconds) / kBlock;
    double total = 0.0, worst = 0.0, peak = 0.0;
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        const double start = threadCpuSeconds();
        p.processBlock (buffer, midi);
        const double spent = threadCpuSeconds() - start;
        total += spent;
        worst = std::max (worst, spent);
        peak = std::max (peak, (double) buffer.getMagnitude (0, kBlock));
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            hash = hashSamples (hash, buffer.getReadPointer (c), kBlock);
    }

    const double audio = (double) blocks * kBlock / kRate;
    const double blockSeconds = kBlock / kRate;
    std::cout << "rendered: " << audio << " s at " << kRate << " Hz in " << kBlock << "-frame blocks, 16 tracks busy\n"
              << "machines: catalogue machine " << p.getKit().voice (0).getMachineId() << " on every track (a new instance's)\n"
              << "cpu time: " << total << " s\n"
              << "real-time factor: " << audio / total << "x\n"
              << "mean block: " << 100.0 * total / blocks / blockSeconds << " % of the block's duration\n"
              << "worst block: " << 100.0 * worst / blockSeconds << " % of the block's duration\n"
              << "output peak: " << peak << "\n"
              << "output hash: " << std::hex << hash << std::dec << std::endl;
    return 0;
}
