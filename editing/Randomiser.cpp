/*
 * Puts random or default values into a track along two routes. Machine and chain values go out one
 * by one as parameter gestures, while steps and locks are written into the bank's current pattern
 * through a PatternChange, followed by a push. The single-track methods check the track, then
 * bracket their change with takeSnapshot(); forAllTracks() runs those same methods with allTracks
 * raised, which silences their snapshots. Results depend on the order of the draw() calls, so
 * moving one changes what a given random state yields.
 */
#include "editing/Randomiser.h"

#include "editing/ParameterWrites.h"
#include "editing/PatternChange.h"
#include "editing/StepEdits.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"

#include <algorithm>
#include <vector>

namespace tarvo
{
namespace
{
// A draw of 0 gives velocity 0.55, 0.5 gives 0.775, and draws near 1 come close to 1.
constexpr float kVelocityFloor = 0.55f;
constexpr float kVelocitySpan = 0.45f;
constexpr int kDriveTarget = 8, kCutoffTarget = 9, kResonanceTarget = 10;

bool validTrack (int track) noexcept { return track >= 0 && track < seq::kTracks; }

float randomVelocity (float u) { return kVelocityFloor + kVelocitySpan * u; }
} // namespace

Randomiser::Randomiser (Parts p) : parts (p) {}

// The index is not checked here, so callers must have passed validTrack() first.
int Randomiser::machine (int track) const
{
    return parts.machines[(size_t) track].load();
}

// clearMachine() does not ask this, so a machine that refuses random values can still be reset to
// its defaults.
bool Randomiser::refusesRandom (int track) const
{
    const int m = machine (track);
    return MachineRegistry::isService (m) && MachineRegistry::get (m).family != Family::NB;
}

void Randomiser::takeSnapshot()
{
    if (snapshot && ! allTracks)
        snapshot();
}

// One undo step for the 16 tracks: the tracks' own snapshots are held back.
void Randomiser::forAllTracks (void (Randomiser::*operation) (int))
{
    takeSnapshot();
    {
        // The flag drops at the end of this block; were it still up, the closing takeSnapshot()
        // would do nothing and the undo step would have no end.
        const juce::ScopedValueSetter<bool> oneStep (allTracks, true);
        for (int t = 0; t < seq::kTracks; ++t)
            (this->*operation) (t);
    }
    takeSnapshot();
}

void Randomiser::randomiseMachine (int track)
{
    // A refused track leaves before any draw or snapshot, so in an all-tracks run the random
    // sequence passes on to the next track unspent.
    if (! validTrack (track) || refusesRandom (track))
        return;
    takeSnapshot();
    const int count = MachineRegistry::get (machine (track)).layout.count;
    for (int k = 0; k < count; ++k)
        edit::gesture (parts.parameters, ParamIds::machineParam (track, k), draw());
    takeSnapshot();
}

void Randomiser::clearMachine (int track)
{
    if (! validTrack (track))
        return;
    takeSnapshot();
    const auto& layout = MachineRegistry::get (machine (track)).layout;
    for (int k = 0; k < layout.count; ++k)
        edit::gesture (parts.parameters, ParamIds::machineParam (track, k), layout.specs[k].defaultValue);
    takeSnapshot();
}

void Randomiser::randomiseChain (int track)
{
    if (! validTrack (track))
        return;
    takeSnapshot();
    // Drawn before the cutoff's value, in the same order as the FX branch of randomLocks().
    // Squaring favours low drive and resonance: a draw of 0.5 becomes 0.25, so about half the
    // results lie below a quarter.
    const float a = draw(), b = draw();
    edit::gesture (parts.parameters, ParamIds::drive (track), std::min (1.0f, a * a));
    edit::gesture (parts.parameters, ParamIds::cutoff (track), draw());
    edit::gesture (parts.parameters, ParamIds::resonance (track), std::min (1.0f, b * b));
    takeSnapshot();
}

void Randomiser::clearChain (int track)
{
    if (! validTrack (track))
        return;
    takeSnapshot();
    for (const auto& id : { ParamIds::drive (track), ParamIds::cutoff (track), ParamIds::resonance (track) })
        if (auto* p = parts.parameters.getParameter (id))
            edit::gesture (*p, p->getDefaultValue());
    takeSnapshot();
}

// With the whole track chosen, clearing also reaches steps beyond the played length, while
// randomising stops at it. In page mode both stop at the played length: if a page held 16 steps,
// page 1 of a 20-step track would give first 16, count 4.
Randomiser::Range Randomiser::stepRange (const seq::Track& track, bool clearing) const
{
    const int n = track.playedLength();
    if (parts.panel.stepsWholeTrack.load())
        return { 0, clearing ? seq::kMaxSteps : n };
    // One shown page serves tracks of different lengths, so a page this track lacks falls back to
    // its last one. The clamp needs a page count of at least 1.
    const int first = edit::kStepsPerPage * std::clamp (parts.panel.stepPage.load(), 0, edit::pageCount (track) - 1);
    return { first, std::min (n - first, edit::kStepsPerPage) };
}

template <typename Change>
void Randomiser::editSteps (int track, Change&& change)
{
    takeSnapshot();
    {
        // The inner block ends the PatternChange before push() hands the bank's pattern over.
        PatternChange edit (parts.bank, parts.bank.currentIndex());
        change (edit.track (track));
        edit.markIfChanged();
    }
    parts.bank.push();
    takeSnapshot();
}

void Randomiser::randomiseSteps (int track)
{
    if (! validTrack (track))
        return;
    editSteps (track, [this] (seq::Track& t) {
        const auto range = stepRange (t, false);
        // One threshold per call, from 0.25 to 0.75, sets the density: at 0.5 about half the steps
        // come on.
        const float threshold = 0.5f * draw() + 0.25f;
        for (int i = 0; i < range.count; ++i)
        {
            auto& step = t.steps[range.first + i];
            // The first step of the range, which may be the start of a later page, comes on
            // without a draw. Steps left off keep their velocity and use no velocity draw.
            step.trig = i == 0 || threshold > draw() ? 1 : 0;
            if (step.trig != 0)
                step.velocity = randomVelocity (draw());
        }
    });
}

void Randomiser::clearSteps (int track)
{
    if (! validTrack (track))
        return;
    editSteps (track, [this] (seq::Track& t) {
        const auto range = stepRange (t, true);
        // Whole default steps are stored, so velocities and locks go along with the trigs.
        std::fill_n (t.steps + range.first, std::max (range.count, 0), seq::Step {});
    });
}

void Randomiser::randomiseMachineAll() { forAllTracks (&Randomiser::randomiseMachine); }
void Randomiser::clearMachineAll() { forAllTracks (&Randomiser::clearMachine); }
void Randomiser::randomiseChainAll() { forAllTracks (&Randomiser::randomiseChain); }
void Randomiser::clearChainAll() { forAllTracks (&Randomiser::clearChain); }
void Randomiser::randomiseStepsAll() { forAllTracks (&Randomiser::randomiseSteps); }
void Randomiser::clearStepsAll() { forAllTracks (&Randomiser::clearSteps); }

juce::String Randomiser::randomLocks (int track, std::uint64_t steps, bool fx, bool clear)
{
    if (! validTrack (track) || steps == 0)
        return {};
    // The values are drawn once, before the steps are visited, so all chosen steps receive the
    // same set. Clearing uses only the targets, yet still spends the draws.
    std::vector<Lock> locks;
    if (fx)
    {
        const float a = draw(), b = draw(), c = draw();
        locks = { { kDriveTarget, a * a }, { kCutoffTarget, c }, { kResonanceTarget, b * b } };
    }
    else
    {
        if (refusesRandom (track))
            return "NO RANDOM ON THIS MACHINE";
        const int count = std::min (MachineRegistry::get (machine (track)).layout.count, seq::kStepLocks);
        for (int k = 0; k < count; ++k)
            locks.push_back ({ k, draw() });
    }

    takeSnapshot();
    // Held until the method returns, so the edit, the push, the patternsChanged hook and the
    // closing snapshot run under one hold.
    const std::lock_guard<std::recursive_mutex> hold (parts.bank.editLock());
    parts.bank.reconcilePending();
    int counted = 0;
    {
        PatternChange edit (parts.bank, parts.bank.currentIndex());
        for (int i = 0; i < seq::kMaxSteps; ++i)
        {
            auto& step = edit.track (track).steps[i];
            // Steps that are off are passed over even when chosen: bits 0 and 2 set, with step 2
            // off, count as one step.
            if (((steps >> i) & 1u) == 0 || step.trig == 0)
                continue;
            for (const auto& lock : locks)
                clear ? (void) step.clearLock (lock.target) : (void) step.setLock (lock.target, lock.value);
            ++counted;
        }
        edit.markIfChanged();
    }
    parts.bank.push();
    if (patternsChanged)
        patternsChanged();
    takeSnapshot();
    return juce::String (clear ? "CLR LK " : "RND LK ") + (fx ? "FX " : "SOUND ") + juce::String (counted)
           + (counted >= 2 ? " STEPS" : " STEP");
}
} // namespace tarvo
