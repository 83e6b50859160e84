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
#include "machines/collision/CoBase.h"
#include "machines/room/EcRattle.h"
#include "machines/room/EcRoom.h"
#include "machines/fm/FmMachine.h"
#include "machines/friction/FrBase.h"
#include "machines/grain/GrShake.h"
#include "machines/grain/GrTamb.h"
#include "machines/hybrid/HyKick.h"
#include "machines/hybrid/HyWood.h"
#include "machines/instrument/InCord.h"
#include "machines/instrument/InPan.h"
#include "machines/instrument/InTine.h"
#include "machines/metal/MtCym.h"
#include "machines/metal/MtHat.h"
#include "machines/modal/ModalMachines.h"
#include "machines/neighbour/NbChorus.h"
#include "machines/neighbour/NbComb.h"
#include "machines/neighbour/NbComp.h"
#include "machines/neighbour/NbDist.h"
#include "machines/neighbour/NbLadder.h"
#include "machines/neighbour/NbRing.h"
#include "machines/neighbour/NbSvf.h"
#include "machines/overdrive/DxKick.h"
#include "machines/overdrive/DxSnare.h"
#include "machines/overdrive/DxTom.h"
#include "machines/physical/PmBell.h"
#include "machines/physical/PmClave.h"
#include "machines/physical/PmConga.h"
#include "machines/physical/PmRim.h"
#include "machines/physical/PmShaker.h"
#include "machines/physical/PmTom.h"
#include "machines/sample/RmBase.h"
#include "machines/sample/RmRec.h"
#include "machines/sample/RmWave.h"
#include "machines/synth/SyChip.h"
#include "machines/synth/SyChord.h"
#include "machines/synth/SyDuo.h"
#include "machines/synth/SyFm.h"
#include "machines/synth/SyMono.h"
#include "machines/utility/UtImp.h"
#include "machines/utility/UtNoise.h"
#include "machines/utility/UtSine.h"
#include "machines/waveguide/WgMachines.h"

#include <cstring>
#include <initializer_list>

namespace tarvo
{
namespace
{
// Builds one machine of class T on the heap and hands it over as its base class, so the caller
// owns it and gets a new object from each call. T needs a default constructor and must derive from
// Machine. Each instance is an ordinary function without captured state, which lets its address
// sit in a constexpr table.
template <typename T>
std::unique_ptr<Machine> make()
{
    // The unique_ptr to T converts to one for Machine here. Deleting through the base later still
    // runs T's destructor, because Machine declares its destructor virtual.
    return std::make_unique<T>();
}

// Ties a catalogue id to the function that makes its machine. Both members can be constants, so
// the table is built at compile time and can be read during static initialisation.
struct FactoryRow
{
    // Compared by content, exactly and with regard to case: "an_kick" matches, "AN_KICK" does not.
    // If two rows shared an id, the first would win.
    const char* id;
    // The address of a make instance. Storing it creates no machine; that happens when the caller
    // calls it.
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
    { "fm_kick", make<FmMachineT<FmKickCfg>> },
    { "fm_snare", make<FmMachineT<FmSnareCfg>> },
    { "fm_hat", make<FmMachineT<FmHatCfg>> },
    { "fm_tom", make<FmMachineT<FmTomCfg>> },
    { "fm_cym", make<FmMachineT<FmCymCfg>> },
    { "fm_perc", make<FmMachineT<FmPercCfg>> },
    { "ut_sine", make<UtSine> },
    { "ut_noise", make<UtNoise> },
    { "ut_imp", make<UtImp> },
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
    { "gr_shake", make<GrShake> },
    { "gr_tamb", make<GrTamb> },
    { "co_snare", make<CoSnare> },
    { "co_buzz", make<CoBuzz> },
    { "fr_cuica", make<FrCuica> },
    { "fr_bowl", make<FrBowl> },
    { "ec_room", make<EcRoom> },
    { "ec_rattle", make<EcRattle> },
    { "rm_play", make<RmPlay> },
    { "rm_loop", make<RmLoop> },
    { "rm_rec", make<RmRec> },
    { "rm_bank", make<RmBank> },
    { "rm_wave", make<RmWave> },
    { "nb_comb", make<NbComb> },
    { "nb_ring", make<NbRing> },
    { "nb_comp", make<NbComp> },
    { "sy_chord", make<SyChord> },
    { "sy_chip", make<SyChip> },
    { "sy_mono", make<SyMono> },
    { "sy_duo", make<SyDuo> },
    { "nb_ladder", make<NbLadder> },
    { "nb_svf", make<NbSvf> },
    { "nb_dist", make<NbDist> },
    { "nb_chorus", make<NbChorus> },
    { "in_tine", make<InTine> },
    { "in_pan", make<InPan> },
    { "in_cord", make<InCord> },
    { "va_kick", make<VaKick> },
    { "va_snare", make<VaSnare> },
    { "va_hat", make<VaHat> },
    { "va_clap", make<VaClap> },
    { "va_bell", make<VaBell> },
    { "sy_fm", make<SyFm> },
};
} // namespace

// Finds the factory by a linear scan over the 66 rows. The id must not be null, since it goes
// straight to strcmp. The result does not depend on the order of the rows, unlike the layout
// table, where a row's position is its index.
MachineFactory machineFactoryFor (const char* id)
{
    // For "an_tom" the scan passes "an_kick" and "an_snare" and returns make<AnTom> from the third
    // row, without making the machine.
    for (const auto& row : kFactories)
        if (std::strcmp (row.id, id) == 0)
            return row.factory;
    // An unknown id, the empty string included, gives null and not a default machine, so the
    // result must be checked before it is called.
    return nullptr;
}
} // namespace tarvo
