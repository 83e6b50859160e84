// Song playback in its minimal form: the song cannot be edited yet, so it never starts.
#include "editing/SongPlayback.h"

#include "engine/InstanceLinks.h"

namespace tarvo
{
SongPlayback::SongPlayback (seq::Sequencer& seq) : sequencer (seq) {}

void SongPlayback::service() {}

juce::String SongPlayback::play()
{
    return "SONG IS EMPTY";
}

void SongPlayback::stop()
{
    if (isPlaying || sequencer.runRequest.load())
    {
        stopOwnTransport (sequencer);
        sequencer.cancelQueued();
        sequencer.forgetRowTempo.store (true);
        isPlaying = false;
    }
    else
    {
        player.row = 0;
    }
    player.remaining = -1;
    player.depth = 0;
}
} // namespace tarvo
