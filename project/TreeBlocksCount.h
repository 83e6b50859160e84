#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo
{
// The entries the undo steps' tree blocks (TreeBlocks) looked at or moved so far, in
// every instance: the work they did, for tests. Any thread.
std::uint64_t treeBlocksVisited() noexcept;
// Counts entries a step's own walk over the root's children looked at, in the same count.
void countTreeVisits (std::size_t entries) noexcept;
} // namespace tarvo
