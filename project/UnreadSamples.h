#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace tarvo
{
// A track sample a load could not read: the track (0..15) and the reader's error
// ("MISSING FILE gone.wav", "UNREADABLE bad.wav", ...). The track then plays its fallback.
struct UnreadSample
{
    int track = -1;
    juce::String error;

    bool operator== (const UnreadSample& other) const { return track == other.track && error == other.error; }
};
using UnreadSamples = std::vector<UnreadSample>;

// What a load's message says of the samples it could not read, put after the rest of it:
// "  -- " and the reader's error for each. A message that already names its one track
// leaves the track unsaid; otherwise each error is followed by " (TRACK n PLAYS ITS FALLBACK)".
// Empty when every sample was read. Any thread.
enum class TrackNamed { byMessage, perSample };
juce::String unreadSamplesText (const UnreadSamples& unread, TrackNamed named);
} // namespace tarvo
