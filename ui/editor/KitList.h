#pragma once

#include <vector>

// The machine list of the kit window: the machines of a track's role, then a
// separator (-1) and either the whole catalogue (all) or the machine the track
// plays when its role does not list it. No state; any thread.
namespace tarvo::ui::kit
{
constexpr int kSeparator = -1;

std::vector<int> machineList (int track, int playing, bool all);
// The cursor moved by d (-1 or +1) in a list, clamped to it, jumping over a separator.
int stepCursor (const std::vector<int>& list, int cursor, int d);
// The index of a machine among the first `count` entries, -1 when absent.
int indexOf (const std::vector<int>& list, int machine, int count);
} // namespace tarvo::ui::kit
