#pragma once

#include "engine/PatternBank.h"

#include <memory>
#include <mutex>

namespace tarvo
{
// One change of one bank pattern by an editing part: holds the bank's edit
// lock for its life, keeps the content as it was, and marks the pattern
// edited when its content differs. The caller hands it over (PatternBank::push).
// Message thread.
class PatternChange
{
public:
    PatternChange (PatternBank& bank, int pattern);

    seq::Pattern& pattern() noexcept { return bank.pattern (index); }
    seq::Track& track (int t) noexcept { return pattern().tracks[t]; }
    // Marks the pattern edited when it changed; true when it did.
    bool markIfChanged();

private:
    PatternBank& bank;
    std::lock_guard<std::recursive_mutex> hold;
    int index;
    std::unique_ptr<seq::Pattern> before;
};
} // namespace tarvo
