// The 804 host parameters: order, ids, kinds, names, ranges, defaults and value texts.
#include "ParamTreeHost.h"
#include "machines/MachineRegistry.h"
#include "machines/ValueTexts.h"
#include <gtest/gtest.h>
#include <set>

namespace ids = tarvo::ParamIds;

namespace
{
// The keys of a track's parameters after "machine", "machine_ext" and "p1".."p8", in host order.
const char* kChainKeys[] = { "drive", "ftype", "fltw", "fltp", "cutoff", "res", "level", "pan", "choke", "mute",
                             "scale", "skey", "amd", "amf", "eqf", "eqg", "srr", "bit", "trns", "enva", "envh",
                             "envd", "envp", "envt", "rtrg", "rtim", "vol", "del", "rev", "lfos", "lfod", "out",
                             "lfop", "lfom", "lfot", "lfo1", "lfo2", "lfou" };

// Rebuilds the host order from the key tables, independently of createParameterLayout. A track has
// 2 machine selectors, 8 machine parameters and 38 chain keys, 48 in all; 16 tracks give 768, and
// 5 global plus 31 master-effect ids bring the list to 804.
juce::StringArray expectedIds()
{
    juce::StringArray list;
    for (int t = 0; t < ids::kTracks; ++t)
    {
        list.add (ids::machine (t));
        list.add (ids::machineExt (t));
        for (int k = 0; k < ids::kMachineParams; ++k)
            list.add (ids::machineParam (t, k));
        for (const char* key : kChainKeys)
            list.add (ids::trackId (t, key));
    }
    for (const char* id : { ids::seqOn, ids::seqBpm, ids::seqSwing, ids::masterGain, ids::masterLimit })
        list.add (id);
    for (const char* id : ids::kMasterFxIds)
        list.add (id);
    return list;
}

// The index must be in range and the parameter must carry an id, since the cast result is used
// without a test.
juce::String idAt (juce::AudioProcessor& p, int index)
{
    return dynamic_cast<juce::AudioProcessorParameterWithID*> (p.getParameters()[index])->paramID;
}

// Both calls work on the normalised 0 to 1 value, so no conversion to physical units is needed.
juce::String defaultText (juce::RangedAudioParameter& p)
{
    return p.getText (p.getDefaultValue(), 64);
}
} // namespace

// GoogleTest builds a new fixture for each test, so values and requested machines changed in one
// test do not reach the next.
class ParamLayoutHost : public ::testing::Test
{
protected:
    ParamTreeHost host;
};

// Position matters as well as id, because a host may address parameters by index. Inserting a
// parameter in the middle would move the ones behind it.
TEST_F (ParamLayoutHost, OrderAndIds)
{
    const auto& params = host.getParameters();
    // An assertion that stops the test, because the fixed indices below would be read out of
    // bounds in a shorter list.
    ASSERT_EQ (params.size(), tarvo::kHostParamCount);
    ASSERT_EQ (tarvo::kHostParamCount, 804);
    EXPECT_EQ (idAt (host, 0), "s1_machine");
    // With 48 parameters per track, index 47 ends the first track, 767 ends the sixteenth and 768
    // starts the global block.
    EXPECT_EQ (idAt (host, 47), "s1_lfou");
    EXPECT_EQ (idAt (host, 767), "s16_lfou");
    EXPECT_EQ (idAt (host, 768), "seq_on");
    EXPECT_EQ (idAt (host, 803), "mfx_cmp_mix");

    const auto expected = expectedIds();
    ASSERT_EQ (expected.size(), 804);
    for (int i = 0; i < expected.size(); ++i)
        ASSERT_EQ (idAt (host, i), expected[i]) << "position " << i;
}

TEST_F (ParamLayoutHost, KindsVersionAndAttributes)
{
    // The three totals add up to 804, so each parameter is exactly one of these kinds. The 224
    // choices are 14 on each of 16 tracks.
    int floats = 0, choices = 0, bools = 0;
    for (auto* p : host.getParameters())
    {
        // The comparison yields 0 or 1, so a successful cast adds one to its counter.
        floats += dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr;
        choices += dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr;
        bools += dynamic_cast<juce::AudioParameterBool*> (p) != nullptr;
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_EQ (p->getLabel(), "");
    }
    EXPECT_EQ (floats, 561);
    EXPECT_EQ (choices, 224);
    EXPECT_EQ (bools, 19);
}

