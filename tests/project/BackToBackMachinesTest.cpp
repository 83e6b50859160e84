// Host loads that no block heard before the next one: the blocks after the last
// load play the machines it holds from its first hit, as a fresh instance given
// that state alone does, offline and live, whether a pass built the machines of
// an earlier load meanwhile and whether a block played between the loads.
// Machine changes (loads, choices, undo and redo) a block apart, shorter than
// the fade of the machine each replaced, while the track rings: the first hit
// after the last one plays its machine.
#include "project/ProcessorHarness.h"
#include "project/PresetLibrary.h"
#include "machines/MachineRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kRender = 48 * ProcessorRig::kBlock; // past the hit on step 8 at 300 BPM (2400 samples a step)
constexpr const char* kKit[] = { "an_kick", "dx_snare", "an_kick", "mo_drum", "fm_hat",   "pm_conga", "co_snare", "mt_open",
                                 "hy_wood", "wg_tube",  "gr_tamb", "va_clap", "sy_chip", "in_tine",  "fr_bowl",  "va_bell" };

using Machines = std::vector<std::pair<int, const char*>>; // track, machine id

struct LoadPair
{
    const char* name;
    Machines first;  // no hits
    Machines second; // hits on steps 0 and 8
};

Machines wholeKit()
{
    Machines kit;
    for (int t = 0; t < 16; ++t)
        kit.emplace_back (t, kKit[t]);
    return kit;
}

const LoadPair kLoadPairs[] = {
    { "PM-CL then UT-NS", { { 2, "pm_clave" } }, { { 2, "ut_noise" } } },
    { "FM-SD then AN-BD", { { 2, "fm_snare" } }, { { 2, "an_kick" } } },
    { "UT-NS then PM-CL", { { 2, "ut_noise" } }, { { 2, "pm_clave" } } },
    // The kit puts back on tracks 1 and 3 the machine the first state changed.
    { "two machines then a 16-machine kit", { { 0, "fm_kick" }, { 2, "pm_clave" } }, wholeKit() },
};

juce::MemoryBlock stateWith (const Machines& machines, bool hits)
{
    ProcessorRig maker;
    for (const auto& [track, id] : machines)
    {
        maker.p.getMachines().select (track, MachineRegistry::indexOfId (id));
        for (const int s : { 0, 8 })
            maker.p.getPatterns().pattern (0).tracks[track].steps[s].trig = hits ? 1 : 0;
    }
    maker.p.getPatterns().push();
    maker.set (ParamIds::seqBpm, 300.0f);
    maker.tick();
    juce::MemoryBlock state;
    maker.p.getStateInformation (state);
    return state;
}

void load (ProcessorRig& rig, const juce::MemoryBlock& state) { rig.p.setStateInformation (state.getData(), (int) state.getSize()); }

// How the instrument meets the loads: offline or live, with the worker, or
// with the 25 ms tick making a pass between the loads, or with no pass at all
// before the first block.
struct Road
{
    const char* name;
    bool offline;
    bool worker;
    bool tickBetween;
};

constexpr Road kRoads[] = {
    { "offline, worker running", true, true, false },
    { "offline, a tick between the loads", true, false, true },
    { "live, a tick between the loads", false, false, true },
    { "live, no pass before the first block", false, false, false },
};

std::vector<float> renderFromStart (ProcessorRig& rig)
{
    rig.set (ParamIds::seqOn, 1.0f);
    rig.p.getSequencer().runRequest.store (true);
    std::vector<float> out;
    for (int done = 0; done < kRender; done += ProcessorRig::kBlock)
    {
        const auto block = rig.block();
        for (int c = 0; c < 2; ++c)
            out.insert (out.end(), block.getReadPointer (c), block.getReadPointer (c) + ProcessorRig::kBlock);
    }
    return out;
}

// Blocks of 512 from the start of the run until track `track` takes a hit:
// the machine that hit played (-1 when none came).
int machineOfFirstHit (ProcessorRig& rig, int track)
{
    const auto& voice = rig.p.getKit().voice (track);
    const int before = voice.getTriggerCount();
    rig.set (ParamIds::seqOn, 1.0f);
    rig.p.getSequencer().runRequest.store (true);
    for (int b = 0; b < 8; ++b)
    {
        rig.block();
        if (voice.getTriggerCount() != before)
            return voice.getMachineId(); // a block takes a new pair only before its hits
    }
    return -1;
}

