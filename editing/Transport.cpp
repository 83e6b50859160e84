/*
 * Drives the song or the pattern sequencer, depending on song mode, from two sides. A local start
 * first prepares a linked start time, then starts, and is announced only afterwards, or withdrawn
 * if the song did not start. Commands that came over the link go through applyReceived() and are
 * carried out without being announced again from here.
 */
#include "editing/Transport.h"

#include "editing/RunSwitch.h"
#include "machines/ParamIds.h"

namespace tarvo
{
Transport::Transport (PatternBank& b, SongPlayback& s, InstanceLinks& l, seq::Sequencer& seq, juce::AudioProcessorValueTreeState& params)
    : bank (b), song (s), links (l), sequencer (seq), parameters (params)
{
}

juce::String Transport::local (bool start)
{
    if (! start)
    {
        if (song.songMode())
            song.stop();
        else
            stopOwnTransport (sequencer);
        links.announceTransport (false, 0, -1);
        return {};
    }

    const std::int64_t t = links.prepareLinkedStart();
    juce::String message;
    if (song.songMode())
    {
        message = song.play();
        // The message alone does not tell success from refusal; the playing flag does.
        if (! song.playing())
        {
            withdrawLinkedStart (t);
            return message;
        }
    }
    else
        startInstrument (parameters, sequencer, bank.editLock(), true);
    links.announceTransport (true, t, song.drivesPatterns() ? song.playingPattern() : bank.currentIndex());
    return message;
}

juce::String Transport::playSongFrom (int row)
{
    const std::int64_t t = links.prepareLinkedStart();
    const auto message = song.playFrom (row);
    if (! song.playing())
    {
        withdrawLinkedStart (t);
        return message;
    }
    links.announceTransport (true, t, song.playingPattern());
    return message;
}

void Transport::stopSong()
{
    song.stop();
    links.announceTransport (false, 0, -1);
}

// A linked start is prepared before the song starts, so that the sequencer never
// runs before its start time is set; a song that does not start takes it back.
void Transport::withdrawLinkedStart (std::int64_t startNs)
{
    // Cleared only if the request still holds this very time, so one stored since then survives.
    // Zero means there is nothing to withdraw.
    if (startNs != 0)
        sequencer.startRequestNs.compare_exchange_strong (startNs, 0);
}

void Transport::applyReceived()
{
    if (links.patternLink() == nullptr)
        return;
    const auto received = links.takeReceived();
    // In song mode a received pattern is dropped, as the rows choose what plays.
    if (received.pattern >= 0 && ! song.songMode())
    {
        // The flag must enclose the whole selection, so that the link can tell it from a local
        // one.
        links.setApplyingReceived (true);
        bank.select (received.pattern);
        links.setApplyingReceived (false);
    }

    if (auto* bpm = parameters.getParameter (ParamIds::seqBpm); received.tempo > 0.0 && bpm != nullptr)
    {
        bpm->setValueNotifyingHost (bpm->convertTo0to1 ((float) received.tempo));
        links.tempoReceived();
    }

    // Any other value carries no transport command; only then is a local tempo change sent.
    if (received.transport == 0 || received.transport == 1)
        applyReceivedTransport (received.transport, received.startNs);
    else
        links.sendTempoIfChanged();
}

void Transport::applyReceivedTransport (int command, std::int64_t startNs)
{
    // A hosted instance ignores received starts and stops, though the pattern and tempo were
    // applied before this.
    if (links.isHosted())
        return;
    const bool play = command == 1;
    if (song.songMode())
    {
        if (! play)
            song.stop();
        else if (! song.playing())
        {
            // Stored before play(), so the start time is in place when the sequencer begins; a
            // time that is not positive becomes 0.
            sequencer.startRequestNs.store (startNs > 0 ? startNs : 0);
            song.play();
        }
        return;
    }
    if (! play)
        stopOwnTransport (sequencer);
    else if (auto* on = parameters.getParameter (ParamIds::seqOn); on != nullptr && on->getValue() < 0.5f)
        on->setValueNotifyingHost (1.0f);
}
} // namespace tarvo
