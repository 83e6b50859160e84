// The machine catalogue: rows, slots, names, roles, sound types and families.
#include "machines/MachineRegistry.h"

#include <gtest/gtest.h>

using tarvo::Family;
using tarvo::MachineRegistry;

namespace
{
// The position in this array is the role number passed to MachineRegistry::machinesForRole, from 0
// for BD to 15 for P4. Reordering the names would change the strings rolesOffering builds and
// break the comparison with the catalogue rows.
const char* const kTrackNames[16] = { "BD", "SD", "HT", "MT", "LT", "CP", "RS", "CB",
                                      "CH", "OH", "RD", "CR", "P1", "P2", "P3", "P4" };

// One expected row of the registry, written out by hand so that EveryCatalogueRow compares the
// registry with literals and not with values read back from it.
struct CatalogueCase
{
    // The slot is stated in each row and is what the test looks up; the row's position in the
    // table is not used.
    int slot;
    const char* id;
    const char* code;
    const char* family;
    // Expected layout.count, the number of parameters in the machine's layout.
    int parameters;
    // Checked twice, against the descriptor's own flag and against MachineRegistry::isService, so
    // the two cannot drift apart.
    bool service;
    const char* word;
    // Names are separated by single spaces and must stand in kTrackNames order, because the string
    // is compared whole: "HT MT LT" matches, "LT MT HT" would not. Empty means no role lists the
    // machine, as for slot 43.
    const char* roles; // the tracks whose menus offer the machine
};

// Adding a machine takes more than a row here: the count of 66, the last row reached by clamping
// (65, "sy_fm"), the first reserved slot and the list sizes in the tests below are all literals
// that move with it.
const CatalogueCase kCatalogue[] = {
    { 0, "an_kick", "AN-BD", "AN", 7, false, "analog", "BD" },
    { 1, "an_snare", "AN-SD", "AN", 7, false, "analog", "SD" },
    { 2, "an_tom", "AN-XT", "AN", 5, false, "analog", "HT MT LT" },
    { 3, "an_hat", "AN-CH", "AN", 7, false, "analog", "CH OH" },
    { 4, "an_clap", "AN-CP", "AN", 5, false, "analog", "CP" },
    { 5, "an_metal", "AN-CY", "AN", 4, false, "2 squares", "CB RD CR" },
    { 6, "fm_kick", "FM-BD", "FM", 8, false, "fm", "BD" },
    { 7, "fm_snare", "FM-SD", "FM", 8, false, "fm", "SD" },
    { 8, "fm_hat", "FM-HH", "FM", 8, false, "fm", "CH OH" },
    { 9, "fm_tom", "FM-XT", "FM", 8, false, "fm", "HT LT" },
    { 10, "fm_cym", "FM-CY", "FM", 8, false, "fm", "RD CR" },
    { 11, "fm_perc", "FM-PC", "FM", 8, false, "fm", "P2 P4" },
    { 12, "ut_sine", "UT-SN", "UT", 5, false, "sine", "P1 P4" },
    { 13, "ut_noise", "UT-NS", "UT", 3, false, "noise", "CP P2" },
    { 14, "ut_imp", "UT-IM", "UT", 4, false, "impulse", "RS P1" },
    { 15, "pm_bell", "PM-BL", "PM", 6, false, "bell", "CB P1" },
    { 16, "pm_clave", "PM-CL", "PM", 4, false, "clave", "RS P2" },
    { 17, "pm_conga", "PM-CO", "PM", 6, false, "conga", "BD LT" },
    { 18, "pm_shaker", "PM-MA", "PM", 5, false, "shaker", "CP CH P3" },
    { 19, "pm_rim", "PM-RS", "PM", 5, false, "rimshot", "SD RS" },
    { 20, "pm_tom", "PM-XT", "PM", 7, false, "modal tom", "HT MT P4" },
    { 21, "dx_kick", "DX-BD", "DX", 7, false, "overdrive", "BD" },
    { 22, "dx_snare", "DX-SD", "DX", 8, false, "overdrive", "SD" },
    { 23, "dx_tom", "DX-XT", "DX", 6, false, "overdrive", "HT MT LT" },
    { 24, "mo_drum", "MO-DR", "MO", 7, false, "modal skin", "BD MT LT" },
    { 25, "mo_plate", "MO-PL", "MO", 6, false, "modal plate", "CB RD P3" },
    { 26, "mt_hat", "MT-CH", "MT", 6, false, "metal", "CH P3" },
    { 27, "mt_open", "MT-OH", "MT", 6, false, "metal open", "OH CR" },
    { 28, "mt_cym", "MT-CY", "MT", 7, false, "metal cym", "CB RD CR" },
    { 29, "hy_kick", "HY-BD", "HY", 7, false, "hybrid", "BD P4" },
    { 30, "hy_wood", "HY-WD", "HY", 6, false, "hybrid wood", "RS P2" },
    { 31, "wg_stick", "WG-ST", "WG", 7, false, "waveguide", "RS P1" },
    { 32, "wg_tube", "WG-TU", "WG", 7, false, "waveguide", "HT LT P3" },
    { 33, "gr_shake", "GR-SH", "GR", 7, false, "grains", "CH OH P1" },
    { 34, "gr_tamb", "GR-TA", "GR", 8, false, "grains", "CP OH P4" },
    { 35, "co_snare", "CO-SD", "CO", 8, false, "rattle", "SD P3" },
    { 36, "co_buzz", "CO-BZ", "CO", 8, false, "rattle", "CP P1" },
    { 37, "fr_cuica", "FR-CU", "FR", 8, false, "bowed", "HT MT P2" },
    { 38, "fr_bowl", "FR-BW", "FR", 8, false, "bowed", "CB RD CR P4" },
    { 39, "ec_room", "EC-RM", "EC", 7, false, "room", "SD MT P3" },
    { 40, "ec_rattle", "EC-RT", "EC", 7, false, "room rattle", "CP CH P2" },
    { 41, "rm_play", "SP-PLAY", "SP", 8, false, "sample", "P1 P2 P4" },
    { 42, "rm_loop", "SP-LOOP", "SP", 8, false, "sample loop", "P3 P4" },
    { 43, "rm_rec", "SP-REC", "SP", 8, true, "recorder", "" },
    { 44, "rm_bank", "SP-BANK", "SP", 8, false, "sample bank", "P4" },
    { 45, "rm_wave", "SP-WAVE", "SP", 7, false, "wavetable", "P4" },
    { 46, "nb_comb", "NB-CB", "NB", 7, true, "comb filter", "P1 P2 P3 P4" },
    { 47, "nb_ring", "NB-RM", "NB", 8, true, "env + ring", "P1 P2 P3 P4" },
    { 48, "nb_comp", "NB-CP", "NB", 7, true, "compressor", "P1 P2 P3 P4" },
    { 49, "sy_chord", "SY-CD", "SY", 8, false, "chord", "P1 P2 P3 P4" },
    { 50, "sy_chip", "SY-8B", "SY", 7, false, "chiptune", "P1 P2 P3 P4" },
    { 51, "sy_mono", "SY-MO", "SY", 8, false, "mono synth", "P1 P2 P3 P4" },
    { 52, "sy_duo", "SY-DU", "SY", 8, false, "duo synth", "P1 P2 P3 P4" },
    { 53, "nb_ladder", "NB-LD", "NB", 8, true, "ladder lp", "P1 P2 P3 P4" },
    { 54, "nb_svf", "NB-SV", "NB", 8, true, "svf lp+hp", "P1 P2 P3 P4" },
    { 55, "nb_dist", "NB-DS", "NB", 6, true, "distortion", "P1 P2 P3 P4" },
    { 56, "nb_chorus", "NB-CH", "NB", 6, true, "chorus", "P1 P2 P3 P4" },
    { 57, "in_tine", "IN-TINE", "IN", 7, false, "e-piano", "P1 P2 P3 P4" },
    { 58, "in_pan", "IN-PAN", "IN", 6, false, "handpan", "P1 P2 P3 P4" },
    { 59, "in_cord", "IN-CORD", "IN", 6, false, "pluck string", "P1 P2 P3 P4" },
    { 60, "va_kick", "VA-BD", "VA", 7, false, "analog kick", "BD P1 P2 P3 P4" },
    { 61, "va_snare", "VA-SD", "VA", 7, false, "analog snare", "SD P1 P2 P3 P4" },
    { 62, "va_hat", "VA-HH", "VA", 4, false, "analog hat", "CH OH P1 P2 P3 P4" },
    { 63, "va_clap", "VA-CP", "VA", 5, false, "analog clap", "CP P1 P2 P3 P4" },
    { 64, "va_bell", "VA-CB", "VA", 4, false, "cowbell", "CB P1 P2 P3 P4" },
    { 65, "sy_fm", "SY-FM", "SY", 8, false, "fm synth", "P1 P2 P3 P4" },
};

// Expected name and members of one sound type, where the type's number is the position in kTypes.
struct TypeCase
{
    const char* name;
    // The order counts as well as the content, since the vectors are compared element by element.
    std::vector<int> machines;
};

// A machine may belong to several types: 39 stands under SNARE, TOM and PERC, and 18 under CLAP,
// HAT and PERC. The recorder, slot 43, is in none.
const TypeCase kTypes[] = {
    { "KICK (BD)", { 60, 0, 6, 21, 29, 24, 17 } },
    { "SNARE (SD)", { 61, 1, 7, 22, 35, 19, 39 } },
    { "TOM (HT MT LT)", { 2, 9, 23, 20, 32, 37, 24, 39, 17 } },
    { "CLAP (CP)", { 63, 4, 34, 36, 13, 18, 40 } },
    { "RIM (RS)", { 16, 19, 31, 30, 14 } },
    { "BELL (CB)", { 64, 15, 5, 28, 38, 25 } },
    { "HAT (CH)", { 62, 3, 8, 26, 33, 18, 40 } },
    { "OPEN HAT (OH)", { 62, 27, 8, 3, 34, 33 } },
    { "RIDE (RD)", { 10, 28, 25, 38, 5 } },
    { "CRASH (CR)", { 28, 10, 5, 38, 27 } },
    { "PERC (P1-P4)", { 12, 14, 15, 31, 33, 36, 41, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 11, 16, 30, 40, 37, 13, 25, 26, 35, 32, 39, 18, 42, 38, 29, 34, 20, 44, 45 } },
};

// Inverts machinesForRole: it walks the 16 roles and collects the name of each one whose list
// holds the machine, so machine 2 gives "HT MT LT". A role listing the machine twice would add its
// name twice, which makes the comparison with the catalogue row fail as well. A machine found in
// no list gives an empty string.
juce::String rolesOffering (int machine)
{
    juce::StringArray names;
    for (int r = 0; r < 16; ++r)
        for (int i : MachineRegistry::machinesForRole (r))
            if (i == machine)
                names.add (kTrackNames[r]);
    return names.joinIntoString (" ");
}
} // namespace

