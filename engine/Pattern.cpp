/*
 * Resolves parameter locks and measures how long patterns play. A step keeps its locks as a short
 * packed list searched by target, while a track's pattern locks use a bit mask beside a value
 * table. Both clamp values to 0..1 when setting them, and lockedValue consults them in order of
 * precedence.
 */
#include "engine/Pattern.h"
#include "engine/PatternTables.h"
#include "machines/ParamIds.h"

#include <algorithm>

namespace tarvo::seq
{
static_assert (kLockTargets == ParamIds::kLockTargets, "one numbering of lock targets");

namespace
{
bool validTarget (int target) { return target >= 0 && target < kLockTargets; }
float unit (float v) { return std::clamp (v, 0.0f, 1.0f); }

int findLock (const Step& s, int target)
{
    // The bound keeps the search inside the array even if a copied step carries a larger count.
    const int count = std::min<int> (s.lockCount, kStepLocks);
    for (int i = 0; i < count; ++i)
        if (s.locks[i].param == target)
            return i;
    return -1;
}
} // namespace

const float* Step::lockFor (int target) const
{
    const int i = findLock (*this, target);
    return i >= 0 ? &locks[i].value : nullptr;
}

bool Step::setLock (int target, float value)
{
    if (! validTarget (target))
        return false;
    int i = findLock (*this, target);
    if (i < 0)
    {
        // Only a new target needs a free slot, so a full step can still have an existing lock
        // changed.
        if (lockCount >= kStepLocks)
            return false;
        i = lockCount++;
        locks[i].param = (uint8_t) target;
    }
    locks[i].value = unit (value);
    return true;
}

bool Step::clearLock (int target)
{
    const int i = findLock (*this, target);
    if (i < 0)
        return false;
    const int count = std::min<int> (lockCount, kStepLocks);
    // Removing entry 1 of 4 moves entries 2 and 3 down one place; the freed last slot is then
    // reset.
    std::copy (locks + i + 1, locks + count, locks + i);
    lockCount = (uint8_t) (count - 1);
    locks[lockCount] = {};
    return true;
}

bool PatternLocks::has (int target) const
{
    return validTarget (target) && ((mask >> target) & 1u) != 0;
}

void PatternLocks::set (int target, float value)
{
    if (! validTarget (target))
        return;
    // The 64-bit one is needed because targets run up to 33, past a 32-bit shift.
    mask |= uint64_t { 1 } << target;
    values[target] = unit (value);
}

void PatternLocks::clear (int target)
{
    if (! validTarget (target))
        return;
    mask &= ~(uint64_t { 1 } << target);
    values[target] = 0.0f;
}

int Track::playedLength() const
{
    // A length of 0 plays one step and 100 plays 64, so loops over the steps stay in bounds.
    return std::clamp<int32_t> (length, 1, kMaxSteps);
}

double Track::factor() const
{
    return speedFactor (speed);
}

double Pattern::loopLength() const
{
    double loop = 0.0;
    // Dividing by the speed factor turns track steps into sequencer steps: 16 steps at factor 2
    // last 8.
    for (const auto& t : tracks)
        loop = std::max (loop, t.playedLength() / t.factor());
    return loop;
}

bool Pattern::empty() const
{
    for (const auto& t : tracks)
        for (int s = 0; s < t.playedLength(); ++s)
            if (t.steps[s].trig != 0)
                return false;
    return true;
}

float lockedValue (const Step* step, const PatternLocks* patternLocks, int target, float trackValue)
{
    // Presence decides, not the value, so a step lock of 0 still overrides the others.
    if (step != nullptr)
        if (const float* v = step->lockFor (target))
            return *v;
    if (patternLocks != nullptr && patternLocks->has (target))
        return patternLocks->values[target];
    return trackValue;
}
} // namespace tarvo::seq
