// Renders a kit case through the whole processor and times each block.
#include "KitRun.h"

#include "engine/Pattern.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "project/PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace bench
{
namespace
{
constexpr float kDelaySend = 30.0f;
constexpr float kReverbSend = 40.0f;

// Every step of every track on, with varied velocities, accents and ratchets.
tarvo::seq::Pattern busyPattern()
{
    tarvo::seq::Pattern pattern;
    for (int t = 0; t < tarvo::seq::kTracks; ++t)
        for (int s = 0; s < 16; ++s)
        {
            auto& step = pattern.tracks[t].steps[s];
            step.trig = 1;
            // The sum of step and track shifts the velocities from track to track within 0.5 to
            // 0.95: step 7 of track 10 gives 17 % 16 = 1, so 0.53.
            step.velocity = 0.5f + 0.03f * (float) ((s + t) % 16);
            step.accent = (s % 4 == 0) ? 1 : 0;
            // Steps 7 and 15 get a ratchet of 2, the others 1.
            step.ratchet = (s % 8 == 7) ? 2 : 1;
        }
    return pattern;
}

// Takes the value in the parameter's own range and converts it to the 0 to 1 that the host
// interface expects. An unknown id, or a parameter without a range, is passed over.
void setPhysical (TarvoAudioProcessor& p, const juce::String& id, float value)
{
    if (auto* param = dynamic_cast<juce::RangedAudioParameter*> (p.getParameterTree().getParameter (id)))
        param->setValueNotifyingHost (param->convertTo0to1 (value));
}

// An empty machine list leaves the new processor's kit as it is, and an id the registry doesn't
// know leaves its track unchanged.
void loadKit (TarvoAudioProcessor& p, const KitCase& kit)
{
    for (int t = 0; t < (int) kit.machines.size(); ++t)
    {
        const int id = tarvo::MachineRegistry::indexOfId (kit.machines[(size_t) t]);
        if (id >= 0)
            p.getMachines().select (t, id);
    }
    p.serviceMachineChanges();
    if (! kit.sends)
        return;
    p.getLive().fxOn.store (true);
    for (int t = 0; t < kTracks; ++t)
    {
        setPhysical (p, tarvo::ParamIds::delaySend (t), kDelaySend);
        setPhysical (p, tarvo::ParamIds::reverbSend (t), kReverbSend);
    }
}

} // namespace

// Overwrites pattern 0 and pushes it before the run request is stored, so the pattern is in place
// when the start is asked for.
void startBusyPattern (TarvoAudioProcessor& p)
{
    p.getPatterns().pattern (0) = busyPattern();
    p.getPatterns().push();
    if (auto* on = p.getParameterTree().getParameter (tarvo::ParamIds::seqOn))
        on->setValueNotifyingHost (1.0f);
    p.getSequencer().runRequest.store (true);
}

// An FNV-1a hash over the raw bytes. The result goes back in as h for the next call, so the order
// of blocks and channels matters, and a change of one bit, even 0.0 to -0.0, changes the input.
std::uint64_t hashSamples (std::uint64_t h, const float* samples, int n)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (samples);
    for (size_t i = 0; i < sizeof (float) * (size_t) n; ++i)
        h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

// Counts the calling thread only, so work handed to other threads doesn't show. Only differences
// between two readings are of use.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

double processCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

KitFigures renderKit (const KitCase& kit, int seconds)
{
    auto processor = std::make_unique<TarvoAudioProcessor>();
    auto& p = *processor;
    p.getWorker().setAutoService (false);
    p.prepareToPlay (kit.rate, kBlock);
    loadKit (p, kit);
    if (! kit.idle)
        startBusyPattern (p);

    // One buffer carries both input and output, so it needs the larger of the two channel counts.
    juce::AudioBuffer<float> buffer (std::max (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), kBlock);
    juce::MidiBuffer midi;
    // Only whole blocks are rendered. With blocks of 512, one second at 48000 Hz is 93.75 blocks,
    // so 93 are rendered and audioSeconds comes to 0.992.
    const int blocks = (int) (kit.rate * seconds) / kBlock;
    KitFigures f;
    f.hash = 0xcbf29ce484222325ull;
    double worst = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        // The buffer still holds the last block's output, which would otherwise go in as input.
        buffer.clear();
        const double start = threadCpuSeconds();
        p.processBlock (buffer, midi);
        // The clock is read before the peak, hash and finite checks, so their cost isn't counted.
        const double spent = threadCpuSeconds() - start;
        f.cpuSeconds += spent;
        worst = std::max (worst, spent);
        f.peak = std::max (f.peak, buffer.getMagnitude (0, kBlock));
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            const float* x = buffer.getReadPointer (c);
            f.hash = hashSamples (f.hash, x, kBlock);
            f.nonFinite += std::count_if (x, x + kBlock, [] (float v) { return ! std::isfinite (v); });
        }
    }

    // Reads the ids back from the voices, so the report shows what was loaded, also for a kit with
    // an empty list.
    for (int t = 0; t < kTracks; ++t)
        f.machines += std::string (t > 0 ? " " : "") + tarvo::MachineRegistry::get (p.getKit().voice (t).getMachineId()).id;
    const double blockSeconds = kBlock / kit.rate;
    f.audioSeconds = blocks * blockSeconds;
    // Shares are CPU time over the block's duration: a 512-frame block at 48000 Hz lasts 10.67 ms,
    // so 3.2 ms of work is 0.3. The bound of 1 avoids a division by zero when no block was
    // rendered.
    f.meanBlockShare = f.cpuSeconds / std::max (blocks, 1) / blockSeconds;
    f.worstBlockShare = worst / blockSeconds;
    return f;
}
} // namespace bench
