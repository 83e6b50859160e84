// Values typed into a host's parameter field: every shown text reads back as itself,
// the forms people type give the value they name, and text naming no value changes nothing.
#include "ParamTreeHost.h"
#include "ShownTextRoundTrip.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamLaw.h"
#include <gtest/gtest.h>

namespace ids = tarvo::ParamIds;

namespace
{
int machineNamed (const char* id)
{
    return tarvo::MachineRegistry::indexOfId (id);
}

// The text a parameter shows after the host set it to what `typed` reads as.
juce::String afterTyping (juce::RangedAudioParameter& p, const juce::String& typed)
{
    return p.getText (p.getValueForText (typed), 64);
}

std::vector<juce::AudioProcessorParameter*> machineParams (ParamTreeHost& host, int track)
{
    std::vector<juce::AudioProcessorParameter*> list;
    for (int k = 0; k < ids::kMachineParams; ++k)
        list.push_back (&host.param (ids::machineParam (track, k)));
    return list;
}
} // namespace

class TypedValues : public ::testing::Test
{
protected:
    ParamTreeHost host;
};

TEST_F (TypedValues, EveryShownTextReadsBackAsItself)
{
    const auto failed = shown::failures (host.getParameters());
    EXPECT_TRUE (failed.empty()) << shown::describe (failed);
}

TEST_F (TypedValues, MachineParametersReadTheTextsOfEveryRequestedMachine)
{
    for (int m = 0; m < tarvo::MachineRegistry::count(); ++m)
    {
        const int track = m % ids::kTracks;
        host.requested[(size_t) track] = m;
        const auto failed = shown::failures (machineParams (host, track));
        EXPECT_TRUE (failed.empty()) << tarvo::MachineRegistry::get (m).id << ": " << shown::describe (failed);
    }
}

