/*
 * Builds the kit window's rows from the machine registry, then steps and finds positions in such a
 * list, so callers hold the list and the cursor and nothing is kept here.
 */
#include "ui/editor/KitList.h"

#include "machines/MachineRegistry.h"

#include <algorithm>

namespace tarvo::ui::kit
{
std::vector<int> machineList (int track, int playing, bool all)
{
    auto list = MachineRegistry::machinesForRole (track);
    if (all)
    {
        list.push_back (kSeparator);
        for (int m = 0; m < MachineRegistry::count(); ++m)
            list.push_back (m);
    }
    else if (std::find (list.begin(), list.end(), playing) == list.end())
    {
        list.push_back (kSeparator);
        list.push_back (playing);
    }
    return list;
}

int stepCursor (const std::vector<int>& list, int cursor, int d)
{
    const int last = std::max (0, (int) list.size() - 1);
    int i = std::clamp (cursor + d, 0, last);
    // A second step leaves the separator: with it at row 4, stepping +1 from 3 gives 5, provided a
    // row follows.
    if (! list.empty() && list[(size_t) i] == kSeparator)
        i = std::clamp (i + d, 0, last);
    return i;
}

int indexOf (const std::vector<int>& list, int machine, int count)
{
    const auto end = list.begin() + std::clamp (count, 0, (int) list.size());
    const auto at = std::find (list.begin(), end, machine);
    return at != end ? (int) (at - list.begin()) : -1;
}
} // namespace tarvo::ui::kit