TEST (MachineRegistry, EveryCatalogueRow)
{
    // This assertion and the next stop the test early when the sizes disagree. Without them a
    // registry row with no expected row would pass unnoticed, and because get clamps its index, an
    // expected row beyond the end would be compared with the wrong machine.
    ASSERT_EQ (MachineRegistry::count(), 66);
    ASSERT_EQ (std::size (kCatalogue), 66u);
    for (const auto& c : kCatalogue)
    {
        // Adds the machine's id to any failure reported inside the loop, which would otherwise not
        // tell which row was being checked.
        SCOPED_TRACE (c.id);
        const auto& d = MachineRegistry::get (c.slot);
        EXPECT_STREQ (d.id, c.id);
        EXPECT_STREQ (d.code, c.code);
        EXPECT_STREQ (MachineRegistry::familyName (d.family), c.family);
        EXPECT_EQ (d.hidden, 0);
        EXPECT_EQ (d.layout.count, c.parameters);
        EXPECT_EQ (d.service, c.service);
        EXPECT_EQ (MachineRegistry::isService (c.slot), c.service);
        EXPECT_STREQ (MachineRegistry::word (c.slot), c.word);
        EXPECT_EQ (rolesOffering (c.slot), juce::String (c.roles) == "none" ? juce::String() : juce::String (c.roles));
        // Together with the next check this proves the round trip: the id leads to the slot and
        // the slot back to the same id.
        EXPECT_EQ (MachineRegistry::indexOfId (c.id), c.slot);
        EXPECT_EQ (MachineRegistry::slotId (c.slot), c.id);
        EXPECT_EQ (MachineRegistry::slotLabel (c.slot), c.code);
        // The layout held in the descriptor must equal the one catalogueLayout gives for the slot,
        // so the whole layout is compared here and not just its count.
        EXPECT_EQ (d.layout, tarvo::catalogueLayout (c.slot));

        // Codes start with the family name and "-"; ids with it in lower case, "rm_" for SP.
        const juce::String family (c.family);
        EXPECT_TRUE (juce::String (c.code).startsWith (family + "-"));
        // For family "AN" the expected prefix is "an_"; "SP" is the one family whose ids do not
        // follow its name.
        EXPECT_TRUE (juce::String (c.id).startsWith (family == "SP" ? juce::String ("rm_") : family.toLowerCase() + "_"));
    }
}