TEST_F (TypedValues, TypedFormsGiveTheValueTheyName)
{
    const struct { const char* id; const char* machine; const char* typed; const char* shows; } kCases[] = {
        // The forms the fault showed: each read back as itself.
        { "s1_p1", "an_kick", "28.0 Hz", "28.0 Hz" },
        { "s1_pan", nullptr, "100 L", "100 L" },
        { "s1_enva", nullptr, "2.00 s", "2.00 s" },
        { "s1_rtim", nullptr, "2/3", "2/3" },
        { "mfx_eq_pq", nullptr, "Q 1.63", "Q 1.63" },
        { "mfx_cmp_rel", nullptr, "1.00 s", "1.00 s" },
        // A number with or without its unit, s or ms, Hz or kHz, any case and blanks.
        { "s1_p1", "an_kick", "55.5", "55.5 Hz" },
        { "s1_p1", "an_kick", " 40 hz ", "40.0 Hz" },
        { "s1_p4", "an_kick", "1.5 s", "1.50 s" },
        { "s1_p4", "an_kick", "250ms", "250 ms" },
        { "s1_p2", "an_kick", "12 st", "12.0 st" },
        { "s1_p6", "an_kick", "40%", "40 %" },
        { "s1_cutoff", nullptr, "1.5 kHz", "1500 Hz" },
        { "s1_cutoff", nullptr, "440", "440 Hz" },
        { "s1_enva", nullptr, "2000", "2.00 s" },
        { "s1_enva", nullptr, "2 S", "2.00 s" },
        { "s1_envd", nullptr, "0.5 s", "500 ms" },
        { "mfx_rev_dec", nullptr, "1600 ms", "1.60 s" },
        { "mfx_rev_dec", nullptr, "2", "2.00 s" },
        { "mfx_cmp_rel", nullptr, "250", "250 ms" },
        { "mfx_eq_pq", nullptr, "1.63", "Q 1.63" },
        { "mfx_eq_pq", nullptr, "q2", "Q 2.00" },
        { "mfx_cmp_ratio", nullptr, "4:1", "4.0:1" },
        { "mfx_cmp_ratio", nullptr, "4", "4.0:1" },
        { "seq_bpm", nullptr, "133.5 bpm", "133.50 BPM" },
        { "s1_drive", nullptr, "+6 dB", "6.0 dB" },
        { "s1_level", nullptr, "-inf dB", "-inf dB" },
        { "s1_level", nullptr, "-INF", "-inf dB" },
        { "s1_level", nullptr, "-60.0 dB", "-60.0 dB" },
        { "s1_level", nullptr, "-12", "-12.0 dB" },
        { "s1_fltw", nullptr, "25 %", "25.0 %" },
        // Pan: L / C / R, a bare number to the right, negative to the left.
        { "s1_pan", nullptr, "C", "C" },
        { "s1_pan", nullptr, "c", "C" },
        { "s1_pan", nullptr, "25 l", "25 L" },
        { "s1_pan", nullptr, "L 25", "25 L" },
        { "s1_pan", nullptr, "R50", "50 R" },
        { "s1_pan", nullptr, "-25", "25 L" },
        { "s1_pan", nullptr, "25", "25 R" },
        { "s1_pan", nullptr, "0 L", "C" },
        // Divisions as the lists show them.
        { "s1_rtim", nullptr, "1/2", "1/2" },
        { "s1_rtim", nullptr, "off", "OFF" },
        { "s1_rtim", nullptr, "1.5", "1.5" },
        { "s1_rtim", nullptr, "0.5", "1/2" },
        { "s1_rtim", nullptr, "3/4 step", "3/4" },
        { "s1_rtrg", nullptr, "INF", "INF" },
        { "s1_rtrg", nullptr, "inf", "INF" },
        { "s1_rtrg", nullptr, "5", "5" },
        { "mfx_del_time", nullptr, "1/8", "1/8" },
        { "mfx_del_time", nullptr, "3/32", "3/32" },
        { "mfx_del_time", nullptr, "1/1", "1/1" },
        { "mfx_del_time", nullptr, "4", "1/8" },
        // Machine parameters of other units.
        { "s1_p3", "rm_play", "1/2 step", "1/2 step" },
        { "s1_p3", "rm_play", "2 steps", "2 steps" },
        { "s1_p3", "rm_play", "1/4", "1/4 step" },
        { "s1_p7", "rm_rec", "1/2 step", "1/2 step" },
        { "s1_p1", "rm_rec", "off", "OFF" },
        { "s1_p1", "rm_rec", "+3.0 dB", "+3.0 dB" },
        { "s1_p1", "rm_rec", "-24.0 dB", "OFF" }, // the bottom of the range is silence
        { "s1_p1", "rm_rec", "-23.8 dB", "-23.8 dB" },
        { "s1_p5", "rm_rec", "BD", "BD" },
        { "s1_p5", "rm_rec", "main", "MAIN" },
        { "s1_p5", "rm_rec", "12", "CR" },
        { "s1_p6", "rm_rec", "next", "NEXT" },
        { "s1_p8", "rm_rec", "1/4", "1/4" },
        { "s1_p8", "rm_rec", "full", "FULL" },
        { "s1_p8", "rm_rec", "8", "1/8" },
        { "s1_p8", "rm_play", "1/2 step", "1/2 step" },
        { "s1_p8", "rm_play", "off", "OFF" },
        { "s1_p7", "rm_play", "inf", "INF" },
        { "s1_p2", "rm_play", "inf", "INF" },
        { "s1_p2", "rm_play", "2 s", "2.00 s" },
        // Choices by their text, trimmed and ignoring case.
        { "s1_ftype", nullptr, "hp", "HP" },
        { "s1_scale", nullptr, "  harmonic MINOR ", "Harmonic minor" },
        { "s1_machine", nullptr, "fm-sd", "FM-SD" },
        { "s1_machine_ext", nullptr, "an-cp", "AN-CP" },
        { "s1_lfot", nullptr, "all", "ALL" },
        { "s1_lfot", nullptr, "12", "12" },
        { "s1_lfo2", nullptr, "tri", "TRI" },
        { "s1_out", nullptr, "out 3", "OUT 3" },
        { "s1_mute", nullptr, " ON ", "On" },
        { "s1_mute", nullptr, "true", "On" },
        { "s1_mute", nullptr, "1", "On" },
        { "mfx_del_pp", nullptr, "on", "ON" },
        { "master_lim", nullptr, "off", "Off" },
        // The text the last value before INF shows reads as that value (fuzz input AkMpMzg5Ng==);
        // beyond it a time reads as INF.
        { "s1_p2", "rm_play", "3896", "3.90 s" },
        { "s1_p2", "rm_play", "3.90 s", "3.90 s" },
        { "s1_p2", "rm_play", "3.95 s", "INF" },
        { "s1_p2", "rm_play", "INF", "INF" },
        // A number the last finite value shows, in any form, is that value; INF only nearer the top.
        { "s1_p2", "rm_play", "3.9 s", "3.90 s" },
        { "s1_p2", "rm_play", "3900 ms", "3.90 s" },
        { "s1_p2", "rm_play", "3900", "3.90 s" },
        { "s1_p2", "rm_play", "3.94 s", "3.90 s" },
        { "s1_p2", "rm_play", "4 s", "INF" },
        { "s1_p2", "rm_loop", "7.8 s", "7.77 s" },
        // A division or ratio by a number it equals, to two decimals; one naming none leaves the value.
        { "s1_rtim", nullptr, "1/16", "1/2" },
        { "s1_rtim", nullptr, "0.33", "1/3" },
        { "s1_rtim", nullptr, "0.0625 steps", "1/2" },
        { "s1_p2", "fm_kick", "1.68", "1.68" },
        { "s1_p2", "fm_kick", "1.3", "1.41" },
        // A flat names its key, a sharp too, in either case.
        { "s1_skey", nullptr, "Bb", "A#" },
        { "s1_skey", nullptr, "db", "C#" },
        { "s1_skey", nullptr, "Cb", "B" },
        { "s1_skey", nullptr, "E#", "F" },
        { "s1_skey", nullptr, " g# ", "G#" },
        { "s1_skey", nullptr, "B\xe2\x99\xad", "A#" },
        // A decimal comma reads as a point.
        { "s1_enva", nullptr, "1,5 s", "1.50 s" },
        { "s1_p1", "an_kick", "55,5 Hz", "55.5 Hz" },
        { "mfx_eq_pq", nullptr, "Q 1,63", "Q 1.63" },
        { "s1_pan", nullptr, "L 12,4", "12 L" },
        { "s1_enva", nullptr, "1,5000 s", "1.50 s" },
        // A comma before a group of three digits separates thousands.
        { "s1_cutoff", nullptr, "12,000 Hz", "12000 Hz" },
        { "s1_eqf", nullptr, "2,500 Hz", "2500 Hz" },
        { "s1_amf", nullptr, "1,500 Hz", "1500 Hz" },
        { "s1_eqf", nullptr, "1,000,000", "16000 Hz" },
        { "s1_cutoff", nullptr, "1,000.4 Hz", "1000 Hz" },
        { "s1_enva", nullptr, "1,250 ms", "1.25 s" },
    };
    for (const auto& c : kCases)
    {
        const int track = 0;
        host.requested[track] = c.machine != nullptr ? machineNamed (c.machine) : 0;
        ASSERT_GE (host.requested[track].load(), 0) << c.id << " " << c.typed;
        EXPECT_EQ (afterTyping (host.param (c.id), juce::String::fromUTF8 (c.typed)), juce::String (c.shows)) << c.id << " typed \"" << c.typed << "\"";
    }
}

