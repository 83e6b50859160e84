#pragma once

#include "machines/Machine.h"

#include <memory>

namespace tarvo
{
// Two instances of one catalogue machine: a voice alternates hits between them
// so that a new hit never cuts the previous one dead.
struct MachinePair
{
    std::unique_ptr<Machine> machines[2];
    int index = 0; // catalogue index

    // Instance k (0 or 1), or null where the catalogue could not make the machine.
    Machine* get (int k) const { return machines[k].get(); }
    bool complete() const { return machines[0] != nullptr && machines[1] != nullptr; }
};
} // namespace tarvo
