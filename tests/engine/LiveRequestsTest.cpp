// Live requests alone: trigger masks per source, the keyboard-note ring, and
// the steps and pitch locks caught for live recording.
#include "engine/LiveRequests.h"
#include "engine/MachineChoice.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamTreeHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

using namespace tarvo;

// Checks how live input is handed over: one call leaves a request, another takes it, and taking
// clears it. Triggers gather as one bit per track and source, keyboard notes queue in a ring, and
// a track keeps its caught step and pitch lock until they are taken. The pitch tests need a
// parameter tree and a machine choice as well, since the lock depends on the track's requested
// machine and on where its pitch knob stands. The step test runs a sequencer to a known step and
// compares the packed number.
TEST (LiveRequests, TriggerMasksAreKeptPerSourceAndTakenOnce)
{
    LiveRequests live;
    live.requestTrigger (0, LiveRequests::Source::editor);
    live.requestTrigger (15, LiveRequests::Source::editor);
    live.requestTrigger (15, LiveRequests::Source::editor); // twice is one request
    live.requestTrigger (3, LiveRequests::Source::project);
    // Tracks outside 0 to 15 must set no bit. Shifting a 32-bit one by -1 or 40 would be
    // undefined.
    for (const int outside : { -1, 16, 40 })
        live.requestTrigger (outside, LiveRequests::Source::editor);

    EXPECT_EQ (live.takeTriggers (LiveRequests::Source::editor), (1u << 0) | (1u << 15));
    EXPECT_EQ (live.takeTriggers (LiveRequests::Source::editor), 0u);
    EXPECT_EQ (live.takeTriggers (LiveRequests::Source::project), 1u << 3);
    EXPECT_EQ (live.takeTriggers (LiveRequests::Source::project), 0u);
}

TEST (LiveRequests, KeyboardRingRefusesThe33rdNoteAndDrainsOldestFirst)
{
    LiveRequests live;
    std::vector<std::pair<int, float>> played;
    const auto record = [&] (int note, float velocity) { played.emplace_back (note, velocity); };

    // Several rounds, so the indices wrap around the ring.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        // Velocities run 0, 4, 8 up to 124 and come out divided by 127, so notes out of order
        // would show in both values.
        for (int k = 0; k < LiveRequests::kNoteRing; ++k)
            ASSERT_TRUE (live.pushKeyboardNote (40 + k, k * 4));
        // The refused note is dropped and the older ones stay: the drain below finds the 32 notes
        // alone.
        EXPECT_FALSE (live.pushKeyboardNote (100, 127)) << "the ring holds 32 notes";

        played.clear();
        live.drainKeyboardNotes (record);
        ASSERT_EQ (played.size(), (size_t) LiveRequests::kNoteRing);
        for (int k = 0; k < LiveRequests::kNoteRing; ++k)
        {
            EXPECT_EQ (played[(size_t) k].first, 40 + k);
            EXPECT_FLOAT_EQ (played[(size_t) k].second, (float) (k * 4) / 127.0f);
        }
        played.clear();
        live.drainKeyboardNotes (record);
        EXPECT_TRUE (played.empty()) << "a drained ring plays nothing again";
    }

    // A note pushed after a partial drain keeps its place behind the older ones.
    live.pushKeyboardNote (60, 127);
    live.pushKeyboardNote (61, 0);
    played.clear();
    live.drainKeyboardNotes (record);
    ASSERT_EQ (played.size(), 2u);
    // Velocity 127 is exactly 1. Velocity 0 is still delivered as a note.
    EXPECT_EQ (played[0], std::make_pair (60, 1.0f));
    EXPECT_EQ (played[1], std::make_pair (61, 0.0f));
}

namespace
{
// The live requests beside a parameter tree and a machine choice, with the
// machine parameters bound as the processor binds them.
struct PitchRig
{
    ParamTreeHost host;
    Kit kit;
    seq::Sequencer sequencer;
    // Takes the host, the kit and the sequencer, so it is declared after them: members are built
    // in the order of declaration.
    MachineChoice machines { host.tree, host.requested, kit, sequencer };
    LiveRequests live;

    PitchRig()
    {
        for (int t = 0; t < LiveRequests::kTracks; ++t)
            for (int k = 0; k < ParamIds::kMachineParams; ++k)
                live.machineParams[(size_t) t][(size_t) k] = host.tree.getRawParameterValue (ParamIds::machineParam (t, k));
    }
};

// The first machine whose "pitch" is logarithmic in Hz (its parameter index through `index`), or one without "pitch".
int findMachine (bool withPitch, int* index = nullptr)
{
    // A machine whose "pitch" is not logarithmic fits neither search and is passed over. The
    // result is -1 if no machine fits, and index is written just for a pitched match.
    for (int m = 0; m < MachineRegistry::count(); ++m)
    {
        const auto& layout = MachineRegistry::get (m).layout;
        int found = -1;
        for (int p = 0; p < layout.count; ++p)
            if (layout.specs[p].id != nullptr && std::strcmp (layout.specs[p].id, "pitch") == 0)
                found = p;
        // The minimum must be above zero, because the size of a semitone comes from the logarithm
        // of maximum / minimum.
        if (withPitch && found >= 0 && layout.specs[found].logarithmic && layout.specs[found].minimum > 0.0f)
        {
            if (index != nullptr)
                *index = found;
            return m;
        }
        if (! withPitch && found < 0)
            return m;
    }
    return -1;
}
} // namespace