// Indices below 0 fall back to row 0 and those past the end to row 65, so get and word give a
// usable row for any index tried here.
TEST (MachineRegistry, GetAndWordClampTheIndex)
{
    EXPECT_STREQ (MachineRegistry::get (-5).id, "an_kick");
    EXPECT_STREQ (MachineRegistry::get (66).id, "sy_fm");
    EXPECT_STREQ (MachineRegistry::get (1000).id, "sy_fm");
    // Comparing addresses shows that a clamped index yields the very same descriptor object, not
    // an equal copy.
    EXPECT_EQ (&MachineRegistry::get (66), &MachineRegistry::get (65));
    EXPECT_STREQ (MachineRegistry::word (-1), "analog");
    EXPECT_STREQ (MachineRegistry::word (500), "fm synth");
}

// Slots fall into three ranges: 0 to 65 hold machines, 66 to 127 are reserved with generated ids
// and labels, and anything outside 0 to 127 has an empty id and label. Unlike get, these calls do
// not clamp.
TEST (MachineRegistry, SlotsAndReservedSlots)
{
    // The cases sit on both sides of each range boundary. The reserved id carries the slot number
    // counted from 0 and the label counts from 1, so slot 66 is "rsv_66" but "(libre 67)".
    struct Case { int slot; bool reserved; const char* id; const char* label; };
    const Case kCases[] = {
        { -1, false, "", "" },
        { 0, false, "an_kick", "AN-BD" },
        { 65, false, "sy_fm", "SY-FM" },
        { 66, true, "rsv_66", "(libre 67)" },
        { 100, true, "rsv_100", "(libre 101)" },
        { 127, true, "rsv_127", "(libre 128)" },
        { 128, false, "", "" },
        { -1000, false, "", "" },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.slot);
        EXPECT_EQ (MachineRegistry::isReserved (c.slot), c.reserved);
        EXPECT_EQ (MachineRegistry::slotId (c.slot), c.id);
        EXPECT_EQ (MachineRegistry::slotLabel (c.slot), c.label);
    }
    for (int i = 66; i < 128; ++i)
    {
        EXPECT_TRUE (MachineRegistry::isReserved (i));
        EXPECT_EQ (MachineRegistry::slotId (i), "rsv_" + juce::String (i));
        // A reserved id does not resolve back to its slot, so the round trip that holds for
        // catalogue rows stops at slot 65.
        EXPECT_EQ (MachineRegistry::indexOfId (MachineRegistry::slotId (i)), -1);
        EXPECT_FALSE (MachineRegistry::isService (i));
        EXPECT_FALSE (MachineRegistry::playsSample (i));
    }
}