juce::MidiBuffer padHit (int track)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, Kit::kFirstPadNote + track, (juce::uint8) 110), 0);
    return midi;
}

// The first sample where two renders differ, -1 where none does.
long firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    const auto [ia, ib] = std::mismatch (a.begin(), a.end(), b.begin(), b.end());
    return ia == a.end() && ib == b.end() ? -1 : (long) (ia - a.begin());
}
} // namespace

TEST (BackToBackMachines, TheLastLoadsMachinesPlayFromTheFirstHit)
{
    for (const auto& pair : kLoadPairs)
    {
        const auto first = stateWith (pair.first, false);
        const auto second = stateWith (pair.second, true);
        for (const bool blockBetween : { false, true })
        {
            // A fresh instance given the last state alone (after the same silent block).
            ProcessorRig alone (false);
            alone.p.setNonRealtime (true);
            if (blockBetween)
                alone.block();
            load (alone, second);
            const auto expected = renderFromStart (alone);
            ASSERT_GT (*std::max_element (expected.begin(), expected.end()), 0.01f) << pair.name << ": the hits sound";

            for (const auto& road : kRoads)
            {
                SCOPED_TRACE (testing::Message() << pair.name << ", " << road.name << (blockBetween ? ", a block between" : ""));
                ProcessorRig rig (road.worker);
                rig.p.setNonRealtime (road.offline);
                load (rig, first);
                if (road.tickBetween)
                    rig.tick();
                if (blockBetween)
                    rig.block();
                load (rig, second);
                EXPECT_EQ (firstDifference (renderFromStart (rig), expected), -1) << "first sample (left, then right) that differs";
            }
        }
    }
}

// Track 3 rings from a hit; changes of its machine follow one another one block
// of `gap` samples apart, a block shorter than the 1 ms fade of the machine each
// replaces (48 samples at 48 kHz, 44 at 44.1 kHz), with a hit in it or not.
struct RingingChanges
{
    const Road& road;
    double rate;
    int gap;
    bool hitInGap;
    bool tickAfterLast; // changes that no pass but the tick's builds live

    using Change = std::function<void (ProcessorRig&, int)>;

    // The machine of the first hit after the last of `count` changes; `setUp`
    // asks for the machine that rings.
    int firstHitAfter (const std::function<void (ProcessorRig&)>& setUp, int count, const Change& change) const
    {
        ProcessorRig rig (road.worker);
        rig.p.prepareToPlay (rate, ProcessorRig::kBlock);
        rig.p.setNonRealtime (road.offline);
        setUp (rig);
        rig.tick();
        rig.block (ProcessorRig::kBlock, padHit (kRingTrack));
        if (! rig.p.getKit().voice (kRingTrack).isActive())
            return -2; // track 3 does not ring
        for (int i = 0; i < count; ++i)
        {
            const bool last = i + 1 == count;
            change (rig, i);
            if (road.tickBetween && (! last || tickAfterLast))
                rig.tick();
            if (! last)
                rig.block (gap, hitInGap ? padHit (kRingTrack) : juce::MidiBuffer());
        }
        return machineOfFirstHit (rig, kRingTrack);
    }

    static constexpr int kRingTrack = 2;
};

// Calls `check` for every rate, gap and hit in the gap, on every road given.
template <typename Roads, typename Check>
void forEachRingingRoad (const Roads& roads, bool tickAfterLast, Check&& check)
{
    for (const double rate : { 44100.0, 48000.0 })
        for (const int gap : { 1, 37 })
            for (const bool hitInGap : { false, true })
                for (const auto& road : roads)
                {
                    SCOPED_TRACE (testing::Message() << rate << " Hz, " << gap << " samples apart"
                                                     << (hitInGap ? " with a hit" : "") << ", " << road.name);
                    check (RingingChanges { road, rate, gap, hitInGap, tickAfterLast });
                }
}

constexpr const char* kRinging = "fr_bowl";

