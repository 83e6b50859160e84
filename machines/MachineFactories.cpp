// The factory of each machine class that exists, by catalogue id.
// A machine whose row is missing here has no factory: the catalogue cannot make it.
#include "machines/MachineRegistry.h"
#include "machines/fm/FmMachine.h"
#include "machines/overdrive/DxKick.h"
#include "machines/overdrive/DxSnare.h"
#include "machines/overdrive/DxTom.h"
#include "machines/physical/PmBell.h"
#include "machines/physical/PmClave.h"
#include "machines/physical/PmConga.h"
#include "machines/physical/PmRim.h"
#include "machines/physical/PmShaker.h"
#include "machines/physical/PmTom.h"
#include "machines/hybrid/HyKick.h"
#include "machines/hybrid/HyWood.h"
#include "machines/metal/MtCym.h"
#include "machines/metal/MtHat.h"
#include "machines/modal/ModalMachines.h"
#include "machines/waveguide/WgMachines.h"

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
    { "fm_kick", make<FmMachineT<FmKickCfg>> },
    { "fm_snare", make<FmMachineT<FmSnareCfg>> },
    { "fm_hat", make<FmMachineT<FmHatCfg>> },
    { "fm_tom", make<FmMachineT<FmTomCfg>> },
    { "fm_cym", make<FmMachineT<FmCymCfg>> },
    { "fm_perc", make<FmMachineT<FmPercCfg>> },
    { "pm_bell", make<PmBell> },
    { "pm_clave", make<PmClave> },
    { "pm_conga", make<PmConga> },
    { "pm_shaker", make<PmShaker> },
    { "pm_rim", make<PmRim> },
    { "pm_tom", make<PmTom> },
    { "dx_kick", make<DxKick> },
    { "dx_snare", make<DxSnare> },
    { "dx_tom", make<DxTom> },
    { "mo_drum", make<MoDrum> },
    { "mo_plate", make<MoPlate> },
    { "mt_hat", make<MtHat> },
    { "mt_open", make<MtOpen> },
    { "mt_cym", make<MtCym> },
    { "hy_kick", make<HyKick> },
    { "hy_wood", make<HyWood> },
    { "wg_stick", make<WgStick> },
    { "wg_tube", make<WgTube> },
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
