#pragma once

#include "editing/SongPlayback.h"
#include "engine/InstanceLinks.h"
#include "engine/PatternBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tarvo
{
// The transport as the user and the linked instances drive it: a local start
// or stop (of the song in song mode) announced over the instance link, and what
// the link received (a pattern, a tempo, a start or stop). Message thread.
class Transport
{
public:
    Transport (PatternBank& bank, SongPlayback& song, InstanceLinks& links, seq::Sequencer& sequencer,
               juce::AudioProcessorValueTreeState& parameters);

    // The local start or stop, announced to the linked instances; the song's message.
    // A song that does not start leaves no linked start behind.
    juce::String local (bool start);
    // Song mode on and the song played from a row, its start announced to the
    // linked instances once it plays; the song's message. A song that does not
    // start leaves no linked start behind.
    juce::String playSongFrom (int row);
    // The song stopped where it plays, or rewound when nothing plays, and the
    // stop announced to the linked instances.
    void stopSong();
    // The tick: applies what the instance link received.
    void applyReceived();

private:
    void applyReceivedTransport (int command, std::int64_t startNs);
    void withdrawLinkedStart (std::int64_t startNs);

    PatternBank& bank;
    SongPlayback& song;
    InstanceLinks& links;
    seq::Sequencer& sequencer;
    juce::AudioProcessorValueTreeState& parameters;
};
} // namespace tarvo
