#pragma once

// A song of short passages played through processBlock, on the host's
// transport or the instrument's own, with the 25 ms tick coming every so many
// samples of audio (or never), as a bounce faster than real time meets it.
#include "engine/SongModel.h"
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tarvo::test
{
// A host transport playing from the start at a fixed tempo.
class HostTransport final : public juce::AudioPlayHead
{
public:
    explicit HostTransport (double tempo) : bpm (tempo) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setTimeInSamples (samples);
        info.setPpqPosition ((double) samples / rate * bpm / 60.0);
        return info;
    }

    double bpm;
    juce::int64 samples = 0;
    double rate = ProcessorRig::kRate;
};

// Twelve rows alternating A01 and A02, passages of four steps at 300 BPM
// (9600 samples); A01 triggers track 1 on its first step, A02 track 2.
struct SongRenderRig
{
    static constexpr double kTempo = 300.0;
    static constexpr int kRows = 12;
    static constexpr int kPassage = 9600;

    enum class Clock { host, own };

    // What one render played.
    struct Result
    {
        std::vector<float> left;
        std::vector<int> patterns; // the patterns the sequencer played, in order
        int triggersA = 0, triggersB = 0;
        juce::int64 stoppedAt = -1; // the sample where the sequencer stopped, -1 never
    };

    explicit SongRenderRig (int prepared = ProcessorRig::kBlock) : rig (false, prepared)
    {
        auto& bank = rig.p.getPatterns();
        for (int p : { 0, 1 })
        {
            for (auto& t : bank.pattern (p).tracks)
                t.length = 4;
            bank.pattern (p).tracks[p].steps[0].trig = 1;
        }
        seq::Song song;
        song.count = kRows;
        for (int i = 0; i < kRows; ++i)
        {
            song.rows[i].pattern = (int16_t) (i % 2);
            song.rows[i].repetitions = 1;
        }
        rig.p.getSong().setSong (song);
        rig.set (ParamIds::seqBpm, (float) kTempo);
    }

    void start (Clock clock)
    {
        if (clock == Clock::host)
        {
            rig.p.setPlayHead (&host);
            rig.set (ParamIds::seqOn, 1.0f);
            rig.p.getSong().setSongMode (true);
        }
        else
        {
            ASSERT_EQ (rig.p.getSong().playFrom (0), juce::String ("SONG ROW 01"));
        }
    }

    // Renders `samples` in blocks of `block`, with a tick every `tickEvery` samples (0: none).
    Result render (Clock clock, juce::int64 samples, int tickEvery, int block = ProcessorRig::kBlock)
    {
        start (clock);
        return run (samples, tickEvery, block);
    }

    // As render, on a transport already started; `afterBlock` runs after each block with the samples done.
    Result run (juce::int64 samples, int tickEvery, int block = ProcessorRig::kBlock,
                const std::function<void (juce::int64)>& afterBlock = {})
    {
        Result r;
        juce::int64 sinceTick = 0;
        for (juce::int64 done = 0; done < samples; done += block)
        {
            const auto out = rig.block (block);
            host.samples += block;
            r.left.insert (r.left.end(), out.getReadPointer (0), out.getReadPointer (0) + block);
            const int playing = rig.p.getSequencer().playingIndex.load();
            if (r.patterns.empty() || r.patterns.back() != playing)
                r.patterns.push_back (playing);
            if (r.stoppedAt < 0 && ! rig.p.getSequencer().playing.load() && done > 0)
                r.stoppedAt = done;
            if (tickEvery > 0 && (sinceTick += block) >= tickEvery)
            {
                sinceTick %= tickEvery;
                rig.tick();
            }
            if (afterBlock)
                afterBlock (done + block);
        }
        r.triggersA = rig.p.getKit().voice (0).getTriggerCount();
        r.triggersB = rig.p.getKit().voice (1).getTriggerCount();
        return r;
    }

    ProcessorRig rig;
    HostTransport host { kTempo };
};

// The first sample where two renders differ, -1 when they are equal.
inline juce::int64 firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return (juce::int64) i;
    return a.size() == b.size() ? -1 : (juce::int64) std::min (a.size(), b.size());
}
} // namespace tarvo::test
