/*
 * Joins a hand-written table of machines to each one's parameter layout and factory, and answers
 * lookups by slot, id, track role, sound type and family. The tables for rows, display words and
 * role menus are tied together only by id strings. The joined catalogue is built once, on first
 * use, and is only read afterwards. Menu queries go from sound type to roles, from role to ids and
 * from id to slot, while family queries scan the catalogue in slot order. Out-of-range arguments
 * are clamped or answered with a neutral value such as -1 or an empty string.
 */
#include "machines/MachineRegistry.h"

#include <algorithm>
#include <cstring>

namespace tarvo
{
namespace
{
constexpr int kFamilyCount = 18;
constexpr int kRoleCount = 16;
// How many rows from the start of kRows legacyNames lists: the six AN and the six FM rows, slots
// 0..11. Inserting a row among them would change that list.
constexpr int kLegacyCount = 12;

// Indexed by the numeric value of Family, so the order must match the enum: Family::SP has value
// 13 and finds "SP" here.
constexpr const char* kFamilyNames[kFamilyCount] = { "AN", "FM", "UT", "PM", "DX", "MO", "MT", "HY", "WG",
                                                     "GR", "CO", "FR", "EC", "SP", "NB", "SY", "IN", "VA" };

// The hand-written part of a catalogue entry; buildCatalogue adds the layout and the factory.
struct CatalogueRow
{
    const char* id;
    const char* code;
    Family family;
    // Reported by isService; within Family::SP it also makes playsSample answer false.
    bool service;
};

// A row's position is its slot number, and catalogueLayout is asked for a layout by that same
// number, so rows must not be reordered on their own. Families are not contiguous: nb_comp is slot
// 48 but nb_ladder is slot 53, which is why family queries scan the whole table. kCatalogueSize
// must equal the number of rows, since a missing one would compile as a null id that word passes
// to strcmp.
constexpr CatalogueRow kRows[kCatalogueSize] = {
    { "an_kick", "AN-BD", Family::AN, false },
    { "an_snare", "AN-SD", Family::AN, false },
    { "an_tom", "AN-XT", Family::AN, false },
    { "an_hat", "AN-CH", Family::AN, false },
    { "an_clap", "AN-CP", Family::AN, false },
    { "an_metal", "AN-CY", Family::AN, false },
    { "fm_kick", "FM-BD", Family::FM, false },
    { "fm_snare", "FM-SD", Family::FM, false },
    { "fm_hat", "FM-HH", Family::FM, false },
    { "fm_tom", "FM-XT", Family::FM, false },
    { "fm_cym", "FM-CY", Family::FM, false },
    { "fm_perc", "FM-PC", Family::FM, false },
    { "ut_sine", "UT-SN", Family::UT, false },
    { "ut_noise", "UT-NS", Family::UT, false },
    { "ut_imp", "UT-IM", Family::UT, false },
    { "pm_bell", "PM-BL", Family::PM, false },
    { "pm_clave", "PM-CL", Family::PM, false },
    { "pm_conga", "PM-CO", Family::PM, false },
    { "pm_shaker", "PM-MA", Family::PM, false },
    { "pm_rim", "PM-RS", Family::PM, false },
    { "pm_tom", "PM-XT", Family::PM, false },
    { "dx_kick", "DX-BD", Family::DX, false },
    { "dx_snare", "DX-SD", Family::DX, false },
    { "dx_tom", "DX-XT", Family::DX, false },
    { "mo_drum", "MO-DR", Family::MO, false },
    { "mo_plate", "MO-PL", Family::MO, false },
    { "mt_hat", "MT-CH", Family::MT, false },
    { "mt_open", "MT-OH", Family::MT, false },
    { "mt_cym", "MT-CY", Family::MT, false },
    { "hy_kick", "HY-BD", Family::HY, false },
    { "hy_wood", "HY-WD", Family::HY, false },
    { "wg_stick", "WG-ST", Family::WG, false },
    { "wg_tube", "WG-TU", Family::WG, false },
    { "gr_shake", "GR-SH", Family::GR, false },
    { "gr_tamb", "GR-TA", Family::GR, false },
    { "co_snare", "CO-SD", Family::CO, false },
    { "co_buzz", "CO-BZ", Family::CO, false },
    { "fr_cuica", "FR-CU", Family::FR, false },
    { "fr_bowl", "FR-BW", Family::FR, false },
    { "ec_room", "EC-RM", Family::EC, false },
    { "ec_rattle", "EC-RT", Family::EC, false },
    { "rm_play", "SP-PLAY", Family::SP, false },
    { "rm_loop", "SP-LOOP", Family::SP, false },
    { "rm_rec", "SP-REC", Family::SP, true },
    { "rm_bank", "SP-BANK", Family::SP, false },
    { "rm_wave", "SP-WAVE", Family::SP, false },
    { "nb_comb", "NB-CB", Family::NB, true },
    { "nb_ring", "NB-RM", Family::NB, true },
    { "nb_comp", "NB-CP", Family::NB, true },
    { "sy_chord", "SY-CD", Family::SY, false },
    { "sy_chip", "SY-8B", Family::SY, false },
    { "sy_mono", "SY-MO", Family::SY, false },
    { "sy_duo", "SY-DU", Family::SY, false },
    { "nb_ladder", "NB-LD", Family::NB, true },
    { "nb_svf", "NB-SV", Family::NB, true },
    { "nb_dist", "NB-DS", Family::NB, true },
    { "nb_chorus", "NB-CH", Family::NB, true },
    { "in_tine", "IN-TINE", Family::IN, false },
    { "in_pan", "IN-PAN", Family::IN, false },
    { "in_cord", "IN-CORD", Family::IN, false },
    { "va_kick", "VA-BD", Family::VA, false },
    { "va_snare", "VA-SD", Family::VA, false },
    { "va_hat", "VA-HH", Family::VA, false },
    { "va_clap", "VA-CP", Family::VA, false },
    { "va_bell", "VA-CB", Family::VA, false },
    { "sy_fm", "SY-FM", Family::SY, false },
};

struct MachineWord
{
    const char* id;
    const char* word;
};

// Matched to kRows by id, not by position, so the order is free. An id with no entry here makes
// word return an empty string.
constexpr MachineWord kMachineWords[kCatalogueSize] = {
    { "an_kick", "analog" },
    { "an_snare", "analog" },
    { "an_tom", "analog" },
    { "an_hat", "analog" },
    { "an_clap", "analog" },
    { "an_metal", "2 squares" },
    { "fm_kick", "fm" },
    { "fm_snare", "fm" },
    { "fm_hat", "fm" },
    { "fm_tom", "fm" },
    { "fm_cym", "fm" },
    { "fm_perc", "fm" },
    { "ut_sine", "sine" },
    { "ut_noise", "noise" },
    { "ut_imp", "impulse" },
    { "pm_bell", "bell" },
    { "pm_clave", "clave" },
    { "pm_conga", "conga" },
    { "pm_shaker", "shaker" },
    { "pm_rim", "rimshot" },
    { "pm_tom", "modal tom" },
    { "dx_kick", "overdrive" },
    { "dx_snare", "overdrive" },
    { "dx_tom", "overdrive" },
    { "mo_drum", "modal skin" },
    { "mo_plate", "modal plate" },
    { "mt_hat", "metal" },
    { "mt_open", "metal open" },
    { "mt_cym", "metal cym" },
    { "hy_kick", "hybrid" },
    { "hy_wood", "hybrid wood" },
    { "wg_stick", "waveguide" },
    { "wg_tube", "waveguide" },
    { "gr_shake", "grains" },
    { "gr_tamb", "grains" },
    { "co_snare", "rattle" },
    { "co_buzz", "rattle" },
    { "fr_cuica", "bowed" },
    { "fr_bowl", "bowed" },
    { "ec_room", "room" },
    { "ec_rattle", "room rattle" },
    { "rm_play", "sample" },
    { "rm_loop", "sample loop" },
    { "rm_rec", "recorder" },
    { "rm_bank", "sample bank" },
    { "rm_wave", "wavetable" },
    { "nb_comb", "comb filter" },
    { "nb_ring", "env + ring" },
    { "nb_comp", "compressor" },
    { "sy_chord", "chord" },
    { "sy_chip", "chiptune" },
    { "sy_mono", "mono synth" },
    { "sy_duo", "duo synth" },
    { "nb_ladder", "ladder lp" },
    { "nb_svf", "svf lp+hp" },
    { "nb_dist", "distortion" },
    { "nb_chorus", "chorus" },
    { "in_tine", "e-piano" },
    { "in_pan", "handpan" },
    { "in_cord", "pluck string" },
    { "va_kick", "analog kick" },
    { "va_snare", "analog snare" },
    { "va_hat", "analog hat" },
    { "va_clap", "analog clap" },
    { "va_bell", "cowbell" },
    { "sy_fm", "fm synth" },
};

// The machines each track role offers, in menu order (null-terminated).
constexpr int kRoleListSize = 31;
// The first index is the role number used by soundTypes and machinesForRole. The longest list, P4,
// has 30 ids, so size 31 leaves just one null to end it; a longer list needs a larger
// kRoleListSize or the loop in machinesForRole would run past the row. Ids must be spelled as in
// kRows, because unknown ones are dropped silently.
constexpr const char* kRoles[kRoleCount][kRoleListSize] = {
    // 0 BD
    {
        "va_kick", "an_kick", "fm_kick", "dx_kick", "hy_kick", "mo_drum", "pm_conga" },
    // 1 SD
    {
        "va_snare", "an_snare", "fm_snare", "dx_snare", "co_snare", "pm_rim", "ec_room" },
    // 2 HT
    {
        "an_tom", "fm_tom", "dx_tom", "pm_tom", "wg_tube", "fr_cuica" },
    // 3 MT
    {
        "an_tom", "pm_tom", "mo_drum", "dx_tom", "ec_room", "fr_cuica" },
    // 4 LT
    {
        "an_tom", "fm_tom", "mo_drum", "pm_conga", "wg_tube", "dx_tom" },
    // 5 CP
    {
        "va_clap", "an_clap", "gr_tamb", "co_buzz", "ut_noise", "pm_shaker", "ec_rattle" },
    // 6 RS
    {
        "pm_clave", "pm_rim", "wg_stick", "hy_wood", "ut_imp" },
    // 7 CB
    {
        "va_bell", "pm_bell", "an_metal", "mt_cym", "fr_bowl", "mo_plate" },
    // 8 CH
    {
        "va_hat", "an_hat", "fm_hat", "mt_hat", "gr_shake", "pm_shaker", "ec_rattle" },
    // 9 OH
    {
        "va_hat", "mt_open", "fm_hat", "an_hat", "gr_tamb", "gr_shake" },
    // 10 RD
    {
        "fm_cym", "mt_cym", "mo_plate", "fr_bowl", "an_metal" },
    // 11 CR
    {
        "mt_cym", "fm_cym", "an_metal", "fr_bowl", "mt_open" },
    // 12 P1
    {
        "ut_sine", "ut_imp", "pm_bell", "wg_stick", "gr_shake", "co_buzz", "rm_play", "nb_comb", "nb_ring",
        "nb_comp", "sy_chord", "sy_chip", "sy_mono", "sy_duo", "nb_ladder", "nb_svf", "nb_dist", "nb_chorus",
        "in_tine", "in_pan", "in_cord", "va_kick", "va_snare", "va_hat", "va_clap", "va_bell", "sy_fm" },
    // 13 P2
    {
        "fm_perc", "pm_clave", "hy_wood", "ec_rattle", "fr_cuica", "ut_noise", "rm_play", "nb_comb", "nb_ring",
        "nb_comp", "sy_chord", "sy_chip", "sy_mono", "sy_duo", "nb_ladder", "nb_svf", "nb_dist", "nb_chorus",
        "in_tine", "in_pan", "in_cord", "va_kick", "va_snare", "va_hat", "va_clap", "va_bell", "sy_fm" },
    // 14 P3
    {
        "mo_plate", "mt_hat", "co_snare", "wg_tube", "ec_room", "pm_shaker", "rm_loop", "nb_comb", "nb_ring",
        "nb_comp", "sy_chord", "sy_chip", "sy_mono", "sy_duo", "nb_ladder", "nb_svf", "nb_dist", "nb_chorus",
        "in_tine", "in_pan", "in_cord", "va_kick", "va_snare", "va_hat", "va_clap", "va_bell", "sy_fm" },
    // 15 P4
    {
        "fr_bowl", "ut_sine", "fm_perc", "hy_kick", "gr_tamb", "pm_tom", "rm_play", "rm_loop", "rm_bank",
        "rm_wave", "nb_comb", "nb_ring", "nb_comp", "sy_chord", "sy_chip", "sy_mono", "sy_duo", "nb_ladder",
        "nb_svf", "nb_dist", "nb_chorus", "in_tine", "in_pan", "in_cord", "va_kick", "va_snare", "va_hat",
        "va_clap", "va_bell", "sy_fm" },
};

struct SoundType
{
    const char* name;
    std::vector<int> roles;
};

// Groups the 16 roles into the 11 types of the menu. Each role 0..15 belongs to exactly one type,
// so typeOfTrack has a single answer for it. PERC must stay last, as typeOfTrack falls back to the
// last entry. The static local is built on the first call, so the list is ready even during static
// initialisation.
const std::vector<SoundType>& soundTypes()
{
    static const std::vector<SoundType> t {
        { "KICK (BD)", { 0 } },
        { "SNARE (SD)", { 1 } },
        { "TOM (HT MT LT)", { 2, 3, 4 } },
        { "CLAP (CP)", { 5 } },
        { "RIM (RS)", { 6 } },
        { "BELL (CB)", { 7 } },
        { "HAT (CH)", { 8 } },
        { "OPEN HAT (OH)", { 9 } },
        { "RIDE (RD)", { 10 } },
        { "CRASH (CR)", { 11 } },
        { "PERC (P1-P4)", { 12, 13, 14, 15 } },
    };
    return t;
}

// Wraps the array so that buildCatalogue can return it by value, which a bare array does not
// allow.
struct Catalogue
{
    MachineDescriptor rows[kCatalogueSize];
};

Catalogue buildCatalogue()
{
    Catalogue c {};
    for (int i = 0; i < kCatalogueSize; ++i)
    {
        const auto& r = kRows[i];
        // The values follow the field order of MachineDescriptor; the 0 is hidden, so no row is
        // hidden at present. The layout is fetched by slot number but the factory by id, so moving
        // a row changes its layout and not its factory. The factory may be null.
        c.rows[i] = { r.id, r.code, r.family, 0, catalogueLayout (i), machineFactoryFor (r.id), r.service };
    }
    return c;
}

const Catalogue& catalogue()
{
    // The language runs this initialisation exactly once, even when several threads make the first
    // call together.
    static const Catalogue c = buildCatalogue();
    return c;
}

// Built while this unit loads; a caller from another unit's static initialisation builds it first.
[[maybe_unused]] const Catalogue& kMachines = catalogue();

bool inCatalogue (int i) { return i >= 0 && i < kCatalogueSize; }
// The row is not range-checked, so callers must pass 0..kCatalogueSize - 1. The family is compared
// as a plain int, so a number outside the enum matches no row and gives a count of 0 or an index
// of -1.
bool inFamily (int row, int f)
{
    const auto& d = catalogue().rows[row];
    return static_cast<int> (d.family) == f && d.hidden == 0;
}
} // namespace

int MachineRegistry::count() { return kCatalogueSize; }

const MachineDescriptor& MachineRegistry::get (int i)
{
    // Clamping means get (-1) is slot 0 and get (500) is slot 65. A caller that must tell a real
    // slot from a bad one has to test the index first, as isService and slotId do.
    return catalogue().rows[std::clamp (i, 0, kCatalogueSize - 1)];
}

const char* MachineRegistry::word (int i)
{
    // The index goes through get, so word (500) answers for slot 65 with "fm synth" rather than
    // with an empty string.
    const char* id = get (i).id;
    for (const auto& m : kMachineWords)
        if (std::strcmp (m.id, id) == 0)
            return m.word;
    return "";
}

bool MachineRegistry::isReserved (int i) { return i >= kCatalogueSize && i < kSlotCount; }

juce::String MachineRegistry::slotId (int i)
{
    if (inCatalogue (i))
        return get (i).id;
    // The number here is 0-based, so slot 66 gives "rsv_66", while slotLabel shows the same slot
    // as 67. An index outside 0..127 gives an empty string.
    return isReserved (i) ? "rsv_" + juce::String (i) : juce::String();
}

juce::String MachineRegistry::slotLabel (int i)
{
    if (inCatalogue (i))
        return get (i).code;
    return isReserved (i) ? "(libre " + juce::String (i + 1) + ")" : juce::String();
}

int MachineRegistry::indexOfId (const juce::String& id)
{
    if (id.isEmpty())
        return -1;
    // Searches kRows rather than the built catalogue, so a lookup by id needs no layouts or
    // factories. The comparison is case-sensitive, and ids of reserved slots such as "rsv_66" are
    // not found.
    for (int i = 0; i < kCatalogueSize; ++i)
        if (id == kRows[i].id)
            return i;
    return -1;
}

// The range test has to come first: get clamps, so without it a reserved or negative index would
// report the flag of slot 65 or slot 0.
bool MachineRegistry::isService (int i) { return inCatalogue (i) && get (i).service; }

bool MachineRegistry::playsSample (int i)
{
    // True for slots 41, 42, 44 and 45; rm_rec in slot 43 shares the family but is a service row.
    return inCatalogue (i) && get (i).family == Family::SP && ! get (i).service;
}

juce::StringArray MachineRegistry::legacyNames()
{
    juce::StringArray names;
    for (int i = 0; i < kLegacyCount; ++i)
        names.add (get (i).code);
    return names;
}

juce::StringArray MachineRegistry::machineNames()
{
    juce::StringArray names;
    for (int i = 0; i < kCatalogueSize; ++i)
        names.add (get (i).code);
    return names;
}

juce::StringArray MachineRegistry::extNames()
{
    // "(auto)" takes entry 0, so slot i is found at entry i + 1 and the list has 129 entries.
    // Reserved slots keep a placeholder, so filling one later does not shift the entries after it.
    juce::StringArray names ("(auto)");
    for (int i = 0; i < kSlotCount; ++i)
        names.add (slotLabel (i));
    return names;
}

std::vector<int> MachineRegistry::machinesForRole (int r)
{
    std::vector<int> result;
    if (r < 0 || r >= kRoleCount)
        return result;
    // Keeps the menu order, not the slot order: role 0 gives 60, 0, 6, 21, 29, 24, 17. Hidden
    // machines are not filtered out here, only in machinesForType.
    for (const char* const* id = kRoles[r]; *id != nullptr; ++id)
    {
        const int i = indexOfId (*id);
        if (i >= 0)
            result.push_back (i);
    }
    return result;
}

int MachineRegistry::typeCount() { return static_cast<int> (soundTypes().size()); }

const char* MachineRegistry::typeName (int k)
{
    return k >= 0 && k < typeCount() ? soundTypes()[static_cast<size_t> (k)].name : "";
}

int MachineRegistry::typeOfTrack (int t)
{
    const auto& types = soundTypes();
    for (size_t k = 0; k < types.size(); ++k)
        for (int role : types[k].roles)
            if (role == t)
                return static_cast<int> (k);
    // Any track outside 0..15 falls through to the last type, PERC, so the result is a valid type
    // index in every case.
    return typeCount() - 1;
}

std::vector<int> MachineRegistry::machinesForType (int k)
{
    std::vector<int> result;
    if (k < 0 || k >= typeCount())
        return result;
    // Joins the lists of the type's roles and keeps the first occurrence of each machine. For TOM
    // the three roles name 18 ids but yield 9 machines: six from HT, then mo_drum and ec_room from
    // MT, then pm_conga from LT.
    for (int role : soundTypes()[static_cast<size_t> (k)].roles)
        for (int i : machinesForRole (role))
            if (get (i).hidden == 0 && std::find (result.begin(), result.end(), i) == result.end())
                result.push_back (i);
    return result;
}

int MachineRegistry::familyCount() { return kFamilyCount; }

const char* MachineRegistry::familyName (Family f)
{
    // The unsigned cast turns a negative value into a very large one, so a single comparison
    // rejects both ends. Unlike the int overload, a bad family is shown as "?" and not clamped.
    const auto index = static_cast<unsigned> (f);
    return index < static_cast<unsigned> (kFamilyCount) ? kFamilyNames[index] : "?";
}

const char* MachineRegistry::familyName (int f)
{
    return kFamilyNames[std::clamp (f, 0, kFamilyCount - 1)];
}

int MachineRegistry::countInFamily (int f)
{
    int n = 0;
    for (int i = 0; i < kCatalogueSize; ++i)
        n += inFamily (i, f) ? 1 : 0;
    return n;
}

// Finds the n-th visible machine of a family, counting from 0 in slot order, or -1 when the family
// has too few.
int MachineRegistry::machineInFamily (int f, int n)
{
    if (n < 0)
        return -1;
    for (int i = 0; i < kCatalogueSize; ++i)
        if (inFamily (i, f) && n-- == 0)
            return i;
    return -1;
}

// The inverse of machineInFamily: it counts the visible rows of the same family before slot i, so
// slot 53 has rank 3 and machineInFamily (14, 3) leads back to 53. Both must apply the same
// inFamily test to stay in step.
int MachineRegistry::rankInFamily (int i)
{
    if (! inCatalogue (i) || get (i).hidden != 0)
        return -1;
    const int f = static_cast<int> (get (i).family);
    int rank = 0;
    for (int j = 0; j < i; ++j)
        rank += inFamily (j, f) ? 1 : 0;
    return rank;
}

int MachineRegistry::firstInFamily (int f) { return machineInFamily (f, 0); }
} // namespace tarvo
