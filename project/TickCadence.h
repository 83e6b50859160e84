#pragma once

#include <atomic>
#include <cstdint>

namespace tarvo
{
// How often the processor's message-thread tick runs: every 25 ms while audio
// runs or work is pending, every 200 ms while the instance sits idle, so that
// an open, silent instance wakes the message thread five times a second.
class TickCadence
{
public:
    static constexpr int kBusyMs = 25;
    static constexpr int kIdleMs = 200;
    // Audio counts as running this long after its last block.
    static constexpr std::uint32_t kAudioGoneMs = 1000;

    // Audio thread: a block was processed.
    void blockProcessed() noexcept { blocks.fetch_add (1, std::memory_order_relaxed); }

    // Message thread: the interval until the next tick, at nowMs (the millisecond counter).
    int nextIntervalMs (std::uint32_t nowMs, bool workPending) noexcept
    {
        const auto counted = blocks.load (std::memory_order_relaxed);
        if (counted != blocksSeen)
        {
            blocksSeen = counted;
            lastAudioMs = nowMs;
            audioSeen = true;
        }
        const bool audioRunning = audioSeen && nowMs - lastAudioMs < kAudioGoneMs;
        return workPending || audioRunning ? kBusyMs : kIdleMs;
    }

private:
    std::atomic<std::uint32_t> blocks { 0 };
    std::uint32_t blocksSeen = 0;
    std::uint32_t lastAudioMs = 0;
    bool audioSeen = false;
};
} // namespace tarvo
