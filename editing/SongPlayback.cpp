#include "editing/SongPlayback.h"

#include "editing/RunSwitch.h"
#include "engine/SongModel.h"

#include <algorithm>
#include <mutex>

namespace tarvo
{
namespace
{
// The sequencer refused the first pattern even after its retire slots were emptied.
const char* const kNotStarted = "SONG NOT STARTED -- TRY AGAIN";

} // namespace

SongPlayback::SongPlayback (Parts p) : parts (p) {}

bool SongPlayback::setSongMode (bool on)
{
    const Hold hold (parts.bank.editLock());
    const bool before = mode.exchange (on);
    parts.sequencer.songMode.store (on);
    if (on)
    {
        publishPlan (rows, true);
        notifyModeOn();
        return before;
    }
    parts.sequencer.stopSongWalk();
    bool runsOn = false;
    if (isPlaying.load())
    {
        parts.sequencer.forgetRowTempo.store (true);
        isPlaying.store (false);
        runsOn = parts.sequencer.playingIndex.load() >= 0;
    }
    // A stopped song leaves its row (or its silent end) in the sequencer: pattern mode plays the current pattern.
    if ((handedOver || parts.sequencer.songPlaced.load()) && ! runsOn)
        parts.bank.publishAtOnce();
    handedOver = false;
    return before;
}

void SongPlayback::notifyModeOn()
{
    if (modeOn)
        modeOn();
}

seq::Song SongPlayback::song() const
{
    const Hold hold (parts.bank.editLock());
    return rows;
}

void SongPlayback::restore (const seq::Song& stored, bool storedMode)
{
    const Hold hold (parts.bank.editLock());
    rows = seq::clampedSong (stored);
    mode.store (storedMode);
    parts.sequencer.songMode.store (storedMode);
    publishPlan (rows, true);
    if (storedMode)
    {
        notifyModeOn();
        return;
    }
    // A load that switches song mode off ends the song: the state reader then
    // hands the current pattern over at once in place of what the song placed.
    parts.sequencer.stopSongWalk();
    if (isPlaying.load())
        parts.sequencer.forgetRowTempo.store (true);
    isPlaying.store (false);
    handedOver = false;
}

// The caller holds the lock. A plan the sequencer has retired is freed first,
// so the new one is taken at the next block whether or not a tick or the worker comes.
void SongPlayback::publishPlan (const seq::Song& song, bool compare)
{
    parts.sequencer.collectRetired();
    parts.sequencer.publishPlan (plans.build (song, compare));
}

void SongPlayback::setSong (const seq::Song& song)
{
    const Hold hold (parts.bank.editLock());
    rows = seq::clampedSong (song);
    publishPlan (rows, false);
}

void SongPlayback::followEdits()
{
    const Hold hold (parts.bank.editLock());
    if (mode.load() && plans.stale())
        publishPlan (rows, false);
}

// The caller holds the lock: resolves the cursor and hands the first passage over.
juce::String SongPlayback::startAtCursor (bool& started)
{
    if (seq::isEmpty (rows))
        return "SONG IS EMPTY";
    parts.bank.dropPending();
    int p = seq::resolve (rows, player);
    if (p < 0)
    {
        seq::resetPlayer (player, 0);
        p = seq::resolve (rows, player);
    }
    if (p < 0)
    {
        seq::resetPlayer (player, 0);
        return "SONG HAS NO PATTERN";
    }
    publishPlan (rows, true);
    parts.sequencer.forgetRowTempo.store (true); // the tempo of a row played before, even if the song ended since the last tick
    if (! parts.sequencer.startSong (&parts.bank.pattern (p), p, seq::songwalk::rowInfo (rows, player.row), player))
        return kNotStarted;
    parts.sequencer.songRow.store (player.row);
    parts.sequencer.songPattern.store (p);
    parts.sequencer.songEnd.store (seq::Sequencer::songPlays);
    handedOver = true;
    startedPattern = p;
    patternSent = -1;
    isPlaying.store (true);
    seenRunning = false;
    started = true;
    return "SONG ROW " + juce::String (player.row + 1).paddedLeft ('0', 2);
}

juce::String SongPlayback::play()
{
    juce::String message;
    bool started = false;
    {
        const Hold hold (parts.bank.editLock());
        message = startAtCursor (started);
    }
    if (! started)
        return message;
    startInstrument (parts.parameters, parts.sequencer, parts.bank.editLock(), ! parts.sequencer.hostDriven.load());
    return message;
}

juce::String SongPlayback::playFrom (int row)
{
    {
        const Hold hold (parts.bank.editLock());
        if (seq::isEmpty (rows))
            return "SONG IS EMPTY";
        mode.store (true);
        parts.sequencer.songMode.store (true);
        seq::resetPlayer (player, std::clamp (row, 0, rows.count - 1));
    }
    return play();
}

void SongPlayback::clearPlayerState()
{
    player.remaining = -1;
    player.depth = 0;
    player.halted = 0;
    player.finished = 0;
}

void SongPlayback::stop()
{
    const Hold hold (parts.bank.editLock());
    if (isPlaying.load() || parts.sequencer.runRequest.load())
    {
        stopOwnTransport (parts.sequencer);
        parts.sequencer.stopSongWalk();
        parts.sequencer.cancelQueued();
        parts.sequencer.forgetRowTempo.store (true);
        if (isPlaying.load())
            mirror();
        isPlaying.store (false);
    }
    else
    {
        player.row = 0;
    }
    clearPlayerState();
}

void SongPlayback::service()
{
    const Hold hold (parts.bank.editLock());
    if (! mode.load())
        return;
    if (plans.stale())
        publishPlan (rows, false); // an edit that did not go through a hand-over
    if (parts.sequencer.hostDriven.load())
        serviceHost();
    else if (isPlaying.load())
        serviceOwnTransport();
}

void SongPlayback::serviceOwnTransport()
{
    mirror();
    if (parts.sequencer.playing.load())
        seenRunning = true;
    else if (seenRunning)
        songStopped();
}

void SongPlayback::serviceHost()
{
    const bool plays = parts.sequencer.playing.load();
    isPlaying.store (plays);
    if (! plays)
        return;
    handedOver = true;
    mirror();
}

// The passage the sequencer plays: its row and pattern, how the song ended,
// and the pattern of the next run for linked instances.
void SongPlayback::mirror()
{
    auto& seq = parts.sequencer;
    player.row = seq.songRow.load();
    const int end = seq.songEnd.load();
    player.finished = end == seq::Sequencer::songFinished ? 1 : 0;
    player.halted = end == seq::Sequencer::songHalted ? 1 : 0;
    if (const int p = seq.songPattern.load(); p >= 0)
        startedPattern = p;
    if (const int next = seq.songNextPattern.load(); next != patternSent)
    {
        patternSent = next;
        if (next >= 0)
            parts.links.sendSongPattern (next);
    }
}

void SongPlayback::songStopped()
{
    isPlaying.store (false);
    parts.sequencer.forgetRowTempo.store (true);
    if (player.finished != 0 || player.halted != 0)
        parts.links.sendSongStop();
    if (player.finished != 0)
        player.row = 0;
    else if (player.halted != 0)
        ++player.row;
    clearPlayerState();
}
} // namespace tarvo