// Track parameters show a one-based "S" prefix and global ones have none. The 64 is the longest
// name length requested.
TEST_F (ParamLayoutHost, NamesCarryTheTrackNumber)
{
    EXPECT_EQ (host.param ("s1_machine").getName (64), "S1 Machine");
    EXPECT_EQ (host.param ("s16_lfou").getName (64), "S16 LFO Update");
    EXPECT_EQ (host.param ("s7_p3").getName (64), "S7 P3");
    EXPECT_EQ (host.param ("s2_fltw").getName (64), "S2 Filter Width");
    EXPECT_EQ (host.param ("seq_on").getName (64), "Seq On");
    EXPECT_EQ (host.param ("mfx_del_pp").getName (64), "Echo Ping-Pong");
    EXPECT_EQ (host.param ("mfx_cmp_mix").getName (64), "Comp Mix");
}

TEST_F (ParamLayoutHost, ChoiceLists)
{
    // Count, first and last entry of each choice list. A choice parameter's range depends on its
    // number of entries, so a changed length alters what a stored normalised value selects.
    const struct { const char* id; int count; const char* first; const char* last; } kChoices[] = {
        { "s1_machine", 12, "AN-BD", "FM-PC" },
        { "s1_machine_ext", 129, "(auto)", "(libre 128)" },
        { "s1_ftype", 3, "LP", "HP" },
        { "s1_fltp", 2, "12 dB", "24 dB" },
        { "s1_choke", 5, "Off", "4" },
        { "s1_scale", 11, "Off", "Blues" },
        { "s1_skey", 12, "C", "B" },
        { "s1_envt", 3, "VOL", "WIDTH" },
        { "s1_out", 9, "MAIN", "OUT 8" },
        { "s1_lfop", 34, "VOL", "RTIM" },
        { "s1_lfot", 18, "OWN", "ALL" },
        { "s1_lfo1", 6, "TRI", "RND" },
        { "s1_lfo2", 6, "SQR", "RND" },
        { "s16_lfou", 3, "FREE", "HOLD" },
    };
    for (const auto& c : kChoices)
    {
        // The pointer cast gives null for a parameter of another kind, and the assertion then
        // stops before it is used.
        auto* p = dynamic_cast<juce::AudioParameterChoice*> (&host.param (c.id));
        ASSERT_NE (p, nullptr) << c.id;
        EXPECT_EQ (p->choices.size(), c.count) << c.id;
        EXPECT_EQ (p->choices[0], c.first) << c.id;
        EXPECT_EQ (p->choices[c.count - 1], c.last) << c.id;
        EXPECT_EQ (p->getIndex(), 0) << c.id;
    }
    auto& ext = dynamic_cast<juce::AudioParameterChoice&> (host.param ("s1_machine_ext"));
    // Entry 0 is "(auto)", so catalogue machine m sits at entry m + 1; unassigned entries show
    // their own entry number.
    EXPECT_EQ (ext.choices[1], "AN-BD");
    EXPECT_EQ (ext.choices[67], "(libre 67)");
    auto& lfo2 = dynamic_cast<juce::AudioParameterChoice&> (host.param ("s1_lfo2"));
    // The same order that lfoShape2Id translates: entry 0 is SQR, which is shape 2 in the first
    // selector's list.
    EXPECT_EQ (lfo2.choices.joinIntoString (" "), "SQR TRI SAW LIN EXP RND");
    auto& lfop = dynamic_cast<juce::AudioParameterChoice&> (host.param ("s1_lfop"));
    // The entries follow the LFO destination numbering, not the lock-target one, which is why SYN
    // A comes at 24 instead of 0.
    EXPECT_EQ (lfop.choices[24], "SYN A");
    EXPECT_EQ (lfop.choices[31], "SYN H");
}

TEST_F (ParamLayoutHost, RangesOfFloatParameters)
{
    // Bounds and interval are in physical units. Interval 0 means no snapping, and a skew below 1
    // gives the low end more of the travel: cutoff at 0.5 is 20 + 19980 times 0.5 to the power 4,
    // about 1269 Hz.
    const struct { const char* id; float start, end, interval, skew; } kRanges[] = {
        { "s1_p1", 0, 1, 0, 1 },
        { "s1_drive", 0, 24, 0.01f, 1 },
        { "s1_cutoff", 20, 20000, 0.01f, 0.25f },
        { "s1_res", 0.5f, 20, 0.001f, 0.4f },
        { "s1_level", -60, 6, 0.01f, 2.5f },
        { "s1_envd", 2, 8000, 0.1f, 0.3f },
        { "s1_rtrg", 0, 17, 1, 1 },
        { "s1_rtim", 0, 16, 1, 1 },
        { "s1_lfom", 0, 127, 1, 1 },
        { "seq_bpm", 20, 300, 0.01f, 0.8f },
        { "mfx_del_time", 1, 64, 1, 1 },
        { "mfx_rev_dec", 0.3f, 8, 0.01f, 0.5f },
        { "mfx_eq_pq", 0.3f, 10, 0.01f, 0.5f },
        { "mfx_cmp_ratio", 1, 20, 0.1f, 0.5f },
    };
    for (const auto& c : kRanges)
    {
        const auto& r = host.param (c.id).getNormalisableRange();
        EXPECT_EQ (r.start, c.start) << c.id;
        EXPECT_EQ (r.end, c.end) << c.id;
        EXPECT_EQ (r.interval, c.interval) << c.id;
        EXPECT_EQ (r.skew, c.skew) << c.id;
        EXPECT_FALSE (r.symmetricSkew) << c.id;
    }
}

