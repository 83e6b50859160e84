// The factory of each machine class that exists, by catalogue id.
// A machine whose row is missing here has no factory: the catalogue cannot make it.
#include "machines/MachineRegistry.h"

#include <cstring>
#include <initializer_list>

namespace tarvo
{
namespace
{
template <typename T>
std::unique_ptr<Machine> make()
{
    return std::make_unique<T>();
}

struct FactoryRow
{
    const char* id;
    MachineFactory factory;
};

// One row per machine class: { "an_kick", make<AnKick> }.
constexpr std::initializer_list<FactoryRow> kFactories {
};
} // namespace

MachineFactory machineFactoryFor (const char* id)
{
    for (const auto& row : kFactories)
        if (std::strcmp (row.id, id) == 0)
            return row.factory;
    return nullptr;
}
} // namespace tarvo
