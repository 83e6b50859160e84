#include "project/TrackSamples.h"

#include "machines/sample/SampleHandOut.h"

#include <utility>

namespace tarvo
{
TrackSamples::TrackSamples (MachineChoice& m) : machines (m) {}

void TrackSamples::place (int track, const juce::File& f, SampleRef s)
{
    if (track < 0 || track >= kTracks)
        return;
    {
        const std::lock_guard<std::mutex> guard (lock);
        std::swap (trackSamples[(size_t) track], s);
        trackFiles[(size_t) track] = f;
    }
    machines.forceRebuild (track);
}

void TrackSamples::giveTo (int track, MachinePair& pair)
{
    SampleRef trackSample;
    if (track >= 0 && track < kTracks)
    {
        const std::lock_guard<std::mutex> guard (lock);
        trackSample = trackSamples[(size_t) track];
    }
    RmBase::Bank bank;
    {
        const std::lock_guard<std::mutex> guard (lock);
        bank = bankSamples;
    }
    for (int k = 0; k < 2; ++k)
        if (auto* machine = pair.get (k))
            handOutSamples (*machine, trackSample, bank);
}

juce::File TrackSamples::file (int track) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return track >= 0 && track < kTracks ? trackFiles[(size_t) track] : juce::File();
}

SampleRef TrackSamples::sample (int track) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return track >= 0 && track < kTracks ? trackSamples[(size_t) track] : SampleRef();
}
} // namespace tarvo