TEST_F (ParamLayoutHost, DefaultsAndTheirTexts)
{
    // Each default in physical units with the text shown for it; an empty text means that the text
    // is not checked. For s1_rtim the value is a division index, so 5 reads as "1/2".
    const struct { const char* id; float value; const char* text; } kDefaults[] = {
        { "s1_machine", 0, "AN-BD" },
        { "s1_machine_ext", 0, "(auto)" },
        { "s1_p3", 0.4f, "" },
        { "s16_p8", 0, "0.00" },
        { "s1_drive", 0, "0.0 dB" },
        { "s1_cutoff", 20000, "20000 Hz" },
        { "s1_res", 0.707f, "0.71" },
        { "s1_level", 0, "0.0 dB" },
        { "s1_pan", 0, "C" },
        { "s1_mute", 0, "Off" },
        { "s1_amf", 8, "8.0 Hz" },
        { "s1_eqf", 1000, "1000 Hz" },
        { "s1_enva", 1, "1.0 ms" },
        { "s1_envd", 300, "300 ms" },
        { "s1_rtrg", 0, "0" },
        { "s1_rtim", 5, "1/2" },
        { "s1_vol", 0, "0.0 dB" },
        { "s1_lfop", 0, "VOL" },
        { "s1_lfo2", 0, "SQR" },
        { "seq_on", 0, "Off" },
        { "seq_bpm", 120, "120.00 BPM" },
        { "seq_swing", 50, "50.0 %" },
        { "master_gain", 0, "0.0 dB" },
        { "master_lim", 1, "On" },
        { "mfx_del_time", 4, "1/8" },
        { "mfx_del_mfrq", 1, "1.0 Hz" },
        { "mfx_del_fb", 38, "38.0 %" },
        { "mfx_del_pp", 0, "OFF" },
        { "mfx_rev_dec", 1.6f, "1.60 s" },
        { "mfx_eq_pq", 1, "Q 1.00" },
        { "mfx_cmp_ratio", 1, "1.0:1" },
        { "mfx_cmp_mix", 100, "100.0 %" },
    };
    for (const auto& c : kDefaults)
    {
        auto& p = host.param (c.id);
        // getDefaultValue is normalised, so it is converted before the comparison; the tolerance
        // absorbs rounding in the skewed ranges.
        EXPECT_NEAR (p.convertFrom0to1 (p.getDefaultValue()), c.value, 1e-4f) << c.id;
        if (*c.text != 0)
        {
            EXPECT_EQ (defaultText (p), c.text) << c.id;
        }
    }
    EXPECT_EQ (host.param ("mfx_del_pp").getText (1.0f, 64), "ON");
    EXPECT_EQ (host.param ("master_lim").getText (0.0f, 64), "Off");
}

TEST_F (ParamLayoutHost, MachineParametersDefaultToTheFirstMachine)
{
    const auto& first = tarvo::MachineRegistry::get (0).layout;
    for (int t = 0; t < ids::kTracks; ++t)
        for (int k = 0; k < ids::kMachineParams; ++k)
        {
            // Slots past the first machine's parameter count have no spec to take a default from
            // and start at 0.
            const float expected = k < first.count ? first.specs[k].defaultValue : 0.0f;
            EXPECT_EQ (host.param (ids::machineParam (t, k)).getDefaultValue(), expected) << t << " " << k;
        }
    // Literal values as a second check: the loop above reads its expectations from the registry,
    // so a changed catalogue default would pass there unnoticed.
    const float kDefaults[] = { 0.35f, 0.5f, 0.4f, 0.5f, 0.0f, 0.25f, 0.0f, 0.0f };
    for (int k = 0; k < ids::kMachineParams; ++k)
        EXPECT_EQ (host.param (ids::machineParam (0, k)).getDefaultValue(), kDefaults[k]);
}

