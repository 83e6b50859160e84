#pragma once

#include <cstdint>

namespace tarvo
{
// The entries the undo steps' tree blocks (TreeBlocks) looked at or moved so far, in
// every instance: the work they did, for tests. Any thread.
std::uint64_t treeBlocksVisited() noexcept;
} // namespace tarvo
