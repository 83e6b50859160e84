/*
 * Turns a chain's entries into a song plan and publishes it to the sequencer; with fewer than two
 * playable entries it publishes an empty song with start row -1.
 */
#include "editing/ChainPlayback.h"

namespace tarvo
{
void ChainPlayback::handOver (const std::vector<int>& entries, int position)
{
    const int count = (int) entries.size();
    int played[seq::chainsong::kMaxEntries];
    const bool plays = seq::chainsong::playedEntries (entries.data(), count, played) >= 2;
    auto plan = plans.build (plays ? seq::chainsong::of (entries.data(), count) : seq::Song {}, true);
    plan->startRow = plays ? seq::chainsong::rowOf (entries.data(), count, position) : -1;
    sequencer.publishChain (std::move (plan));
}
} // namespace tarvo
