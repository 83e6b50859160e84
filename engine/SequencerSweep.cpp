// The sweep: one pattern copy turned into the events of one block.
#include "engine/PatternTables.h"
#include "engine/Sequencer.h"
#include "engine/SequencerTiming.h"

#include <algorithm>
#include <cmath>

namespace tarvo::seq
{
using timing::kTol;
using timing::nearest;

namespace
{
// Counters visited before the block: a step can still sound up to 23/24 of a
// step late, plus a quarter step of swing and 7/8 of a step of ratchets.
constexpr int64_t kCountersBefore = 3;
// One counter past the block's end, because a step with early micro timing sounds before its own
// grid position.
constexpr int64_t kCountersAfter = 1;
// Far beyond any real block; bounds the work of a block under an absurd host tempo.
constexpr int64_t kMaxCounters = 1 << 16;
// Each ratchet hit is 0.85 times as loud as the one before: 1, 0.85, 0.7225.
constexpr float kRatchetDecay = 0.85f;
} // namespace

// The bounds lower and upper apply to the steps' grid positions, not to where their hits sound, so
// a step stays with this copy even when swing or micro timing carries its hit across a bound.
void Sequencer::sweep (const Playing& e, double o, const Window& w, double lower, double upper)
{
    for (int t = 0; t < kTracks; ++t)
        if (((e.row.mutes >> t) & 1u) == 0)
            sweepTrack (e.pattern->tracks[t], t, o, w, lower, upper);
}

void Sequencer::sweepTrack (const Track& track, int t, double o, const Window& w, double lower, double upper)
{
    const double f = track.factor();
    const int L = track.playedLength();
    const double sps = 1.0 / (w.Q * f);
    // The track's counter at the copy's origin. Added to j it gives the probability draw an
    // absolute counter, so a pattern started again at a later origin gets other draws.
    const int64_t I = nearest (o * f);
    const int64_t jFirst = nearest (std::floor ((w.P - o) * f)) - kCountersBefore;
    const int64_t jLast = std::min (nearest (std::ceil ((w.E - o) * f)) + kCountersAfter, jFirst + kMaxCounters);
    for (int64_t j = jFirst; j <= jLast; ++j)
    {
        const double g = o + (double) j / f;
        // The tolerance is taken off both ends, so adjoining spans neither share nor lose a step:
        // with bounds 16 and 32, a step at 15.99995 is taken and one at 31.99995 is left to the
        // next span.
        if (! (g >= lower - kTol && g < upper - kTol))
            continue;
        const int s = stepPlayed (track, j, t);
        const Step& step = track.steps[s];
        if (step.trig != 1)
            continue;
        const double h0 = o + ((double) j + microSteps (step) + timing::swingDelay (j, w.swing)) / f;
        const int c = ratchetHits (step.ratchet);
        // The c hits split one track step evenly, so with 4 hits the last one comes three quarters
        // of a track step after h0.
        const double lastHit = h0 + (double) (c - 1) / (c * f);
        if (w.sampleOf (lastHit) < w.first || ! w.reaches (h0))
            continue; // no hit in this block (a step between two hits changes nothing either)
        // The condition comes before probability and mute, so its result is stored even for a step
        // these two silence. Only the window that contains h0 stores it, so a ratchet running over
        // several blocks stores once.
        if (! conditionPlays (step, j, L, t, w.contains (h0), w))
            continue;
        if (! timing::probabilityPlays (step.probability, I + j, t) || step.mute != 0)
            continue;
        // Hits already written stay in the buffer; the rest of this track's counters are not
        // visited.
        if (! emitHits (track, t, s, h0, w, sps))
            return; // event buffer full
    }
}

bool Sequencer::conditionPlays (const Step& step, int64_t j, int L, int t, bool stores, const Window& w)
{
    const auto r = evaluateCondition (step.condition, j, L, w.fill, previousResult[t]);
    if (r.stores && stores)
        previousResult[t] = r.passes;
    return r.passes;
}

bool Sequencer::emitHits (const Track& track, int t, int s, double h0, const Window& w, double sps)
{
    const Step& step = track.steps[s];
    const int c = ratchetHits (step.ratchet);
    const double f = track.factor();
    const int slide = step.slide == 1 ? timing::slideSamples (sps, sampleRate) : 0;
    const float v = accentedVelocity (step);
    float decay = 1.0f;
    for (int k = 0; k < c; ++k, decay *= kRatchetDecay)
    {
        const int64_t at = w.sampleOf (h0 + (double) k / (c * f));
        // A hit outside the window is skipped here, but the loop still applies its decay, so later
        // hits keep their level when a ratchet is split between blocks.
        if (! w.holds (at))
            continue;
        if (numEvents >= (int) events.size())
            return false;
        // The event points into the pattern copy's step and locks, so that copy has to outlive the
        // block's events.
        events[(size_t) numEvents++] = Event { (int32_t) w.offsetOf (at), t, v * decay, s, &step, slide, &track.patternLocks };
    }
    return true;
}

void Sequencer::sortEvents()
{
    std::sort (events.begin(), events.begin() + numEvents, [] (const Event& a, const Event& b)
    {
        // Sweeping goes track by track, so the events are not yet in time order; on the same
        // sample the lower track comes first.
        return a.offset != b.offset ? a.offset < b.offset : a.track < b.track;
    });
}

// An upper bound, in sequencer steps, on how long after its grid position a hit can sound. The
// longest ratchet and latest micro timing may come from different steps, and the 0.5 more than
// covers the quarter step of swing: 4 hits, micro 12 and factor 1 give 0.75 + 0.5 + 0.5 = 1.75.
double Sequencer::maxHitLateness (const Pattern& p)
{
    double tail = 0.0;
    for (const Track& track : p.tracks)
    {
        bool any = false;
        int latest = 0;
        double ratchetSpan = 0.0;
        for (int s = 0; s < track.playedLength(); ++s)
        {
            const Step& step = track.steps[s];
            if (step.trig != 1)
                continue;
            any = true;
            latest = std::max (latest, (int) step.micro);
            const int c = ratchetHits (step.ratchet);
            ratchetSpan = std::max (ratchetSpan, (double) (c - 1) / c);
        }
        if (any)
            tail = std::max (tail, (ratchetSpan + std::min (latest, (int) kMaxMicro) / 24.0 + 0.5) / track.factor());
    }
    return tail;
}

// How far before its switch position a queued copy must be taken: the largest
// early micro timing of the step each track plays first.
double Sequencer::firstStepLead (const Pattern& p, const RowInfo& row)
{
    double lead = 0.0;
    for (int t = 0; t < kTracks; ++t)
    {
        const Track& track = p.tracks[t];
        const double f = track.factor();
        const auto j0 = nearest (std::ceil ((row.startOffset - kTol) * f));
        const Step& step = track.steps[stepPlayed (track, j0, t)];
        if (step.trig != 1 || step.micro >= 0)
            continue;
        // The step's distance from the row start is taken off its early timing. With factor 0.5
        // and offset 3, j0 is 2 at position 4; a quarter track step early is 0.5, less 1 leaves
        // -0.5, so no lead is needed.
        const double early = -microSteps (step) / f - ((double) j0 / f - row.startOffset);
        lead = std::max (lead, early);
    }
    return lead;
}

int Sequencer::quantisedStep (int track, int* which) const
{
    if (track < 0 || track >= kTracks)
        return -1;
    const double pos = position.load (std::memory_order_relaxed);
    const Track& playingTrack = playingCopy.pattern->tracks[track];
    const double f = playingTrack.factor();
    const int64_t m = nearest ((pos - origin) * f);
    if (hasOutgoing() && m < 0)
    {
        const Track& old = outgoingCopy.pattern->tracks[track];
        if (which != nullptr)
            *which = outgoingCopy.index;
        return stepPlayed (old, nearest ((pos - outgoingOrigin) * old.factor()), track);
    }
    // A position that rounds to the boundary or beyond belongs to the queued pattern's first step:
    // with origin 0, factor 1 and a boundary at 16, position 15.6 rounds to 16 and gives step 0,
    // with -2 as its pattern.
    if (! hasOutgoing() && queuedSlot.load() != nullptr
        && (double) m / f + origin >= nextBoundary (pos) - kTol)
    {
        if (which != nullptr)
            *which = -2;
        return 0;
    }
    if (which != nullptr)
        *which = playingIndex.load (std::memory_order_relaxed);
    return stepPlayed (playingTrack, m, track);
}
} // namespace tarvo::seq
