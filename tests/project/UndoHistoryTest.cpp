// The undo history alone on its parts: what the edit hash covers, the snapshot
// 400 ms after the last change whatever the tick's cadence, the modified flag
// and the bounded history.
#include "project/StateParts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
std::unique_ptr<StateParts> startedParts()
{
    auto parts = std::make_unique<StateParts>();
    parts->undo.start();
    return parts;
}
} // namespace

TEST (UndoHistory, EveryKindOfEditChangesTheHash)
{
    struct Case
    {
        const char* name;
        std::function<void (StateParts&)> edit;
    };
    const Case cases[] = {
        { "a parameter", [] (StateParts& s) { s.host.set (ParamIds::masterGain, -1.0f); } },
        { "a step of the current pattern", [] (StateParts& s) { s.bank.current().tracks[3].steps[9].trig = 1; } },
        { "a step lock", [] (StateParts& s) { s.bank.current().tracks[0].steps[0].setLock (2, 0.5f); } },
        { "a track length", [] (StateParts& s) { s.bank.current().tracks[15].length = 7; } },
        { "another current pattern", [] (StateParts& s) { s.bank.pattern (1).tracks[0].steps[0].trig = 1; s.bank.setCurrentIndex (1); } },
        { "a pad note", [] (StateParts& s) { s.kit.setNote (6, 100); } },
        { "a knob controller", [] (StateParts& s) { s.midi.knobCc[7].store (74); } },
        { "a track sample", [] (StateParts& s) { s.samples.place (2, s.folder.getChildFile ("kick.wav"), nullptr); } },
    };
    for (const auto& c : cases)
    {
        const auto parts = startedParts();
        const auto before = parts->undo.editHash();
        EXPECT_EQ (parts->undo.editHash(), before) << "the hash is stable";
        c.edit (*parts);
        EXPECT_NE (parts->undo.editHash(), before) << c.name;
    }
}

TEST (UndoHistory, SnapshotFollows400QuietMillisecondsAndARenewedEditRestartsTheWait)
{
    const auto parts = startedParts();
    auto& undo = parts->undo;
    std::uint32_t now = 1000;
    const auto tick = [&] (std::uint32_t after) { undo.tick (now += after); };
    ASSERT_EQ (undo.snapshots().size(), 1u);
    for (int k = 0; k < 40; ++k)
        tick (25);
    EXPECT_EQ (undo.snapshots().size(), 1u) << "nothing changed";
    EXPECT_FALSE (undo.modified());

    parts->host.set (ParamIds::masterGain, -2.0f);
    tick (25); // sees the change
    EXPECT_TRUE (undo.modified());
    EXPECT_TRUE (undo.captureWaits());
    tick (250);
    parts->host.set (ParamIds::masterGain, -3.0f); // a new edit inside the quiet window
    tick (25);
    tick (399);
    EXPECT_EQ (undo.snapshots().size(), 1u) << "399 ms after the last change was seen";
    tick (1);
    ASSERT_EQ (undo.snapshots().size(), 2u) << "400 ms";
    EXPECT_FALSE (undo.captureWaits());
    EXPECT_EQ (undo.lastSnapshotHash(), undo.editHash());

    // The snapshot holds the state as it was then.
    const auto other = std::make_unique<StateParts>();
    other->state.restore (undo.snapshots().back());
    EXPECT_EQ (other->get (ParamIds::masterGain), -3.0f);

    // Returning to the starting state clears the modified flag.
    parts->host.set (ParamIds::masterGain, 0.0f);
    tick (25);
    EXPECT_FALSE (undo.modified());
}

// However often the tick runs, the snapshot comes with the first tick 400 ms or
// more after the one that saw the change.
TEST (UndoHistory, TheQuietWaitCountsTimeNotTicks)
{
    const struct
    {
        const char* cadence;
        std::uint32_t everyMs;
        int ticksWithout; // after the tick that saw the change
    } kCases[] = {
        { "busy, every 25 ms", 25, 15 },
        { "idle, every 200 ms", 200, 1 },
        { "a host that stalls the message thread for a second", 1000, 0 },
        { "a tick every 10 ms", 10, 39 },
    };
    for (const auto& c : kCases)
    {
        const auto parts = startedParts();
        auto& undo = parts->undo;
        std::uint32_t now = 0xFFFFFE00u; // the counter wraps on the way
        parts->host.set (ParamIds::masterGain, -5.0f);
        undo.tick (now);
        for (int k = 0; k < c.ticksWithout; ++k)
            undo.tick (now += c.everyMs);
        EXPECT_EQ (undo.snapshots().size(), 1u) << c.cadence;
        undo.tick (now += c.everyMs);
        EXPECT_EQ (undo.snapshots().size(), 2u) << c.cadence;
    }
}

TEST (UndoHistory, CaptureAppendsOnlyChangedStatesAndKeepsTheNewest64)
{
    const auto parts = startedParts();
    // Pad notes are steps while "MidiLearn.xml" does not govern them.
    parts->midiLearn.setFileWrites (false);
    parts->midiLearn.file().deleteFile();
    auto& undo = parts->undo;
    undo.captureSnapshot();
    EXPECT_EQ (undo.snapshots().size(), 1u) << "an unchanged state is not captured twice";

    for (int k = 1; k <= 70; ++k)
    {
        parts->kit.setNote (0, k);
        undo.captureSnapshot();
    }
    ASSERT_EQ (undo.snapshots().size(), UndoHistory::kMaxSnapshots);

    // The stored pad note (a load lets the global MIDI-learn file win over it).
    const auto storedNote = [] (const StateSnapshot& snapshot) {
        for (const auto& child : snapshot.outline->children)
            if (child.tree != nullptr && child.tree->hasType ("mapping"))
                return (int) child.tree->getProperty ("note0");
        return -1;
    };
    EXPECT_EQ (storedNote (undo.snapshots().front()), 7) << "the oldest kept is the 7th edit";
    EXPECT_EQ (storedNote (undo.snapshots().back()), 70);
}
