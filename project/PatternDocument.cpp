/*
 * Converts one seq::Pattern to and from its "pat" XML element and compares two patterns. Writing
 * descends from pattern to track to step and leaves out steps that are off and attributes at
 * certain defaults; reading takes the same path, fills those defaults back in and bounds the
 * numbers before they reach the engine's narrow fields. Reading overlays the target instead of
 * clearing it first, so what the XML doesn't mention stays as it was.
 */
#include "project/PatternDocument.h"

#include "editing/DocumentValues.h"
#include "editing/XmlChildren.h"

#include <algorithm>

namespace tarvo::PatternDocument
{
namespace
{
using document::clampedDouble;
using document::clampedInt;
using document::intAttribute;

constexpr int kRatchets[] = { 1, 2, 3, 4, 6, 8 };

// Caps the stored count at the array size, so the loops that write and compare locks can't run
// past the end of `locks`.
int lockCountOf (const seq::Step& s)
{
    return std::min ((int) s.lockCount, seq::kStepLocks);
}

bool patternLockSet (const seq::PatternLocks& locks, int target)
{
    return ((locks.mask >> target) & 1u) != 0;
}

void writeStep (const seq::Step& s, int index, ChildAppender& track)
{
    auto& st = track.add ("st");
    st.setAttribute ("i", index);
    st.setAttribute ("v", (double) s.velocity);
    st.setAttribute ("m", (int) s.micro);
    st.setAttribute ("p", (int) s.probability);
    for (const auto& [name, on] : { std::pair { "sl", s.slide }, { "mu", s.mute }, { "ac", s.accent } })
        if (on != 0)
            st.setAttribute (name, 1);
    // Left out at 1, as `cd` is at 0; readStep falls back to the same values, so the two sides
    // must change together.
    if (s.ratchet != 1)
        st.setAttribute ("rt", (int) s.ratchet);
    if (s.condition != 0)
        st.setAttribute ("cd", (int) s.condition);
    ChildAppender locks (st);
    for (int k = 0; k < lockCountOf (s); ++k)
    {
        auto& lk = locks.add ("lk");
        lk.setAttribute ("t", (int) s.locks[k].param);
        lk.setAttribute ("v", (double) s.locks[k].value);
    }
}

void writeTrack (const seq::Track& t, int index, ChildAppender& pat)
{
    auto& trk = pat.add ("trk");
    trk.setAttribute ("i", index);
    trk.setAttribute ("len", (int) t.length);
    trk.setAttribute ("spd", (int) t.speed);
    if (t.direction != 0)
        trk.setAttribute ("dir", (int) t.direction);
    ChildAppender children (trk);
    // An off step loses its velocity, locks and other fields in the document, since no `st` is
    // written for it.
    for (int s = 0; s < seq::kMaxSteps; ++s)
        if (t.steps[s].trig == 1)
            writeStep (t.steps[s], s, children);
    for (int target = 0; target < seq::kLockTargets; ++target)
        if (patternLockSet (t.patternLocks, target))
        {
            auto& vm = children.add ("vm");
            vm.setAttribute ("t", target);
            vm.setAttribute ("v", (double) t.patternLocks.values[target]);
        }
}

void writeTracks (const seq::Pattern& pattern, juce::XmlElement& pat)
{
    ChildAppender tracks (pat);
    for (int t = 0; t < seq::kTracks; ++t)
        writeTrack (pattern.tracks[t], t, tracks);
}

float unitValue (const juce::XmlElement& e)
{
    return (float) clampedDouble (e, "v", 0.0, 0.0, 1.0);
}

void readLocks (const juce::XmlElement& st, seq::Step& step)
{
    // Starts from no locks, so a step that is read again keeps none of its earlier ones.
    step.lockCount = 0;
    for (const auto* lk : st.getChildIterator())
    {
        const auto target = (uint8_t) clampedInt (*lk, "t", 0, 0, seq::kLockTargets - 1);
        const float value = unitValue (*lk);
        auto* end = step.locks + step.lockCount;
        // Only the slots already filled are searched. A repeated target overwrites its value, even
        // when the step is full; a new target beyond kStepLocks is dropped.
        if (auto* same = std::find_if (step.locks, end, [&] (const seq::StepLock& l) { return l.param == target; }); same != end)
            same->value = value;
        else if (step.lockCount < seq::kStepLocks)
            step.locks[step.lockCount++] = { target, value };
    }
}

void readStep (const juce::XmlElement& st, seq::Track& track)
{
    const int index = intAttribute (st, "i", -1);
    if (index < 0 || index >= seq::kMaxSteps)
        return;
    auto& step = track.steps[index];
    step.trig = 1;
    step.velocity = (float) clampedDouble (st, "v", 0.8, 0.0, 1.0);
    step.micro = (int8_t) clampedInt (st, "m", 0, -23, 23);
    // The clamp comes before the narrowing cast: 300 becomes 100, where a bare cast to uint8_t
    // would wrap it to 44.
    step.probability = (uint8_t) clampedInt (st, "p", 100, 0, 100);
    step.slide = intAttribute (st, "sl", 0) != 0 ? 1 : 0;
    step.mute = intAttribute (st, "mu", 0) != 0 ? 1 : 0;
    step.accent = intAttribute (st, "ac", 0) != 0 ? 1 : 0;
    const int ratchet = intAttribute (st, "rt", 1);
    // A count outside the list becomes 1, not its nearest neighbour: 5 gives 1, not 4 or 6. The
    // test is made on the int, as 260 cast first would pass as 4.
    step.ratchet = (uint8_t) (std::find (std::begin (kRatchets), std::end (kRatchets), ratchet) != std::end (kRatchets) ? ratchet : 1);
    step.condition = (uint8_t) clampedInt (st, "cd", 0, 0, 15);
    readLocks (st, step);
}

void readPatternLock (const juce::XmlElement& vm, seq::Track& track)
{
    const int target = intAttribute (vm, "t", -1);
    if (target < 0 || target >= seq::kLockTargets)
        return;
    track.patternLocks.values[target] = unitValue (vm);
    // The 1 is widened before the shift, because shifting a plain int by 32 or more is undefined.
    // The bit is added to the mask, so locks set earlier stay in force.
    track.patternLocks.mask |= (uint64_t) 1 << target;
}

void readTrack (const juce::XmlElement& trk, seq::Track& track)
{
    track.length = clampedInt (trk, "len", 16, 1, seq::kMaxSteps);
    track.speed = (uint8_t) clampedInt (trk, "spd", 2, 0, 5);
    track.direction = (uint8_t) clampedInt (trk, "dir", 0, 0, 3);
    // Children other than `vm` are taken as steps, whatever their tag; readStep drops those
    // without a valid `i`.
    for (const auto* child : trk.getChildIterator())
    {
        if (child->hasTagName ("vm"))
            readPatternLock (*child, track);
        else
            readStep (*child, track);
    }
}

bool sameStep (const seq::Step& a, const seq::Step& b)
{
    if (a.trig != b.trig || a.velocity != b.velocity || a.micro != b.micro || a.probability != b.probability
        || a.slide != b.slide || a.mute != b.mute || a.accent != b.accent || a.ratchet != b.ratchet
        || a.condition != b.condition || lockCountOf (a) != lockCountOf (b))
        return false;
    // Locks are compared slot by slot, so the same locks in another order count as different.
    for (int k = 0; k < lockCountOf (a); ++k)
        if (a.locks[k].param != b.locks[k].param || a.locks[k].value != b.locks[k].value)
            return false;
    return true;
}

bool sameTrack (const seq::Track& a, const seq::Track& b)
{
    if (a.length != b.length || a.speed != b.speed || a.direction != b.direction || a.patternLocks.mask != b.patternLocks.mask)
        return false;
    // Values whose mask bit is clear are ignored, so a leftover number under a removed lock makes
    // no difference.
    for (int target = 0; target < seq::kLockTargets; ++target)
        if (patternLockSet (a.patternLocks, target) && a.patternLocks.values[target] != b.patternLocks.values[target])
            return false;
    // Off steps are compared in full too, though the document omits them.
    return std::equal (std::begin (a.steps), std::end (a.steps), std::begin (b.steps), sameStep);
}
} // namespace

std::unique_ptr<juce::XmlElement> write (const seq::Pattern& pattern, int index)
{
    auto pat = std::make_unique<juce::XmlElement> ("pat");
    pat->setAttribute ("i", index);
    writeTracks (pattern, *pat);
    return pat;
}

void read (const juce::XmlElement& pat, seq::Pattern& into)
{
    // The pattern's own `i` isn't consulted, so the caller chooses the destination. Tracks with a
    // missing or out-of-range index are skipped.
    for (const auto* trk : pat.getChildIterator())
        if (const int t = intAttribute (*trk, "i", -1); t >= 0 && t < seq::kTracks)
            readTrack (*trk, into.tracks[t]);
}

bool same (const seq::Pattern& a, const seq::Pattern& b)
{
    return std::equal (std::begin (a.tracks), std::end (a.tracks), std::begin (b.tracks), sameTrack);
}
} // namespace tarvo::PatternDocument