// The lookup has to match the whole id: a change of case, a trailing space, a missing last letter
// or an empty string each give -1.
TEST (MachineRegistry, IndexOfIdIsExact)
{
    EXPECT_EQ (MachineRegistry::indexOfId ("rm_rec"), 43);
    EXPECT_EQ (MachineRegistry::indexOfId ("AN_KICK"), -1);
    EXPECT_EQ (MachineRegistry::indexOfId (""), -1);
    EXPECT_EQ (MachineRegistry::indexOfId ("an_kick "), -1);
    EXPECT_EQ (MachineRegistry::indexOfId ("an_kic"), -1);
    EXPECT_EQ (MachineRegistry::indexOfId ("nonesuch"), -1);
}

TEST (MachineRegistry, ServiceAndSampleFlags)
{
    std::vector<int> service, samples;
    // The range runs past both ends of the 128 slots, so negative, reserved and too large indices
    // are covered too. Collecting the hits in ascending order lets one vector comparison catch
    // missing and extra machines alike.
    for (int i = -2; i < 130; ++i)
    {
        if (MachineRegistry::isService (i))
            service.push_back (i);
        if (MachineRegistry::playsSample (i))
            samples.push_back (i);
    }
    // These are the recorder, 43, and the seven machines of family NB.
    EXPECT_EQ (service, (std::vector<int> { 43, 46, 47, 48, 53, 54, 55, 56 }));
    // The SP family without its recorder: 43 belongs to the family but does not count as playing a
    // sample.
    EXPECT_EQ (samples, (std::vector<int> { 41, 42, 44, 45 }));
}

