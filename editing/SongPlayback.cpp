#include "editing/SongPlayback.h"

#include "editing/SongModel.h"
#include "machines/ParamIds.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kTolerance = 1.0e-6;
constexpr int kMaxHostPassages = 100000;
// The sequencer refused the first pattern even after its retire slots were emptied.
const char* const kNotStarted = "SONG NOT STARTED -- TRY AGAIN";

// The silent pattern that ends a song.
const seq::Pattern& silence()
{
    static const seq::Pattern pattern {};
    return pattern;
}

seq::RowInfo endRow (double switchPosition)
{
    seq::RowInfo row;
    row.stopAtStart = 1;
    row.switchPosition = switchPosition;
    return row;
}

bool near (double a, double b) { return std::abs (a - b) < kTolerance; }
} // namespace

SongPlayback::SongPlayback (Parts p) : parts (p) {}

bool SongPlayback::setSongMode (bool on)
{
    const bool before = mode.exchange (on);
    if (on)
    {
        notifyModeOn();
        return before;
    }
    bool runsOn = false;
    if (isPlaying)
    {
        const bool cancelled = parts.sequencer.cancelQueued();
        parts.sequencer.forgetRowTempo.store (true);
        isPlaying = false;
        runsOn = patternRunsOn (cancelled);
    }
    // A stopped song leaves its row (or its silent end) in the sequencer: pattern mode plays the current pattern.
    if (handedOver != HandedOver::nothing && ! runsOn)
        parts.bank.publishAtOnce();
    handedOver = HandedOver::nothing;
    endInstalled = false;
    hostBoundary = -1.0;
    return before;
}

void SongPlayback::notifyModeOn()
{
    if (modeOn)
        modeOn();
}

// The playing row runs on unless the end plays, or was queued and taken before it could be cancelled.
bool SongPlayback::patternRunsOn (bool endCancelled) const
{
    if (parts.sequencer.playingIndex.load() < 0)
        return false;
    return handedOver != HandedOver::end || endCancelled;
}

void SongPlayback::setSong (const seq::Song& song)
{
    rows = seq::clampedSong (song);
}

seq::RowInfo SongPlayback::rowInfo (int row) const
{
    const auto& r = rows.rows[std::clamp (row, 0, seq::kSongRows - 1)];
    seq::RowInfo info;
    info.startOffset = r.offset;
    info.length = r.length;
    info.tempo = r.tempo;
    info.mutes = r.mutes;
    return info;
}

juce::String SongPlayback::play()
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
    if (! parts.sequencer.installCollecting (&parts.bank.pattern (p), p, true, rowInfo (player.row)))
        return kNotStarted;
    handedOver = HandedOver::row;
    startedPattern = p;
    passagesSeen = parts.sequencer.passages.load();
    isPlaying = true;
    seenRunning = false;
    nextQueued = false;
    if (auto* on = parts.parameters.getParameter (ParamIds::seqOn); on != nullptr && on->getValue() < 0.5f)
        on->setValueNotifyingHost (1.0f);
    if (! parts.sequencer.hostDriven.load())
        parts.sequencer.runRequest.store (true);
    return "SONG ROW " + juce::String (player.row + 1).paddedLeft ('0', 2);
}

juce::String SongPlayback::playFrom (int row)
{
    if (seq::isEmpty (rows))
        return "SONG IS EMPTY";
    mode.store (true);
    seq::resetPlayer (player, std::clamp (row, 0, rows.count - 1));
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
    if (isPlaying || parts.sequencer.runRequest.load())
    {
        stopOwnTransport (parts.sequencer);
        parts.sequencer.cancelQueued();
        parts.sequencer.forgetRowTempo.store (true);
        isPlaying = false;
    }
    else
    {
        player.row = 0;
    }
    clearPlayerState();
}

void SongPlayback::service()
{
    if (! mode.load())
        return;
    if (parts.sequencer.hostDriven.load())
        serviceHost();
    else if (isPlaying)
        serviceOwnTransport();
}

void SongPlayback::serviceOwnTransport()
{
    takeCompletedPassages();
    if (parts.sequencer.playing.load())
        seenRunning = true;
    else if (seenRunning)
    {
        songStopped();
        return;
    }
    if (player.finished == 0 && player.halted == 0 && ! nextQueued)
        queueNextPassage();
}

void SongPlayback::takeCompletedPassages()
{
    const int now = parts.sequencer.passages.load();
    for (; now - passagesSeen > 0; ++passagesSeen)
    {
        seq::forward (player);
        if (const int p = seq::resolve (rows, player); p >= 0)
            startedPattern = p;
        nextQueued = false;
    }
}