TEST (LiveRequests, KeyboardPitchIsCaughtAsTheTransposedPitchLock)
{
    const auto rig = std::make_unique<PitchRig>();
    int pitchIndex = -1;
    const int machine = findMachine (true, &pitchIndex);
    ASSERT_GE (machine, 0);
    const auto& spec = MachineRegistry::get (machine).layout.specs[pitchIndex];
    // On a logarithmic knob a semitone is the same distance everywhere. A range of 50 to 800 Hz,
    // for example, has four octaves or 48 semitones, so one is 1/48 of the knob and five are about
    // 0.104.
    const double semitone = std::log (2.0) / 12.0 / std::log ((double) spec.maximum / spec.minimum); // normalised

    rig->machines.setWithoutDefaults (4, machine);
    ASSERT_EQ (rig->machines.requested (4), machine);
    rig->host.param (ParamIds::machineParam (4, pitchIndex)).setValueNotifyingHost (0.3f);
    // Read back from the tree, so the expected values start from what it really holds after the
    // change to 0.3.
    const float current = rig->host.tree.getRawParameterValue (ParamIds::machineParam (4, pitchIndex))->load();

    struct Case
    {
        float semitones;
        double expected;
    };
    // 96 semitones are eight octaves, far enough to run past the knob's ends, where the lock must
    // stop at 1 or 0.
    for (const auto& c : { Case { 0.0f, current }, Case { 5.0f, current + 5.0 * semitone }, Case { -5.0f, current - 5.0 * semitone },
                           Case { 96.0f, 1.0 }, Case { -96.0f, 0.0 } })
    {
        rig->live.catchKeyboardPitch (rig->machines, 4, c.semitones);
        // Step and pitch are caught by separate calls but taken together.
        rig->live.catchPackedStep (4, 512);
        const auto caught = rig->live.takeCaught (4);
        EXPECT_EQ (caught.param, pitchIndex) << c.semitones;
        EXPECT_NEAR (caught.value, c.expected, 1.0e-4) << c.semitones;
        EXPECT_EQ (caught.packedStep, 512);
        EXPECT_EQ (rig->live.takeCaught (4).param, -1) << "taking clears the lock";
    }
}

TEST (LiveRequests, MachineWithoutPitchOrTrackOutsideCatchesNoLock)
{
    const auto rig = std::make_unique<PitchRig>();
    const int plain = findMachine (false);
    ASSERT_GE (plain, 0);
    // The pitched machine comes first and leaves a lock that is not taken. The note on the machine
    // without pitch must then remove it, or the old pitch would be recorded for the new machine.
    const int pitched = findMachine (true);
    rig->machines.setWithoutDefaults (2, pitched);
    rig->live.catchKeyboardPitch (rig->machines, 2, 5.0f);

    rig->machines.setWithoutDefaults (2, plain);
    rig->live.catchKeyboardPitch (rig->machines, 2, 5.0f);
    EXPECT_EQ (rig->live.takeCaught (2).param, -1) << "a lock not taken yet is dropped by the next note";

    for (const int track : { -1, 16 })
        rig->live.catchKeyboardPitch (rig->machines, track, 5.0f); // ignored, and no write out of bounds
    // Goes through all 16 tracks, so a write for track -1 or 16 that landed on a neighbour would
    // show.
    for (int t = 0; t < LiveRequests::kTracks; ++t)
        EXPECT_EQ (rig->live.takeCaught (t).param, -1) << t;
}

TEST (LiveRequests, CaughtStepPacksTheBankIndexAndTheStepPlayed)
{
    seq::Sequencer sequencer;
    sequencer.prepare (48000.0, 512);
    seq::Pattern pattern;
    ASSERT_TRUE (sequencer.installPattern (&pattern, 21, true, seq::RowInfo {}));
    // Set before the first block, since the sequencer starts running from within process().
    sequencer.runRequest.store (true);
    // 120 BPM at 48 kHz: 6000 samples per step; stop just past step 3.
    for (int rendered = 0; rendered < 3 * 6000 + 512; rendered += 512)
        sequencer.process (seq::PlayHeadState {}, 512, true, 120.0, 50.0);
    ASSERT_TRUE (sequencer.playing.load());

    LiveRequests live;
    live.catchStep (sequencer, 7);
    live.catchStep (sequencer, 99); // ignored
    // 21 * 256 = 5376, and with 3 and 512 the packed number is 5891.
    EXPECT_EQ (LiveRequests::packCaughtStep (sequencer, 7), 21 * 256 + 3 + 512);
    const auto caught = live.takeCaught (7);
    EXPECT_EQ (caught.packedStep, 21 * 256 + 3 + 512);
    // No keyboard note was caught, so the step comes without a pitch lock.
    EXPECT_EQ (caught.param, -1);
    EXPECT_EQ (live.takeCaught (7).packedStep, -1) << "taking clears the step";
    EXPECT_EQ (LiveRequests::packCaughtStep (sequencer, 16), -1) << "no such track";
}
