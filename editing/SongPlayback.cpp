// Song playback as the tick and the transport reach it, in its minimal form:
// the song cannot be edited yet, so it never starts.
#include "engine/PluginProcessor.h"

void TarvoAudioProcessor::servirChanson() {}

juce::String TarvoAudioProcessor::jouerChanson()
{
    return "SONG IS EMPTY";
}

void TarvoAudioProcessor::arreterChanson()
{
    if (songPlaying || sequencer.runRequest.load())
    {
        sequencer.stopCount.fetch_add (1);
        sequencer.startRequestNs.store (0);
        sequencer.runRequest.store (false);
        sequencer.annulerAttente();
        sequencer.forgetRowTempo.store (true);
        songPlaying = false;
    }
    else
    {
        songPlayer.row = 0;
    }
    songPlayer.remaining = -1;
    songPlayer.depth = 0;
}