TEST_F (TypedValues, TextNamingNoValueLeavesTheValueAsItIs)
{
    host.set ("s2_cutoff", 1234.0f);
    host.set ("s2_p1", 0.7f);
    host.set ("s2_ftype", 2.0f);
    host.set ("s2_mute", 1.0f);
    host.set ("mfx_del_time", 8.0f);
    for (const char* id : { "s2_cutoff", "s2_p1", "s2_ftype", "s2_mute", "mfx_del_time", "s2_pan", "s2_rtim", "mfx_eq_pq" })
    {
        auto& p = host.param (id);
        for (const char* typed : { "", "  ", "hello", "Hz", "12 parsecs", "1/0", "nan", "--", "L 5 R", "Q", "1e",
                                   // thousands that are not grouped as such: the number is unclear
                                   "1.000,5", "1,000,5", "1234,567", "0,500", "1,00,000" })
            EXPECT_EQ (p.getValueForText (typed), p.getValue()) << id << " typed \"" << typed << "\"";
    }
}

// The lists of divisions and ratios: a number that is none of their entries names no choice.
TEST_F (TypedValues, NumbersNamingNoEntryOfAListLeaveTheValue)
{
    host.requested[1] = machineNamed ("rm_play");
    host.requested[2] = machineNamed ("fm_kick");
    const struct { const char* id; float value; const char* typed; } kCases[] = {
        { "s2_rtim", 5.0f, "1/16" }, { "s2_rtim", 5.0f, "20" }, { "s2_rtim", 5.0f, "-1" },
        { "s2_p8", 0.3125f, "1/16" }, { "s2_p8", 0.3125f, "1/16 step" }, { "s2_p8", 0.3125f, "20 steps" },
        { "s3_p2", 0.5f, "1.3" }, { "s3_p2", 0.5f, "3" }, { "s3_p2", 0.5f, "0.1" },
    };
    for (const auto& c : kCases)
    {
        host.set (c.id, c.value);
        auto& p = host.param (c.id);
        EXPECT_EQ (p.getValueForText (c.typed), p.getValue()) << c.id << " typed \"" << c.typed << "\"";
    }
}

