// A hit on a voice: instance choice, machine parameters from locks and knobs,
// transposition, LFO-scaled machine parameters, slide and chain locks; and
// the retrig hit, choke and the cut of endless sounds.
#include "engine/Voice.h"

#include "engine/Pattern.h"
#include "machines/ParamLaw.h"

#include <cmath>
#include <cstring>

namespace tarvo
{
namespace
{
// The step's lock of `target`, else the pattern's; false when neither locks it.
bool lockOf (const seq::Step* step, const seq::PatternLocks* locks, int target, float& out)
{
    if (step != nullptr)
        if (const float* v = step->lockFor (target))
        {
            out = *v;
            return true;
        }

    if (locks != nullptr && locks->has (target))
    {
        out = locks->values[target];
        return true;
    }
    // `out` is left untouched here, so a caller can preload it with its own fallback.
    return false;
}

// Returns the index of the first parameter whose id is exactly "pitch", or -1 when the layout has
// none.
int findPitch (const ParamLayout& layout)
{
    for (int p = 0; p < layout.count; ++p)
        if (layout.specs[p].id != nullptr && std::strcmp (layout.specs[p].id, "pitch") == 0)
            return p;
    return -1;
}

int roundedValue (const std::atomic<float>* p)
{
    return static_cast<int> (std::lround (chain::valueOf (p)));
}
} // namespace

// Two instances take turns, so the old sound can fade while the new one starts. An active one
// begins its fade at gain 1, and the other takes the hit. If both are already fading, the quieter
// is reused: with the current one at 0.2 and the other at 0.6, the current one stays and the
// louder tail goes on.
void Voice::chooseInstance()
{
    const int i = activeInstance;
    if (instanceActive (i) && ! instanceFading[i])
    {
        instanceFading[i] = true;
        instanceGain[i] = 1.0f;
    }

    const int o = 1 - i;
    if (! instanceFading[o] || instanceGain[i] >= instanceGain[o])
        activeInstance = o;
    // The chosen instance must leave the fading state, or the new hit would be faded out with the
    // old one.
    instanceFading[activeInstance] = false;
}

// A hit starts the tail on its own sample: the voice renders at least up to the next tail check.
void Voice::fireActive (float hitVelocity)
{
    tail = true;
    Machine& m = *machine (activeInstance);
    m.setTempo (tempo);
    m.setScale (roundedValue (binding.scale), roundedValue (binding.skey));
    m.trigger (hitVelocity);
}

// A lock wins over the knob; a parameter with neither is skipped and keeps what the machine holds.
// Bit p of the result marks a locked parameter, so p must stay below 32. The values are also kept
// in machineValue, from which fireRetrig repeats the hit.
std::uint32_t Voice::applyMachineParams (Machine& m, const seq::Step* step, const seq::PatternLocks* locks)
{
    std::uint32_t locked = 0;
    for (int p = 0; p < kMaxParams; ++p)
    {
        float value = 0.0f;
        if (lockOf (step, locks, p, value))
            locked |= 1u << p;
        else if (binding.machineParams[p] != nullptr)
            value = chain::valueOf (binding.machineParams[p]);
        else
            continue;

        m.setParam (p, value);
        machineValue[p] = value;
    }
    return locked;
}

// Runs after applyMachineParams and overwrites only the parameters that transposition or a
// multiplier changes. A neighbour machine takes the transposition but not the multipliers.
void Voice::applyTransposeAndLfo (Machine& m, const seq::Step* step, const seq::PatternLocks* locks, bool neighbour)
{
    bool scaled = false;
    if (! neighbour)
        for (float mult : machineMult)
            scaled = scaled || mult != 1.0f;

    if (transpose == 0.0f && ! scaled)
        return;

    const ParamLayout layout = m.params();
    const int pitch = transpose != 0.0f ? findPitch (layout) : -1;

    // The value a hit gives parameter p before scaling; `fallback` without lock or knob.
    auto hitValue = [&] (int p, float fallback) {
        // Starts again from the lock or knob rather than from machineValue, which may already hold
        // the transposed pitch; a pitch that is also scaled is thus transposed only once.
        float v = fallback;
        if (! lockOf (step, locks, p, v) && binding.machineParams[p] != nullptr)
            v = chain::valueOf (binding.machineParams[p]);
        return p == pitch ? transposed (layout.specs[p], v, transpose) : v;
    };

    if (pitch >= 0)
    {
        const float v = hitValue (pitch, layout.specs[pitch].defaultValue);
        m.setParam (pitch, v);
        machineValue[pitch] = v;
        // The transposed pitch counts as locked, though no step or pattern locked it.
        if (neighbour)
            neighbourLocked |= 1u << pitch;
    }

    if (! scaled)
        return;

    for (int p = 0; p < kMaxParams; ++p)
        if (machineMult[p] != 1.0f)
        {
            const float v = clampUnit (machineMult[p] * hitValue (p, 0.0f));
            m.setParam (p, v);
            machineValue[p] = v;
        }
}

void Voice::startSlide (int slideSamples)
{
    // A slide starts from the current chain values, so it needs valid ones. Without them, or with
    // a length of zero, the smoothers are told to jump.
    if (slideSamples > 0 && chainValid)
    {
        std::copy (std::begin (chainValue), std::end (chainValue), std::begin (slideFrom));
        slideLeft = slideLength = slideSamples;
        return;
    }

    slideLeft = slideLength = 0;
    jumpSmoothers = true;
}

// Rebuilds the lock mask from zero at each hit, so locks of the previous step do not linger.
// Targets are numbered from chain::kFirst, while the mask and chainLockValue count from 0: target
// kFirst + 3 sets bit 3.
void Voice::captureChainLocks (const seq::Step* step, const seq::PatternLocks* locks)
{
    chainLocked = 0;
    for (int x = chain::kFirst; x < chain::kFirst + chain::kCount; ++x)
    {
        float value = 0.0f;
        if (! lockOf (step, locks, x, value))
            continue;

        // A lock with a range is stored as 0..1 and converted to the parameter's own units; one
        // without a range is taken as it is.
        if (const auto* range = binding.lockRanges[x])
            value = range->convertFrom0to1 (value);
        chainLockValue[x - chain::kFirst] = value;
        chainLocked |= 1u << (x - chain::kFirst);
    }
}

// A HOLD LFO aimed at a machine parameter holds the hit's value, with the
// settings the hit's locks give it, before the machine takes its parameters.
void Voice::holdLfoAtHit()
{
    lfoRoute();
    if (lfoMachineDest < 0)
        return;
    lfoConfigure();
    lfo.holdAtHit();
}

void Voice::trigger (float hitVelocity, const seq::Step* step, int slideSamples, const seq::PatternLocks* locks)
{
    if (beginHit (step, slideSamples, locks))
        playHit (hitVelocity, step, locks);
}

bool Voice::beginHit (const seq::Step* step, int slideSamples, const seq::PatternLocks* locks)
{
    // A voice that is not playable refuses the hit before any state changes, and trigger then
    // skips playHit.
    if (! playable())
        return false;

    triggerCount.fetch_add (1);
    envState = 1;
    lfo.retrigger = true;

    // A neighbour machine stays on its current instance and only has its fade cancelled.
    if (machine (0)->isNeighbour())
        instanceFading[activeInstance] = false;
    else
        chooseInstance();

    startSlide (slideSamples);
    captureChainLocks (step, locks);
    controlPending = true;
    // Must follow captureChainLocks, since the LFO settings are resolved with this hit's locks.
    holdLfoAtHit();
    return true;
}

// Expects beginHit to have chosen the active instance. Parameters go in first, then transposition
// and scaling, and the machine fires last.
void Voice::playHit (float hitVelocity, const seq::Step* step, const seq::PatternLocks* locks)
{
    const bool neighbour = machine (0)->isNeighbour();
    Machine& m = *machine (activeInstance);
    const std::uint32_t locked = applyMachineParams (m, step, locks);
    // Stored before the transposition step, which adds the pitch bit to this mask; the other order
    // would lose it.
    if (neighbour)
        neighbourLocked = locked;
    applyTransposeAndLfo (m, step, locks, neighbour);
    fireActive (hitVelocity);

    // Kept so that fireRetrig can repeat the hit at the same strength.
    velocity = hitVelocity;
    retrigArmed = true;
    retrigLeft = 0;
}

// Retriggers a neighbour machine that follows notes, leaving its instance, parameters and the
// trigger count as they are.
void Voice::triggerFollower (float hitVelocity)
{
    if (! playable() || ! machine (0)->isNeighbour())
        return;
    Machine& m = *machine (activeInstance);
    if (! m.followsNotes())
        return;
    tail = true;
    m.trigger (hitVelocity);
}

void Voice::fireRetrig()
{
    if (! playable() || machine (0)->isNeighbour())
        return;

    triggerCount.fetch_add (1);
    chooseInstance();
    Machine& m = *machine (activeInstance);
    // The chosen instance may be the one that did not play the last hit, so it is given all the
    // stored values. Locks, knobs and multipliers are not read again.
    for (int p = 0; p < kMaxParams; ++p)
        m.setParam (p, machineValue[p]);
    fireActive (velocity);
}

// Also disarms the retrig, whether or not anything fades. An instance already fading is passed
// over, since setting its gain back to 1 would make the tail jump up.
void Voice::fadeInstances (bool endlessOnly)
{
    retrigLeft = 0;
    retrigArmed = false;

    for (int k = 0; k < 2; ++k)
    {
        const Machine* m = machine (k);
        if (m == nullptr || instanceFading[k])
            continue;
        if (endlessOnly ? m->isEndless() : m->isActive())
        {
            instanceFading[k] = true;
            instanceGain[k] = 1.0f;
        }
    }
}

void Voice::choke()
{
    fadeInstances (false);
}

void Voice::cutEndless()
{
    // Instances whose machine is not endless ring on.
    fadeInstances (true);
}
} // namespace tarvo
