// The kits the bench renders.
#include "BenchCases.h"

#include "machines/MachineRegistry.h"

namespace bench
{
namespace
{
constexpr double kRates[] = { 48000.0, 96000.0 };

// The 16 costliest machines of the cost table when these kits were chosen.
const char* const kCostliest[kTracks] = {
    "nb_ladder", "in_tine", "va_kick", "hy_kick", "dx_kick", "sy_fm", "dx_snare", "dx_tom",
    "fm_perc", "co_snare", "mt_open", "mt_cym", "nb_svf", "fm_snare", "nb_comb", "fm_cym",
};

// Sound machines, each followed on the next track by a neighbour effect.
const char* const kSoundThenNeighbour[kTracks] = {
    "va_kick", "nb_ladder", "va_snare", "nb_svf", "an_tom", "nb_comp", "va_hat", "nb_comb",
    "mt_cym", "nb_dist", "va_clap", "nb_ring", "va_bell", "nb_chorus", "mo_plate", "nb_ladder",
};

// The first machine of each track's role.
std::vector<std::string> mixedKit()
{
    std::vector<std::string> ids;
    for (int t = 0; t < kTracks; ++t)
    {
        const auto role = tarvo::MachineRegistry::machinesForRole (t);
        ids.push_back (role.empty() ? std::string() : tarvo::MachineRegistry::get (role.front()).id);
    }
    return ids;
}

std::vector<std::string> listOf (const char* const (&ids)[kTracks])
{
    return { std::begin (ids), std::end (ids) };
}
} // namespace

std::vector<KitCase> kitCases()
{
    const KitCase kits[] = {
        { "default kit", {}, false, false, 0.0 },
        { "mixed kit", mixedKit(), false, false, 0.0 },
        { "costliest + sends", listOf (kCostliest), true, false, 0.0 },
        { "sound + neighbour", listOf (kSoundThenNeighbour), false, false, 0.0 },
    };
    std::vector<KitCase> cases;
    for (double rate : kRates)
        for (auto k : kits)
        {
            k.rate = rate;
            cases.push_back (k);
        }
    cases.push_back ({ "idle instance", {}, false, true, kRates[0] });
    return cases;
}
} // namespace bench
