// Parameter locks on steps and on whole tracks.
#include "editing/PatternEditing.h"

#include "editing/StepEdits.h"

#include <cmath>

namespace tarvo
{
namespace
{
bool validTarget (int target) noexcept
{
    return target >= 0 && target < seq::kLockTargets;
}
} // namespace

PatternEditing::LockResult PatternEditing::lockStep (int track, int key, int target, float value)
{
    // Rejects NaN and infinities as well as bad indices before the lock is taken, so an invalid
    // call leaves the pattern alone.
    if (! validTrack (track) || key < 0 || key >= edit::kStepsPerPage || ! validTarget (target) || ! std::isfinite (value))
        return LockResult::invalid;
    Edit e (*this, Fold::no);
    auto& t = e.track (track);
    const int step = edit::stepOfKey (stepPage(), key);
    // Setting the lock comes first because it can fail for want of a free slot; returning here
    // leaves the step neither switched on nor published.
    if (! t.steps[step].setLock (target, value))
        return LockResult::noFreeLock;
    edit::switchOn (t, step);
    e.publish();
    return LockResult::done;
}

bool PatternEditing::setPatternLock (int track, int target, float value)
{
    if (! validTrack (track) || ! validTarget (target) || ! std::isfinite (value))
        return false;
    Edit e (*this, Fold::no);
    e.track (track).patternLocks.set (target, value);
    e.publish();
    return true;
}

bool PatternEditing::clearPatternLock (int track, int target)
{
    if (! validTrack (track) || ! validTarget (target))
        return false;
    Edit e (*this, Fold::no);
    auto& locks = e.track (track).patternLocks;
    // Without a lock on this target there is nothing to clear: the call returns false and skips
    // the push.
    if (! locks.has (target))
        return false;
    locks.clear (target);
    e.publish();
    return true;
}
} // namespace tarvo
