/*
 * Keeps one shared copy per pattern and assembles every plan from those copies, so a plan never
 * refers to the bank's editable patterns. build() asks changed() whether a held copy still serves;
 * stale() checks only the revision numbers, so it misses an edit that did not move them.
 */
#include "editing/SongPlans.h"

#include <algorithm>
#include <cstring>

namespace tarvo
{
std::unique_ptr<seq::SongPlan> SongPlans::build (const seq::Song& song, bool compare)
{
    // Rows that name a pattern outside the plan's range are ignored here.
    std::array<bool, seq::kPlanPatterns> held {};
    for (int i = 0; i < std::clamp<int> (song.count, 0, seq::kSongRows); ++i)
        if (const int p = song.rows[i].pattern; p >= 0 && p < seq::kPlanPatterns)
            held[(size_t) p] = true;

    auto plan = std::make_unique<seq::SongPlan>();
    plan->song = song;
    for (int p = 0; p < seq::kPlanPatterns; ++p)
    {
        auto& copy = copies[(size_t) p];
        if (! held[(size_t) p] && copy == nullptr)
            continue;
        if (copy == nullptr || changed (p, compare))
        {
            // The copy is replaced, not written into: plans built earlier still share the old one.
            copy = std::make_shared<const seq::Pattern> (bank.pattern (p));
            revisions[(size_t) p] = bank.revision (p);
        }
        plan->patterns[(size_t) p] = copy;
        plan->loopLengths[(size_t) p] = copy->loopLength();
    }
    return plan;
}

bool SongPlans::changed (int p, bool compare) const
{
    if (revisions[(size_t) p] != bank.revision (p))
        return true;
    return compare && std::memcmp (copies[(size_t) p].get(), &bank.pattern (p), sizeof (seq::Pattern)) != 0;
}

bool SongPlans::stale() const
{
    for (int p = 0; p < seq::kPlanPatterns; ++p)
        if (copies[(size_t) p] != nullptr && revisions[(size_t) p] != bank.revision (p))
            return true;
    return false;
}
} // namespace tarvo
