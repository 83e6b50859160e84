#pragma once

#include "editing/SongPlans.h"
#include "engine/PatternBank.h"
#include "engine/Sequencer.h"

#include <vector>

namespace tarvo
{
// Hands the pattern chain to the sequencer whole, as the plan of a song that
// plays its entries in a circle: the sequencer decides each next entry at the
// playing pattern's end. Handed over again when the chain changes, and after
// an edit, so every copy it plays carries the edit.
//
// Threads: message thread.
class ChainPlayback
{
public:
    ChainPlayback (seq::Sequencer& target, const PatternBank& bank) : sequencer (target), plans (bank) {}

    // The chain's entries and the entry playing; fewer than two patterns to
    // play end the chain.
    void handOver (const std::vector<int>& entries, int position);

private:
    seq::Sequencer& sequencer;
    SongPlans plans;
};
} // namespace tarvo
