// One block of the sequencer: transport, tempo, pattern switches, events.
#include "engine/Sequencer.h"
#include "engine/SequencerTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo::seq
{
using timing::kTol;

namespace
{
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMinTempo = 20.0;
constexpr double kMaxTempo = 300.0;
// How far a host's position may stray from the sequencer's own count and still
// be the same play: its rounding (a 1/1920 beat), or, when it reports its
// sample count too, anything short of a real jump.
constexpr double kHostRounding = 1.0 / 240.0;
constexpr double kHostStray = 0.25;

double clampTempo (double bpm)
{
    return std::clamp (std::isfinite (bpm) ? bpm : 120.0, kMinTempo, kMaxTempo);
}

std::optional<double> finite (const std::optional<double>& v)
{
    return v && std::isfinite (*v) ? v : std::nullopt;
}
} // namespace

int Sequencer::process (const PlayHeadState& head, int n, bool seqOn, double bpm, double swing)
{
    releaseRetired();
    inPass = true;
    const int count = pass (head, n, seqOn, bpm, swing);
    inPass = false;
    return count;
}

int Sequencer::pass (const PlayHeadState& head, int n, bool seqOn, double bpm, double swing)
{
    numEvents = 0;
    songStartedNow = false;
    takePlan();
    if (songWalkStop.exchange (false) && songFollow == SongFollow::own)
        songFollow = SongFollow::none;
    serveInstallSlot();
    if (n <= 0)
        return 0;
    Transport t = readTransport (head, bpm);
    decideStart (t, seqOn, n);
    const bool runs = seqOn && t.decision;
    sounding.store (runs);
    if (runs)
    {
        placeHostSong (t);
        armChain();
    }
    else if (! t.decision && playing.load() && ! songStartedNow && songFollow == SongFollow::own)
        songFollow = SongFollow::none; // the transport stopped: the song's walk is over
    const double blockTempo = publishTempo (t);
    if (! runs)
    {
        stopBlock (t);
        hostFollow = HostFollow {};
        publishChainRow();
        return 0;
    }
    const int count = runBlock (t, n, blockTempo, swing);
    noteHostBlock (t, n, position.load (std::memory_order_relaxed));
    publishChainRow();
    return count;
}

void Sequencer::publishChainRow()
{
    if (songFollow == SongFollow::chain)
        chainLeft = songCurrent.cursor.row;
    const int row = songFollow == SongFollow::chain ? songCurrent.cursor.row : -1;
    chainRow.store (row, std::memory_order_relaxed);
    chainReport.store (((uint64_t) handOversTaken << 32) | (uint32_t) (row + 1));
}

Sequencer::Transport Sequencer::readTransport (const PlayHeadState& head, double bpm) const
{
    Transport t;
    t.T = clampTempo (bpm);
    t.P = position.load (std::memory_order_relaxed);
    t.decision = runRequest.load();
    if (! head.present)
        return t;
    t.hostNs = head.hostTimeNs.value_or (0);
    t.hostTempo = finite (head.bpm);
    const auto ppq = finite (head.ppq);
    if (head.isPlaying || ppq)
    {
        t.driven = true;
        t.decision = head.isPlaying;
    }
    if (head.isPlaying && ppq)
    {
        // While the host plays on, its own count beats its rounded musical position.
        t.P = hostPlaysOn (head, *ppq * 4.0) ? hostFollow.position : *ppq * 4.0;
        t.fromHost = true;
        t.hostSamples = head.timeInSamples;
    }
    return t;
}

// The host plays on from the last block: its sample count (when it gives one)
// went on by that block, its tempo held and its position is where the last
// block ended, but for its rounding.
bool Sequencer::hostPlaysOn (const PlayHeadState& head, double ppqSteps) const
{
    if (! hostFollow.valid || ! head.bpm || *head.bpm != hostFollow.bpm)
        return false;
    const double stray = std::abs (ppqSteps - hostFollow.position);
    if (head.timeInSamples && hostFollow.samples)
        return *head.timeInSamples == *hostFollow.samples && stray < kHostStray;
    return stray < kHostRounding;
}

void Sequencer::noteHostBlock (const Transport& t, int n, double end)
{
    hostFollow.valid = t.fromHost && t.hostTempo && ! t.startAt;
    hostFollow.position = end;
    hostFollow.bpm = t.hostTempo.value_or (0.0);
    hostFollow.samples = t.hostSamples ? std::optional<int64_t> (*t.hostSamples + n) : std::nullopt;
}

// A start asked for a host time: now, later in this block, or in a later block.
void Sequencer::decideStart (Transport& t, bool seqOn, int n)
{
    const bool wasPlaying = playing.load();
    if (t.decision && wasPlaying)
    {
        if (startRequestNs.load() != 0)
            startRequestNs.store (0);
        return;
    }
    if (wasPlaying || t.driven || ! seqOn || ! t.decision)
        return;
    const int64_t request = startRequestNs.load();
    if (request == 0)
        return;
    if (t.hostNs == 0)
    {
        startRequestNs.store (0);
        return;
    }
    const double delay = ((double) request - (double) t.hostNs) * sampleRate * 1e-9;
    if (delay < -sampleRate || delay > 2.0 * sampleRate)
    {
        startRequestNs.store (0);
        return;
    }
    if (delay < n)
    {
        startRequestNs.store (0);
        t.startAt = delay;
        return;
    }
    t.decision = false;
}

double Sequencer::publishTempo (const Transport& t)
{
    playing.store (t.decision);
    hostDriven.store (t.driven, std::memory_order_relaxed);
    if (forgetRowTempo.exchange (false))
        rowTempo = 0.0;
    const RowInfo& row = playingCopy.row;
    if (t.decision && row.tempo > 0 && t.P >= rowStart - kTol)
        rowTempo = row.tempo;
    const double blockTempo = t.hostTempo ? *t.hostTempo
                            : rowTempo > 0.0 ? clampTempo (rowTempo)
                                             : t.T;
    tempo.exchange (blockTempo);
    return blockTempo;
}

void Sequencer::stopBlock (const Transport& t)
{
    clockRuns = false;
    position.store (t.fromHost ? t.P : 0.0, std::memory_order_relaxed);
    retireOutgoing();
    if (songFollow == SongFollow::host)
        songFollow = SongFollow::none;
    if (Incoming* next = queuedSlot.exchange (nullptr))
    {
        retireView (playingCopy);
        playingCopy = Playing::of (next);
        playingIndex.store (next->index, std::memory_order_relaxed);
        songPlaced.store (false, std::memory_order_relaxed);
    }
    restartRow();
    originShown.store (origin, std::memory_order_relaxed);
    rowStartShown.store (0.0, std::memory_order_relaxed);
}

// The block runs in windows that each hold at most one of the song's passage
// ends, so a long block plays every passage a short one would; a row's tempo
// takes over on the row's first sample.
int Sequencer::runBlock (Transport& t, int n, double blockTempo, double swing)
{
    const double Q = blockTempo / 60.0 * 4.0 / sampleRate;
    if (! (Q > 0.0))
    {
        const double P = t.startAt ? -*t.startAt * Q : t.P;
        clockRuns = false;
        position.store (P + n * Q, std::memory_order_relaxed);
        songExpected = P + n * Q;
        return 0;
    }
    setClock (t, Q);
    const double low = t.startAt ? 0.0 : -kInf;
    const bool fillOn = fill.load (std::memory_order_relaxed);
    const bool rowTempos = ! t.hostTempo;
    for (int done = 0; done < n;)
    {
        int length = samplesToSongDecision (windowAt (done, n - done, swing, fillOn));
        if (rowTempos)
            length = samplesToRowTempo (windowAt (done, length, swing, fillOn));
        const Window w = windowAt (done, length, swing, fillOn);
        runWindow (w, t.driven, low);
        if (rowTempos)
            enterRowTempo (w);
        done += length;
    }
    clockAt += n;
    const double E = clock.at (clockAt);
    position.store (E, std::memory_order_relaxed);
    songExpected = E;
    const bool transition = hasOutgoing() && E < outgoingLimit - kTol;
    inTransition.store (transition);
    rowStartShown.store (rowStart, std::memory_order_relaxed);
    originShown.store (transition ? outgoingOrigin : origin, std::memory_order_relaxed);
    sortEvents();
    return numEvents;
}

// The clock goes on from the last block when the block starts where that one
// ended, with a new rate when the tempo changed; otherwise (a start, a jump of
// the host) it starts anew at the block's position.
void Sequencer::setClock (const Transport& t, double Q)
{
    if (t.startAt)
    {
        clock.jump (0.0, *t.startAt, Q);
        clockAt = 0;
    }
    else if (! clockRuns || t.P != clock.at (clockAt))
    {
        clock.jump (t.P, 0.0, Q);
        clockAt = 0;
    }
    else if (Q != clock.rate())
        clock.change (t.P, (double) clockAt, Q);
    clockRuns = true;
}

Sequencer::Window Sequencer::windowAt (int done, int length, double swing, bool fillOn) const
{
    const int64_t first = clockAt + done;
    return { clock.at (first), clock.at (first + length), clock.rate(), length, swing, fillOn, done, first, &clock };
}

// The window up to the playing row's first sample, when its own tempo starts
// there and is still ahead.
int Sequencer::samplesToRowTempo (const Window& w) const
{
    const double bpm = playingCopy.row.tempo;
    if (! (bpm > 0.0) || bpm == rowTempo || ! (rowStart > w.P + kTol))
        return w.n;
    const double samples = std::ceil (w.clock->exact (rowStart) - (double) w.first - 1.0e-9);
    return (int) std::clamp (samples, 1.0, (double) w.n);
}

// When the playing row's tempo started by the window's end, the clock runs at
// that tempo from the row's start (from the window's start for a row that
// started in an earlier window).
void Sequencer::enterRowTempo (const Window& w)
{
    const double bpm = playingCopy.row.tempo;
    if (! (bpm > 0.0) || bpm == rowTempo || w.E < rowStart - kTol)
        return;
    const bool earlier = w.sampleOf (rowStart) < w.first;
    const double at = earlier ? w.P : rowStart;
    const double sample = earlier ? (double) w.first : clock.exact (rowStart);
    rowTempo = bpm;
    const double now = clampTempo (bpm);
    tempo.exchange (now);
    clock.change (at, sample, now / 60.0 * 4.0 / sampleRate);
}

void Sequencer::runWindow (const Window& w, bool driven, double low)
{
    const double playingUpper = placeCopies (w);
    // Checked once per block, at its start: the block after it is stopped.
    if (w.base == 0 && playingCopy.row.stopAtStart != 0 && ! driven && w.P >= rowStart - kTol)
        runRequest.store (false);

    if (hasOutgoing())
        sweep (outgoingCopy, outgoingOrigin, w, -kInf, outgoingLimit);
    const bool plainStart = ! hasOutgoing() && rowStart == 0.0 && origin == 0.0;
    sweep (playingCopy, origin, w, plainStart ? low : std::max (low, rowStart), playingUpper);
    countPassages (w.P, w.E);
}

// Retires an outgoing copy that is done, follows a jump back, and takes the
// queued copy (or the song's next passage) when its earliest hit reaches this
// window. Returns the upper grid bound of the playing copy: while the next
// copy waits, steps from its switch position on belong to it.
double Sequencer::placeCopies (const Window& w)
{
    if (! hasOutgoing())
    {
        if (w.P < rowStart - kTol)
            restartRow();
    }
    else if (w.P < outgoingRowStart - kTol)
    {
        retireOutgoing();
        restartRow();
    }
    else if (w.P >= outgoingEnd - kTol)
        retireOutgoing();
    else if (! songWalks())
        return kInf;

    if (queuedSlot.load() == nullptr)
        return songWalks() ? songTakeFrom (w) : kInf;
    const double s = switchPosition.load (std::memory_order_relaxed);
    const double F = s >= 0.0 ? s : nextBoundary (w.P);
    if (! w.reaches (F - queuedLead.load (std::memory_order_relaxed)))
        return F;
    Incoming* next = queuedSlot.exchange (nullptr);
    if (next == nullptr)
        return kInf;
    if (songFollow == SongFollow::own || songFollow == SongFollow::chain)
        songFollow = SongFollow::none;
    songPlaced.store (false, std::memory_order_relaxed);
    switchTo (Playing::of (next), F);
    return kInf;
}

void Sequencer::switchTo (const Playing& next, double F)
{
    if (hasOutgoing())
        retireOutgoing(); // a passage shorter than the last one's late hits
    outgoingCopy = playingCopy;
    outgoingOrigin = origin;
    outgoingRowStart = rowStart;
    outgoingLimit = F;
    outgoingEnd = F + maxHitLateness (*outgoingCopy.pattern);
    playingCopy = next;
    rowStart = F;
    origin = F - next.row.startOffset;
    countRowStart = true;
    playingIndex.store (next.index, std::memory_order_relaxed);
    inTransition.store (true);
}

// Back to the row's start at position 0; a song walking on goes on from the
// passage playing, now starting there.
void Sequencer::restartRow()
{
    rowStart = 0.0;
    origin = -(double) playingCopy.row.startOffset;
    countRowStart = false;
    songDoneUntil = -kInf;
    songCurrent.start = 0.0;
    songCurrent.origin = 0.0;
}

void Sequencer::countPassages (double P, double E)
{
    const double L = rowLength();
    if (! (L > 0.0))
        return;
    for (double k = std::max (0.0, std::ceil ((P - kTol - rowStart) / L)); rowStart + k * L < E - kTol; k += 1.0)
    {
        if (k > 0.0 || countRowStart)
            passages.fetch_add (1);
        if (k == 0.0)
            countRowStart = false;
    }
}

double Sequencer::rowLength() const
{
    const RowInfo& row = playingCopy.row;
    return row.length > 0 ? (double) row.length : playingCopy.pattern->loopLength();
}

double Sequencer::nextBoundary (double x) const
{
    const double L = rowLength();
    if (! (L > 0.0))
        return kInf;
    const double k = std::max (1.0, std::ceil ((x - kTol - rowStart) / L));
    return rowStart + k * L;
}
} // namespace tarvo::seq
