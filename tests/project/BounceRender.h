#pragma once

// Renders through processBlock at a block size, with the 25 ms tick coming as
// in real time, as a bounce meets it, or never, and something done between
// blocks at given samples: for comparing a bounce with real time.
#include "tests/project/SongRenderRig.h"

#include <functional>
#include <vector>

namespace tarvo::test
{
struct TickRate
{
    const char* name;
    int everySamples; // 0: no tick at all
};
inline constexpr int kRealTimeTick = 1200; // 25 ms at 48 kHz
inline constexpr TickRate kBounceRates[] = { { "real time", kRealTimeTick }, { "40x", 40 * kRealTimeTick }, { "no tick", 0 } };
inline constexpr int kBounceBlocks[] = { 64, 512, 4096 };

struct Bounce
{
    std::vector<float> left;
    std::vector<int> patterns; // the patterns the sequencer played, in order
    juce::int64 stoppedAt = -1; // the sample where the sequencer stopped, -1 never
};

// Renders `samples` in blocks of `block`, moving `host` on when given;
// `between (sample)` runs before the block that starts there.
inline Bounce renderBounce (ProcessorRig& rig, HostTransport* host, juce::int64 samples, int tickEvery, int block,
                            const std::function<void (juce::int64)>& between = {})
{
    Bounce r;
    juce::int64 sinceTick = 0;
    auto& seq = rig.p.getSequencer();
    for (juce::int64 done = 0; done < samples; done += block)
    {
        if (between)
            between (done);
        if (host != nullptr)
            host->samples = done;
        const auto out = rig.block (block);
        r.left.insert (r.left.end(), out.getReadPointer (0), out.getReadPointer (0) + block);
        const int playing = seq.playingIndex.load();
        if (r.patterns.empty() || r.patterns.back() != playing)
            r.patterns.push_back (playing);
        if (r.stoppedAt < 0 && ! seq.playing.load() && done > 0)
            r.stoppedAt = done;
        if (tickEvery > 0 && (sinceTick += block) >= tickEvery)
        {
            sinceTick %= tickEvery;
            rig.tick();
        }
    }
    return r;
}
} // namespace tarvo::test
