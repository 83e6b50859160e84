#pragma once

// Catalogue slots in test output, as "fm_kick (slot 6)", for the cases that carry one.
#include "machines/MachineRegistry.h"

#include <ostream>

namespace tarvo::test
{
inline void printSlot (int slot, std::ostream* os)
{
    *os << MachineRegistry::get (slot).id << " (slot " << slot << ")";
}
} // namespace tarvo::test