TEST_F (ParamLayoutHost, MachineParameterTextsFollowTheRequestedMachine)
{
    auto& p1 = host.param ("s1_p1");
    // Gives the text straight from a machine's spec, as the reference for what the host parameter
    // shows.
    const auto specText = [] (int machine, int k, float v)
    { return tarvo::texts::physicalText (tarvo::MachineRegistry::get (machine).layout.specs[k], v); };

    EXPECT_EQ (p1.getText (0.35f, 64), specText (0, 0, 0.35f));
    // The text function reads the requested machine when it is called, so the same parameter and
    // value change their text without a new tree.
    host.requested[0] = 2;
    EXPECT_EQ (p1.getText (0.35f, 64), specText (2, 0, 0.35f));
    EXPECT_NE (specText (0, 0, 0.35f), specText (2, 0, 0.35f));
    // Another track keeps its own machine.
    EXPECT_EQ (host.param ("s2_p1").getText (0.35f, 64), specText (0, 0, 0.35f));

    // Out of the catalogue: clamped to its ends.
    host.requested[0] = 70;
    // 70 is read as 65, the last machine, and below, -3 is read as 0.
    EXPECT_EQ (p1.getText (0.35f, 64), specText (65, 0, 0.35f));
    host.requested[0] = -3;
    EXPECT_EQ (p1.getText (0.35f, 64), specText (0, 0, 0.35f));

    // Beyond the machine's parameter count: the value with two decimals.
    int fewest = 0;
    // Finds a machine that leaves at least one slot unused; the strict comparison keeps the first
    // one on a tie.
    for (int m = 0; m < tarvo::MachineRegistry::count(); ++m)
        if (tarvo::MachineRegistry::get (m).layout.count < tarvo::MachineRegistry::get (fewest).layout.count)
            fewest = m;
    const int count = tarvo::MachineRegistry::get (fewest).layout.count;
    // If the smallest machine used all the slots, the index count below would name no parameter.
    ASSERT_LT (count, ids::kMachineParams);
    host.requested[3] = fewest;
    EXPECT_EQ (host.param (ids::machineParam (3, count)).getText (0.5f, 64), "0.50");
    // The last used slot still follows its spec, which pins the boundary from the other side.
    EXPECT_EQ (host.param (ids::machineParam (3, count - 1)).getText (0.5f, 64), specText (fewest, count - 1, 0.5f));
}

TEST_F (ParamLayoutHost, ValuesRoundTripThroughTheTree)
{
    host.set ("s3_cutoff", 1000.0f);
    // The raw value in the tree is physical, not normalised, and the tolerance covers the round
    // trip through the skewed range.
    EXPECT_NEAR (host.tree.getRawParameterValue ("s3_cutoff")->load(), 1000.0f, 0.01f);
    // The range has an interval of 1, so 16.6 becomes 17, the top of the range, which reads as
    // "INF".
    host.set ("s3_rtrg", 16.6f); // snaps to whole retrigs
    EXPECT_EQ (host.tree.getRawParameterValue ("s3_rtrg")->load(), 17.0f);
    EXPECT_EQ (host.param ("s3_rtrg").getCurrentValueAsText(), "INF");
}

// Goes through the whole catalogue without a processor, calling the text function directly at both
// ends, close to them and in between, where off and infinite texts take over.
TEST (MachineParamText, EveryCatalogueParameterReadsAsAShortFiniteText)
{
    // Takes the place of one track's entry in the requested-machine array.
    std::atomic<int> requested { 0 };
    for (int m = 0; m < tarvo::MachineRegistry::count(); ++m)
    {
        requested = m;
        const auto& layout = tarvo::MachineRegistry::get (m).layout;
        for (int k = 0; k < layout.count; ++k)
            for (const float v : { 0.0f, 0.001f, 0.25f, 0.5f, 0.75f, 0.999f, 1.0f })
            {
                const auto text = tarvo::machineParamText (requested, k, v);
                // The search is case-sensitive: lower-case "nan" and "inf", as number formatting
                // prints them, fail, while the deliberate "INF" text passes.
                EXPECT_TRUE (text.isNotEmpty() && text.length() <= 12 && ! text.contains ("nan") && ! text.contains ("inf"))
                    << tarvo::MachineRegistry::get (m).id << " " << layout.specs[k].id << " at " << v << ": " << text;
            }
    }
}
