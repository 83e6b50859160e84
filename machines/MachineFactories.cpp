// The factory of each machine class that exists, by catalogue id.
// A machine whose row is missing here has no factory: the catalogue cannot make it.
#include "machines/MachineRegistry.h"

#include "machines/analog/AnClap.h"
#include "machines/analog/AnHat.h"
#include "machines/analog/AnKick.h"
#include "machines/analog/AnMetal.h"
#include "machines/analog/AnSnare.h"
#include "machines/analog/AnTom.h"
#include "machines/analog2/VaBell.h"
#include "machines/analog2/VaClap.h"
#include "machines/analog2/VaHat.h"
#include "machines/analog2/VaKick.h"
#include "machines/analog2/VaSnare.h"
#include "machines/utility/UtImp.h"
#include "machines/utility/UtNoise.h"
#include "machines/utility/UtSine.h"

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
    { "an_kick", make<AnKick> },
    { "an_snare", make<AnSnare> },
    { "an_tom", make<AnTom> },
    { "an_hat", make<AnHat> },
    { "an_clap", make<AnClap> },
    { "an_metal", make<AnMetal> },
    { "ut_sine", make<UtSine> },
    { "ut_noise", make<UtNoise> },
    { "ut_imp", make<UtImp> },
    { "va_kick", make<VaKick> },
    { "va_snare", make<VaSnare> },
    { "va_hat", make<VaHat> },
    { "va_clap", make<VaClap> },
    { "va_bell", make<VaBell> },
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
