// Putting a sample on a track: the new sample reaches the audio thread inside
// the next machine pair built for the track.
#include "engine/PluginProcessor.h"

void TarvoAudioProcessor::poserEchantillon (int track, const juce::File& file, tarvo::SampleRef sample)
{
    if (track < 0 || track >= kTracks)
        return;
    {
        const std::lock_guard<std::mutex> lock (sampleMutex);
        std::swap (trackSamples[(size_t) track], sample);
        trackSampleFiles[(size_t) track] = file;
    }
    forceMachineRequest[(size_t) track].store (true);
}