void SongPlayback::songStopped()
{
    isPlaying = false;
    parts.sequencer.forgetRowTempo.store (true);
    if (player.finished != 0 || player.halted != 0)
        parts.links.sendSongStop();
    if (player.finished != 0)
        player.row = 0;
    else if (player.halted != 0)
        ++player.row;
    clearPlayerState();
}

bool SongPlayback::queueEnd (double switchPosition)
{
    if (parts.sequencer.queueCollecting (&silence(), -1, endRow (switchPosition)) == seq::Sequencer::QueueOutcome::refused)
        return false;
    handedOver = HandedOver::end;
    return true;
}

bool SongPlayback::installEnd (double switchPosition)
{
    if (! parts.sequencer.installCollecting (&silence(), -1, true, endRow (switchPosition)))
        return false;
    handedOver = HandedOver::end;
    return true;
}

void SongPlayback::queueNextPassage()
{
    auto next = player;
    seq::forward (next);
    const int p = seq::resolve (rows, next);
    if (p < 0)
    {
        if (! queueEnd (-1.0))
            return; // retried at the next tick
    }
    else if (next.row != player.row || player.remaining < 2 || hasOffsetOrLength (rows.rows[next.row]))
    {
        if (parts.sequencer.queueCollecting (&parts.bank.pattern (p), p, rowInfo (next.row)) == seq::Sequencer::QueueOutcome::refused)
            return;
        handedOver = HandedOver::row;
        parts.links.sendSongPattern (p);
    }
    nextQueued = true; // otherwise the playing pattern simply runs on
}

double SongPlayback::passageLength (int row, int pattern) const
{
    const int length = rows.rows[row].length;
    return length > 0 ? (double) length : parts.bank.pattern (pattern).loopLength();
}

bool SongPlayback::passageAt (double position, Passage& current, Passage& next) const
{
    seq::SongPlayer p;
    double start = 0.0, runOrigin = 0.0;
    for (int n = 0; n < kMaxHostPassages; ++n)
    {
        const int pattern = seq::resolve (rows, p);
        if (pattern < 0)
            return false;
        const double length = passageLength (p.row, pattern);
        if (length <= 0.0)
            return false;
        const bool lastRepetition = p.remaining < 2;
        const double end = start + length;
        if (end - kTolerance > position)
        {
            current = { pattern, p.row, start, length, hasOffsetOrLength (rows.rows[p.row]) ? start : runOrigin };
            auto q = p;
            seq::forward (q);
            const int following = seq::resolve (rows, q);
            if (following < 0)
                next = { -1, q.row, end, 0.0, 0.0 };
            else
                next = { following, q.row, end, passageLength (q.row, following),
                         lastRepetition || hasOffsetOrLength (rows.rows[q.row]) ? end : runOrigin };
            return true;
        }
        start = end;
        if (lastRepetition)
            runOrigin = start;
        seq::forward (p);
    }
    return false;
}

bool SongPlayback::sequencerOn (const Passage& p) const
{
    return parts.sequencer.playingIndex.load() == p.pattern && near (parts.sequencer.rowStartShown.load(), p.origin);
}

void SongPlayback::serviceHost()
{
    if (! parts.sequencer.playing.load())
    {
        isPlaying = false;
        hostBoundary = -1.0;
        return;
    }
    isPlaying = true;
    const double position = std::max (0.0, parts.sequencer.position.load());
    Passage current, next;
    if (! passageAt (position, current, next))
    {
        if (! endInstalled)
        {
            parts.sequencer.cancelQueued();
            endInstalled = installEnd (position);
            hostBoundary = -1.0;
        }
        return;
    }
    endInstalled = false;
    if (! sequencerOn (current) && ! sequencerOn (next))
        installHostPassage (current);
    if (! sequencerOn (next) && ! near (hostBoundary, current.start))
    {
        queueHostPassage (current, next);
        hostBoundary = current.start;
    }
    seq::resetPlayer (player, current.row);
    startedPattern = current.pattern;
}

void SongPlayback::installHostPassage (const Passage& current)
{
    parts.sequencer.cancelQueued();
    auto info = rowInfo (current.row);
    info.switchPosition = current.origin;
    if (parts.sequencer.installCollecting (&parts.bank.pattern (current.pattern), current.pattern, true, info))
    {
        hostBoundary = -1.0;
        handedOver = HandedOver::row;
    }
}

void SongPlayback::queueHostPassage (const Passage& current, const Passage& next)
{
    if (next.pattern < 0)
    {
        (void) queueEnd (next.start);
        return;
    }
    if (std::abs (next.origin - current.origin) < kTolerance)
        return; // the same run: the playing pattern goes on
    auto info = rowInfo (next.row);
    info.switchPosition = next.origin;
    if (parts.sequencer.queueCollecting (&parts.bank.pattern (next.pattern), next.pattern, info) != seq::Sequencer::QueueOutcome::refused)
        handedOver = HandedOver::row;
}
} // namespace tarvo