TEST_F (TypedValues, OutOfRangeNumbersGiveTheNearestEnd)
{
    EXPECT_EQ (afterTyping (host.param ("s1_cutoff"), "99999 Hz"), "20000 Hz");
    EXPECT_EQ (afterTyping (host.param ("s1_cutoff"), "-5 Hz"), "20.0 Hz");
    EXPECT_EQ (afterTyping (host.param ("s1_pan"), "300 L"), "100 L");
    EXPECT_EQ (afterTyping (host.param ("s1_p1"), "5 kHz"), "110 Hz");
    EXPECT_EQ (afterTyping (host.param ("s1_p1"), "1 Hz"), "28.0 Hz");
    EXPECT_EQ (afterTyping (host.param ("s1_rtrg"), "99"), "INF");
}

TEST_F (TypedValues, MachineParametersFollowTheMachineAfterTracksChangeMachines)
{
    // Typed on track 4 while it asks for the kick, then for the tom: each reads its own texts.
    auto& p1 = host.param ("s4_p1");
    EXPECT_EQ (afterTyping (p1, "100 Hz"), "100 Hz");
    EXPECT_NEAR (p1.getValueForText ("100 Hz"), tarvo::normalisedValue (tarvo::MachineRegistry::get (0).layout.specs[0], 100.0), 1e-5f);
    host.requested[3] = machineNamed ("an_tom");
    const auto& tom = tarvo::MachineRegistry::get (machineNamed ("an_tom")).layout.specs[0];
    EXPECT_NEAR (p1.getValueForText ("100 Hz"), tarvo::normalisedValue (tom, 100.0), 1e-5f);
    EXPECT_EQ (afterTyping (p1, "300 Hz"), "300 Hz");
    // Beyond the machine's parameter count the value reads as a plain number.
    host.requested[3] = machineNamed ("an_metal");
    const int count = tarvo::MachineRegistry::get (machineNamed ("an_metal")).layout.count;
    EXPECT_EQ (afterTyping (host.param (ids::machineParam (3, count)), "0.25"), "0.25");
}