TEST (BackToBackMachines, LoadsDuringTheFadeOfTheMachineTheyReplacePlayTheLastLoadsMachine)
{
    constexpr int kTrack = RingingChanges::kRingTrack;
    const auto ring = stateWith ({ { kTrack, kRinging } }, false);
    const auto setUp = [&ring] (ProcessorRig& rig) { load (rig, ring); };
    struct Loads
    {
        std::vector<juce::MemoryBlock> states; // hits in the last one only
        int last;
    };
    std::vector<Loads> kLoads;
    for (const auto& ids : { std::vector<const char*> { "pm_clave", "ut_noise" }, { "pm_clave", "ut_noise", "fm_snare" } })
    {
        Loads loads { {}, MachineRegistry::indexOfId (ids.back()) };
        for (const char* id : ids)
            loads.states.push_back (stateWith ({ { kTrack, id } }, id == ids.back()));
        kLoads.push_back (std::move (loads));
    }
    forEachRingingRoad (kRoads, false, [&] (const RingingChanges& changes) {
        for (const auto& loads : kLoads)
        {
            const auto playLoad = [&loads] (ProcessorRig& rig, int i) { load (rig, loads.states[(size_t) i]); };
            EXPECT_EQ (changes.firstHitAfter (setUp, (int) loads.states.size(), playLoad), loads.last)
                << loads.states.size() << " loads";
        }
    });
}

// A user's choices, preset loads, and undo or redo, while track 3 rings: offline
// the block makes the pass; live the tick after each change does (none of
// these hands its machines over itself, as a host load does).
constexpr Road kChoiceRoads[] = {
    { "offline, worker running", true, true, false },
    { "offline, no tick", true, false, false },
    { "live, a tick after each change", false, false, true },
};

TEST (BackToBackMachines, ChoicesUndoAndRedoDuringTheFadeOfTheMachineTheyReplacePlayTheLastChoice)
{
    constexpr int kTrack = RingingChanges::kRingTrack;
    const int ringing = MachineRegistry::indexOfId (kRinging);
    const int clave = MachineRegistry::indexOfId ("pm_clave");
    const int noise = MachineRegistry::indexOfId ("ut_noise");
    const int snare = MachineRegistry::indexOfId ("fm_snare");
    const auto choose = [] (ProcessorRig& rig, int machine) { rig.p.getMachines().select (kTrack, machine); };
    // Hits on steps 0 and 8 at 300 BPM; the history holds a step per machine, the last current.
    // The choices keep the values as they are: defaults a later swap loads would be an edit
    // that an undo first takes as a step of its own.
    const auto withHits = [] (ProcessorRig& rig, std::initializer_list<int> machines) {
        for (const int s : { 0, 8 })
            rig.p.getPatterns().pattern (0).tracks[kTrack].steps[s].trig = 1;
        rig.p.getPatterns().push();
        rig.set (ParamIds::seqBpm, 300.0f);
        for (const int m : machines)
        {
            rig.p.getMachines().setWithoutDefaults (kTrack, m);
            rig.p.getUndo().captureSnapshot();
        }
    };
    const int chosen[] = { clave, noise, snare };
    std::vector<juce::MemoryBlock> presets;
    for (const char* id : { "pm_clave", "ut_noise", "fm_snare" })
        presets.push_back (stateWith ({ { kTrack, id } }, true));
    const auto loadPreset = [&presets] (ProcessorRig& rig, int i) {
        const auto& bytes = presets[(size_t) i];
        rig.p.getPresetLoading().apply (StateDocument::unpack (bytes.getData(), (int) bytes.getSize()), {}, PresetPart::whole);
    };
    struct Case
    {
        const char* name;
        std::function<void (ProcessorRig&)> setUp;
        int count;
        RingingChanges::Change change;
        int last;
    };
    const Case cases[] = {
        { "choices", [&] (ProcessorRig& rig) { withHits (rig, { ringing }); }, 3,
          [&] (ProcessorRig& rig, int i) { choose (rig, chosen[i]); }, snare },
        { "preset loads", [&] (ProcessorRig& rig) { withHits (rig, { ringing }); }, 3, loadPreset, snare },
        { "undo", [&] (ProcessorRig& rig) { withHits (rig, { noise, clave, ringing }); }, 2,
          [] (ProcessorRig& rig, int) { rig.p.getUndo().undo(); }, noise },
        { "redo",
          [&] (ProcessorRig& rig) {
              withHits (rig, { ringing, clave, noise });
              rig.p.getUndo().undo();
              rig.p.getUndo().undo();
          },
          2, [] (ProcessorRig& rig, int) { rig.p.getUndo().redo(); }, noise },
    };
    forEachRingingRoad (kChoiceRoads, true, [&] (const RingingChanges& changes) {
        for (const auto& c : cases)
            EXPECT_EQ (changes.firstHitAfter (c.setUp, c.count, c.change), c.last) << c.name;
    });
}
