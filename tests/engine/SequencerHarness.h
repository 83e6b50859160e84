#pragma once

// Drives a sequencer block by block and records its hits at absolute samples.
#include "engine/Sequencer.h"

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace tarvo::seq::test
{
constexpr double kRate = 48000.0;
constexpr int64_t kSamplesPerStep = 6000; // at 120 BPM and 48 kHz

struct Hit
{
    int64_t sample = 0;
    int track = 0;
    float velocity = 0.0f;
    int step = 0;

    bool operator== (const Hit& o) const
    {
        return sample == o.sample && track == o.track && velocity == o.velocity && step == o.step;
    }
    bool operator< (const Hit& o) const
    {
        return std::tie (sample, track, velocity, step) < std::tie (o.sample, o.track, o.velocity, o.step);
    }
};

inline std::vector<int64_t> samplesOf (const std::vector<Hit>& hits)
{
    std::vector<int64_t> out;
    for (const auto& h : hits)
        out.push_back (h.sample);
    return out;
}

inline std::unique_ptr<Pattern> makePattern()
{
    return std::make_unique<Pattern>();
}

inline Step& on (Pattern& p, int track, int step, float velocity = 0.8f)
{
    Step& s = p.tracks[track].steps[step];
    s.trig = 1;
    s.velocity = velocity;
    return s;
}

struct Harness
{
    explicit Harness (int maxBlock = 8192, double sampleRate = kRate) : rate (sampleRate), seq (std::make_unique<Sequencer>())
    {
        seq->prepare (rate, maxBlock);
    }

    double rate;
    // The play head of the next blocks: none (free run) or a host that plays
    // from sample 0 at the harness tempo.
    bool hostDriven = false;
    double bpm = 120.0;
    double swing = 50.0;
    bool seqOn = true;
    int64_t rendered = 0;
    std::vector<Hit> hits;
    std::unique_ptr<Sequencer> seq;

    PlayHeadState head() const
    {
        PlayHeadState h;
        if (! hostDriven)
            return h;
        h.present = true;
        h.isPlaying = true;
        h.ppq = (double) rendered * bpm / 60.0 / rate;
        h.bpm = bpm;
        return h;
    }

    int block (int n)
    {
        const int count = seq->process (head(), n, seqOn, bpm, swing);
        const Event* e = seq->eventData();
        for (int i = 0; i < count; ++i)
            hits.push_back ({ rendered + e[i].offset, e[i].track, e[i].velocity, e[i].stepIndex });
        seq->releaseRetired(); // as the block does once it has fired them
        rendered += n;
        return count;
    }

    // Renders up to the given sample in blocks of the given size; the last
    // block is cut at the target.
    void runTo (int64_t target, int blockSize)
    {
        while (rendered < target)
            block ((int) std::min<int64_t> (blockSize, target - rendered));
    }

    // Runs in whole blocks until at least the given sample.
    void runPast (int64_t target, int blockSize)
    {
        while (rendered < target)
            block (blockSize);
    }

    std::vector<Hit> hitsOf (int track) const
    {
        std::vector<Hit> out;
        for (const auto& h : hits)
            if (h.track == track)
                out.push_back (h);
        return out;
    }

    bool start (const Pattern& p, int index = 0, const RowInfo& row = {})
    {
        seq->runRequest = true;
        return seq->installPattern (&p, index, true, row);
    }
};
} // namespace tarvo::seq::test