TEST (MachineRegistry, NameLists)
{
    // The legacy list ends at slot 11, so its twelve names are the codes of the first twelve rows.
    const auto legacy = MachineRegistry::legacyNames();
    ASSERT_EQ (legacy.size(), 12);
    EXPECT_EQ (legacy[0], "AN-BD");
    EXPECT_EQ (legacy[11], "FM-PC");

    const auto names = MachineRegistry::machineNames();
    ASSERT_EQ (names.size(), 66);
    for (int i = 0; i < 66; ++i)
        EXPECT_EQ (names[i], MachineRegistry::get (i).code);

    // Entry 0 is "(auto)" and slot s sits at s + 1, which gives 1 + 128 = 129 entries. The last
    // machine, slot 65, is therefore at 66, and the first reserved slot, 66, at 67.
    const auto ext = MachineRegistry::extNames();
    ASSERT_EQ (ext.size(), 129);
    EXPECT_EQ (ext[0], "(auto)");
    EXPECT_EQ (ext[1], "AN-BD");
    EXPECT_EQ (ext[66], "SY-FM");
    EXPECT_EQ (ext[67], "(libre 67)");
    EXPECT_EQ (ext[128], "(libre 128)");
}

TEST (MachineRegistry, RoleLists)
{
    EXPECT_EQ (MachineRegistry::machinesForRole (0), (std::vector<int> { 60, 0, 6, 21, 29, 24, 17 }));
    EXPECT_EQ (MachineRegistry::machinesForRole (6), (std::vector<int> { 16, 19, 31, 30, 14 }));
    EXPECT_EQ (MachineRegistry::machinesForRole (15).size(), 30u);
    // A role outside 0 to 15 gives an empty list; it is not clamped to a neighbouring role.
    EXPECT_TRUE (MachineRegistry::machinesForRole (16).empty());
    EXPECT_TRUE (MachineRegistry::machinesForRole (-1).empty());
    for (int r = 0; r < 16; ++r)
        for (int i : MachineRegistry::machinesForRole (r))
            EXPECT_NE (i, 43) << "the recorder is offered to no role";
}

