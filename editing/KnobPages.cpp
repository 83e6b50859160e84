/*
 * Works out what each knob drives from the panel state, and carries knob moves into parameters and
 * pattern locks. definition() reads that state afresh on each call, and labels, ids, values and
 * writes are derived from its answer, so nothing here has to be refreshed when a page or machine
 * changes. An all-tracks gesture needs its start first: values() for the parameters and
 * keepAllTracksStart() for the step locks, then any number of moveAllTracks() calls, then
 * releaseAllTracksStart(). Lock edits go through a PatternChange and are followed by a push of the
 * bank.
 */
#include "editing/KnobPages.h"

#include "editing/LiveCapture.h"
#include "editing/PatternChange.h"
#include "editing/StepEdits.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"

#include <cstring>

namespace tarvo
{
namespace
{
constexpr KnobDef kDisabled {};
constexpr int kRetrigTarget = 32;
constexpr int kRetrigTimeTarget = 33;
constexpr int kLastKnob = kKnobsPerPage - 1;

bool validTrack (int track) noexcept { return track >= 0 && track < seq::kTracks; }
bool validKnob (int knob) noexcept { return knob >= 0 && knob < kKnobsPerPage; }
bool lockable (const KnobDef& def) noexcept { return def.lockIndex >= 0 && def.lockIndex < seq::kLockTargets; }

// Ids are compared by content, and a spec without an id is passed over.
bool hasRetrigParameter (const ParamLayout& layout)
{
    for (int p = 0; p < layout.count; ++p)
        if (layout.specs[p].id != nullptr && std::strcmp (layout.specs[p].id, "retrig") == 0)
            return true;
    return false;
}
} // namespace

KnobPages::KnobPages (Parts p) : parts (p) {}

int KnobPages::selected() const noexcept
{
    // The clamp keeps the result usable as an index into the machines and the pattern's tracks.
    return juce::jlimit (0, kTracks - 1, parts.live.selectedTrack.load());
}

KnobDef KnobPages::definition (int knob) const
{
    // The order of the tests is the precedence: a master-effect page hides the LFO editor, which
    // hides the track page. A negative page number means that no master-effect page is shown.
    if (const int page = parts.panel.masterFxPage.load(); page >= 0)
    {
        // The label table is read only after an id was found, so a knob outside 0..7 never indexes
        // it.
        const char* id = validKnob (knob) ? ParamIds::masterFxId (page, knob) : nullptr;
        return id != nullptr ? KnobDef { kMasterFxLabels[page][knob], -1, true, id } : kDisabled;
    }
    if (! validKnob (knob))
        return kDisabled;
    if (parts.panel.lfoEdit.load())
        return kLfoEditPage[knob];
    // Null for page 0, which leads on to the machine page.
    if (const auto* page = trackPageKnobs (parts.panel.trackPage.load()))
        return page[knob];
    return machinePageKnob (knob);
}

// A machine parameter's position in the layout is both its knob and its lock target. The retrig
// knobs take the places left over: with 6 parameters, knob 6 is RTRG and knob 7 is RTIM; with 8
// there is no room for either.
KnobDef KnobPages::machinePageKnob (int knob) const
{
    const auto& layout = MachineRegistry::get (parts.machines[(size_t) selected()].load()).layout;
    const int n = layout.count;
    if (knob < n)
    {
        const auto& spec = layout.specs[knob];
        return { spec.shortLabel != nullptr ? spec.shortLabel : spec.label, knob, true };
    }
    // A machine with a retrig parameter of its own gets no second one on the spare knobs.
    if (hasRetrigParameter (layout))
        return kDisabled;
    // With 7 parameters only the last knob is left, so rtrgOnly chooses which of the two it
    // drives. With fewer, this knob is RTRG and the next one RTIM.
    if (knob == n)
        return n == kLastKnob && parts.panel.rtrgOnly.load() ? KnobDef { "RTIM", kRetrigTimeTarget, true }
                                                               : KnobDef { "RTRG", kRetrigTarget, true };
    if (knob == n + 1)
        return { "RTIM", kRetrigTimeTarget, true };
    return kDisabled;
}

juce::String KnobPages::label (int knob) const
{
    const auto def = definition (knob);
    return def.label != nullptr ? juce::String (def.label) : juce::String();
}

// Repeats the conditions under which machinePageKnob() has a single spare knob; the two must
// change together.
bool KnobPages::showsRetrigAlone() const
{
    if (parts.panel.masterFxPage.load() >= 0 || parts.panel.lfoEdit.load() || parts.panel.trackPage.load() != 0)
        return false;
    const auto& layout = MachineRegistry::get (parts.machines[(size_t) selected()].load()).layout;
    return layout.count == kLastKnob && ! hasRetrigParameter (layout);
}

juce::String KnobPages::paramIdOf (const KnobDef& def, int track)
{
    // A full id is global and ignores the track, so it is answered before the track is checked.
    if (def.fullId != nullptr)
        return def.fullId;
    if (! validTrack (track))
        return {};
    if (def.idSuffix != nullptr)
        return ParamIds::trackId (track, def.idSuffix);
    if (lockable (def))
        return ParamIds::lockable (track, def.lockIndex);
    return {};
}

bool KnobPages::hasTarget (const KnobDef& def) noexcept
{
    return def.lockIndex >= 0 || def.fullId != nullptr || def.idSuffix != nullptr;
}

juce::String KnobPages::paramIdFor (int knob, int track) const
{
    return paramIdOf (definition (knob), track);
}

juce::String KnobPages::paramId (int knob) const
{
    return paramIdFor (knob, selected());
}

KnobPages::TrackValues KnobPages::values (int knob) const
{
    TrackValues v;
    // The definition comes from the selected track's machine, so on the machine page a value may
    // belong to a track with another machine; follows() sorts those out.
    for (int t = 0; t < kTracks; ++t)
    {
        const auto id = paramIdFor (knob, t);
        const auto* p = id.isNotEmpty() ? parts.parameters.getParameter (id) : nullptr;
        v[(size_t) t] = p != nullptr ? p->getValue() : -1.0f;
    }
    return v;
}

int KnobPages::targetStep (int key) const
{
    return juce::jlimit (0, seq::kMaxSteps - 1, parts.panel.stepPage.load() * edit::kStepsPerPage + key);
}

float KnobPages::patternLock (int track, int lockIndex) const
{
    if (! validTrack (track) || lockIndex < 0 || lockIndex >= seq::kLockTargets)
        return -1.0f;
    const std::lock_guard<std::recursive_mutex> hold (parts.bank.editLock());
    const auto& locks = parts.bank.current().tracks[track].patternLocks;
    return locks.has (lockIndex) ? locks.values[lockIndex] : -1.0f;
}

// A held step without its own lock shows the parameter, not the pattern lock: the pattern lock is
// looked at only when no key is held.
float KnobPages::currentValue (int knob, int key, bool patternLockWanted) const
{
    const auto id = paramId (knob);
    const auto* p = id.isNotEmpty() ? parts.parameters.getParameter (id) : nullptr;
    if (p == nullptr)
        return -1.0f;
    const auto def = definition (knob);
    if (def.fullId == nullptr && def.idSuffix == nullptr && lockable (def))
    {
        if (key >= 0)
        {
            const std::lock_guard<std::recursive_mutex> hold (parts.bank.editLock());
            const auto& step = parts.bank.current().tracks[selected()].steps[targetStep (key)];
            if (const float* lock = step.lockFor (def.lockIndex))
                return *lock;
        }
        else if (patternLockWanted)
        {
            if (const float v = patternLock (selected(), def.lockIndex); v >= 0.0f)
                return v;
        }
    }
    return p->getValue();
}

void KnobPages::keepAllTracksStart()
{
    const std::lock_guard<std::recursive_mutex> hold (parts.bank.editLock());
    parts.panel.allTracksStart = std::make_unique<seq::Pattern> (parts.bank.pattern (parts.bank.currentIndex()));
}

void KnobPages::releaseAllTracksStart()
{
    parts.panel.allTracksStart.reset();
}

// A global parameter follows on the selected track alone, or it would count once per track. Pages
// 1 to 3 mean the same on every track; otherwise a lock index is comparable only between tracks
// with the same machine.
bool KnobPages::follows (const KnobDef& def, int track, const TrackValues& start) const
{
    if (start[(size_t) track] < 0.0f)
        return false;
    if (def.fullId != nullptr)
        return track == selected();
    const int page = parts.panel.trackPage.load();
    if (page >= 1 && page <= 3)
        return true;
    return parts.machines[(size_t) track].load() == parts.machines[(size_t) selected()].load();
}

int KnobPages::countAllTracks (int knob, const TrackValues& start) const
{
    const auto def = definition (knob);
    int count = 0;
    for (int t = 0; t < kTracks; ++t)
        count += follows (def, t, start) && paramIdFor (knob, t).isNotEmpty() ? 1 : 0;
    return count;
}

bool KnobPages::writeParameter (const juce::String& id, float value)
{
    auto* p = id.isNotEmpty() ? parts.parameters.getParameter (id) : nullptr;
    if (p == nullptr)
        return false;
    p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
    return true;
}

bool KnobPages::recordingLive() const
{
    return parts.live.recordOn.load() && parts.sequencer.playing.load();
}

int KnobPages::moveAllTracks (int knob, const TrackValues& start, float delta)
{
    const auto def = definition (knob);
    if (def.fullId != nullptr)
        return writeParameter (def.fullId, start[(size_t) selected()] + delta) ? 1 : 0;

    int written = 0;
    for (int t = 0; t < kTracks; ++t)
        if (follows (def, t, start) && writeParameter (paramIdFor (knob, t), start[(size_t) t] + delta))
            ++written;
    if (! lockable (def))
        return written;

    // While recording, the new value goes into the step each track is playing; otherwise the locks
    // already in the steps are shifted by the same delta.
    if (! recordingLive())
    {
        if (moveStepLocks (def, start, delta))
            parts.bank.push();
    }
    else
    {
        for (int t = 0; t < kTracks; ++t)
            if (follows (def, t, start))
                recordLock (t, def.lockIndex, juce::jlimit (0.0f, 1.0f, start[(size_t) t] + delta));
    }
    return written;
}

// Reads the locks from the start copy and writes them to the current pattern, so repeated moves do
// not add up. Without a copy it does nothing.
bool KnobPages::moveStepLocks (const KnobDef& def, const TrackValues& start, float delta)
{
    const auto* from = parts.panel.allTracksStart.get();
    if (from == nullptr)
        return false;
    PatternChange change (parts.bank, parts.bank.currentIndex());
    bool any = false;
    for (int t = 0; t < kTracks; ++t)
    {
        if (! follows (def, t, start))
            continue;
        // setLock stands left of the ||, so it still runs after an earlier step has set any.
        for (int s = 0; s < seq::kMaxSteps; ++s)
            if (const float* was = from->tracks[t].steps[s].lockFor (def.lockIndex))
                any = change.track (t).steps[s].setLock (def.lockIndex, juce::jlimit (0.0f, 1.0f, *was + delta)) || any;
    }
    change.markIfChanged();
    return any;
}

int KnobPages::setAllTracksFromMidi (int knob, float value)
{
    const auto start = values (knob);
    if (start[(size_t) selected()] < 0.0f)
        return 0;
    // Must come before the move, which shifts step locks from this copy.
    keepAllTracksStart();
    const int count = moveAllTracks (knob, start, value - start[(size_t) selected()]);
    releaseAllTracksStart();
    return count;
}

KnobPages::RecordResult KnobPages::recordLock (int track, int lockIndex, float value)
{
    if (! recordingLive() || lockIndex < 0 || lockIndex >= seq::kLockTargets || ! validTrack (track))
        return RecordResult::nothing;
    const int packed = parts.live.playingStep[(size_t) track].load();
    if (packed < 0)
        return RecordResult::nothing;

    // The lock is held from folding the pending pattern to the push, so the target pattern is
    // chosen and edited in one piece. Folding comes first because it can change which pattern the
    // step belongs to.
    const std::lock_guard<std::recursive_mutex> hold (parts.bank.editLock());
    parts.bank.reconcilePending();
    PatternChange change (parts.bank, LiveCapture::targetPattern (parts.bank, packed));
    auto& t = change.track (track);
    const int index = LiveCapture::stepOfPacked (packed);
    if (index >= t.playedLength())
        return RecordResult::nothing;
    // A step without a trig takes no lock; the caller gets its own result for this, so it can tell
    // the user.
    if (t.steps[index].trig == 0)
        return RecordResult::stepOff;
    if (! t.steps[index].setLock (lockIndex, value))
        return RecordResult::noFreeLock;
    change.markIfChanged();
    parts.bank.push();
    return RecordResult::done;
}
} // namespace tarvo
