#pragma once

#include "engine/PatternBank.h"
#include "engine/SongPlan.h"

#include <array>
#include <cstdint>
#include <memory>

namespace tarvo
{
// Builds the song plans the sequencer walks: the rows and a copy of every
// pattern the song names, plus every pattern an earlier plan held (what plays
// from a plan stays valid in the next). Copies of patterns that did not change
// are shared between plans.
//
// Threads: message thread, or the host's thread during a state load; the
// caller holds the state lock.
class SongPlans
{
public:
    explicit SongPlans (const PatternBank& patterns) : bank (patterns) {}

    // The plan of `song`. A pattern is copied again when its edit count moved,
    // or, with `compare`, when its content differs from the copy held.
    std::unique_ptr<seq::SongPlan> build (const seq::Song& song, bool compare);
    // A pattern the plans hold was edited since the last build.
    bool stale() const;

private:
    bool changed (int p, bool compare) const;

    const PatternBank& bank;
    std::array<std::shared_ptr<const seq::Pattern>, seq::kPlanPatterns> copies {};
    std::array<std::uint32_t, seq::kPlanPatterns> revisions {};
};
} // namespace tarvo