TEST (MachineRegistry, SoundTypes)
{
    ASSERT_EQ (MachineRegistry::typeCount(), 11);
    for (int k = 0; k < 11; ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_STREQ (MachineRegistry::typeName (k), kTypes[k].name);
        EXPECT_EQ (MachineRegistry::machinesForType (k), kTypes[k].machines);
    }
    // Type numbers just past either end give an empty name and an empty list.
    EXPECT_STREQ (MachineRegistry::typeName (11), "");
    EXPECT_STREQ (MachineRegistry::typeName (-1), "");
    EXPECT_TRUE (MachineRegistry::machinesForType (11).empty());
    EXPECT_TRUE (MachineRegistry::machinesForType (-1).empty());

    // Indexed by track in kTrackNames order: the three toms share type 2 and the four P tracks
    // share type 10.
    const int kTrackType[16] = { 0, 1, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10 };
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ (MachineRegistry::typeOfTrack (t), kTrackType[t]) << t;
    // A track number out of range falls back to type 10, the PERC type, and not to an invalid type
    // number.
    EXPECT_EQ (MachineRegistry::typeOfTrack (16), 10);
    EXPECT_EQ (MachineRegistry::typeOfTrack (-1), 10);
}

TEST (MachineRegistry, Families)
{
    EXPECT_EQ (MachineRegistry::familyCount(), 18);
    // familyName behaves differently by argument type: a Family value out of range gives "?",
    // while an int is clamped to 0 to 17, so 18 reads "VA" and -1 reads "AN".
    EXPECT_STREQ (MachineRegistry::familyName (Family (18)), "?");
    EXPECT_STREQ (MachineRegistry::familyName (Family (-1)), "?");
    EXPECT_STREQ (MachineRegistry::familyName (Family::SP), "SP");
    EXPECT_STREQ (MachineRegistry::familyName (18), "VA");
    EXPECT_STREQ (MachineRegistry::familyName (-1), "AN");
    EXPECT_STREQ (MachineRegistry::familyName (14), "NB");

    // Family 15 is SY, whose rows are 49 to 52 and then 65. The gap shows that rank counts members
    // of the family and is not an offset from its first row.
    EXPECT_EQ (MachineRegistry::countInFamily (15), 5);
    EXPECT_EQ (MachineRegistry::machineInFamily (15, 4), 65);
    EXPECT_EQ (MachineRegistry::rankInFamily (65), 4);
    EXPECT_EQ (MachineRegistry::firstInFamily (14), 46);
    // NB has seven machines, ranks 0 to 6, so rank 7 is the first one past the end.
    EXPECT_EQ (MachineRegistry::machineInFamily (14, 7), -1);
    EXPECT_EQ (MachineRegistry::machineInFamily (14, 6), 56);
    EXPECT_EQ (MachineRegistry::machineInFamily (14, -1), -1);
    EXPECT_EQ (MachineRegistry::countInFamily (18), 0);
    EXPECT_EQ (MachineRegistry::countInFamily (-1), 0);
    EXPECT_EQ (MachineRegistry::firstInFamily (18), -1);
    EXPECT_EQ (MachineRegistry::rankInFamily (66), -1);
    EXPECT_EQ (MachineRegistry::rankInFamily (-1), -1);

    // Walking every family visits every row once, in row order within the family.
    int total = 0;
    for (int f = 0; f < 18; ++f)
    {
        const int n = MachineRegistry::countInFamily (f);
        total += n;
        for (int k = 0; k < n; ++k)
        {
            const int i = MachineRegistry::machineInFamily (f, k);
            // This check and the next tie each row to a single pair of family and rank, so no row
            // can be met twice during the walk. With that, the total of 66 at the end also proves
            // that none is left out.
            EXPECT_EQ (static_cast<int> (MachineRegistry::get (i).family), f);
            EXPECT_EQ (MachineRegistry::rankInFamily (i), k);
        }
        // The rank equal to the family's count must already give -1, checked here for every
        // family.
        EXPECT_EQ (MachineRegistry::machineInFamily (f, n), -1);
    }
    EXPECT_EQ (total, 66);
}
