// A drag edits the state from its press to its release: the undo history takes it as one
// step however long the message thread stalls in its middle (ticks whose gaps pass 400 ms
// with nothing new), counts the quiet time from the release, and a capture that cannot wait
// (UNDO, a host's load on either thread) takes the drag so far as one step, the rest of the
// drag a step of its own. A gesture whose release never comes holds the captures back only
// while its state keeps changing. The host's thread is run under ThreadSanitizer by scripts/tsan.
#include "project/EditGestures.h"
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr float kStart = 0.2f;
constexpr float kClose = 1e-3f; // a value as the parameter and a restored step round it

// A knob dragged on the panel: the undo history told of the gesture, the knob's
// parameter written at each move with the processor's tick after it.
struct KnobDrag
{
    ProcessorRig rig;
    EditGesture gesture { rig.p.getUndo() };

    // The knob at its start, captured.
    KnobDrag()
    {
        turn (kStart);
        settle();
    }
    juce::RangedAudioParameter& knob() { return rig.param (ParamIds::level (3)); }
    float value() { return knob().getValue(); }
    void turn (float v) { knob().setValueNotifyingHost (v); }
    void move (float v)
    {
        turn (v);
        rig.tick();
    }
    // The message thread stalls: its next tick comes this late, with nothing new.
    void stall (juce::uint32 ms)
    {
        rig.now += ms;
        rig.p.tick();
    }
    // Ticks with nothing new for so long.
    void quiet (juce::uint32 ms)
    {
        for (const auto end = rig.now + ms; rig.now + TarvoAudioProcessor::kTickMs <= end;)
            rig.tick();
    }
    void settle() { quiet (UndoHistory::kQuietMs + TarvoAudioProcessor::kTickMs); }
    // The drag begun, one move, then the knob held still for so long.
    void holdStill (juce::uint32 ms)
    {
        gesture.begin();
        move (0.3f);
        quiet (ms);
    }
    // The first half of a drag from the start, a stall, the second half up to `to`.
    void stalledDrag (float to, juce::uint32 stallMs = 1000)
    {
        gesture.begin();
        for (const float v : { 0.22f, 0.25f, 0.27f })
            move (v);
        stall (stallMs);
        for (const float v : { 0.3f, 0.32f, to })
            move (v);
    }
    // The rest of a drag under way: a move, a stall, a move to `to`, the release and the quiet after it.
    void endDrag (float through, float to)
    {
        move (through);
        stall (1000);
        move (to);
        gesture.end();
        settle();
    }
    int steps() { return (int) rig.p.getUndo().snapshots().size(); }
    bool undo() { return rig.p.getUndo().undo(); }
    bool redo() { return rig.p.getUndo().redo(); }
};

// A state another instance saved: another master gain, the knob elsewhere.
juce::MemoryBlock otherInstanceState()
{
    ProcessorRig other;
    other.set (ParamIds::masterGain, -6.0f);
    other.param (ParamIds::level (3)).setValueNotifyingHost (0.9f);
    juce::MemoryBlock state;
    other.p.getStateInformation (state);
    return state;
}

struct HostThread
{
    const char* name;
    std::function<void (std::function<void()>)> run;
};

const HostThread kHostThreads[] = {
    { "the message thread", [] (std::function<void()> load) { load(); } },
    { "the host's own thread", [] (std::function<void()> load) { std::thread (std::move (load)).join(); } },
};
} // namespace

// Stalls of half a second to five seconds in the middle of a drag take no step: the release
// and the quiet after it make the whole drag one step, which one UNDO takes back.
TEST (UndoDragStep, ADragIsOneStepHoweverLongTheMessageThreadStallsInItsMiddle)
{
    for (const juce::uint32 stallMs : { 500u, 1000u, 5000u })
    {
        SCOPED_TRACE (testing::Message() << "a stall of " << stallMs << " ms");
        KnobDrag d;
        const int before = d.steps();
        d.stalledDrag (0.35f, stallMs);
        d.quiet (UndoHistory::kQuietMs);
        EXPECT_EQ (d.steps(), before) << "a step was taken while the pointer still holds the knob";
        d.gesture.end();
        d.settle();
        EXPECT_EQ (d.steps(), before + 1);
        ASSERT_TRUE (d.undo());
        EXPECT_NEAR (d.value(), kStart, kClose) << "UNDO left the knob half turned";
        ASSERT_TRUE (d.redo());
        EXPECT_NEAR (d.value(), 0.35f, kClose);
    }
}

// The last move, 350 ms still with the knob held, the release: the capture comes 400 ms after
// the release, not after the last move.
TEST (UndoDragStep, TheQuietTimeCountsFromTheRelease)
{
    KnobDrag d;
    const int before = d.steps();
    d.holdStill (350);
    d.gesture.end();
    d.quiet (UndoHistory::kQuietMs - TarvoAudioProcessor::kTickMs);
    EXPECT_EQ (d.steps(), before) << "the quiet time counted from the last move";
    EXPECT_TRUE (d.rig.p.getUndo().captureWaits());
    d.quiet (2 * TarvoAudioProcessor::kTickMs);
    EXPECT_EQ (d.steps(), before + 1);
    EXPECT_FALSE (d.rig.p.getUndo().captureWaits());
}

// UNDO mid-drag (a key or a learned note while the pointer holds the knob) takes the drag so
// far as one step and gives the start back; the rest of the drag is a step of its own.
TEST (UndoDragStep, UndoMidDragTakesTheDragSoFarAsOneStep)
{
    KnobDrag d;
    d.stalledDrag (0.35f);
    ASSERT_TRUE (d.undo());
    EXPECT_NEAR (d.value(), kStart, kClose) << "UNDO mid-drag left the knob half turned";
    ASSERT_TRUE (d.redo());
    EXPECT_NEAR (d.value(), 0.35f, kClose);

    d.endDrag (0.4f, 0.5f);
    ASSERT_TRUE (d.undo());
    EXPECT_NEAR (d.value(), 0.35f, kClose) << "the rest of the drag is not one step";
    ASSERT_TRUE (d.undo());
    EXPECT_NEAR (d.value(), kStart, kClose);
}

// A host's load mid-drag, on either thread: UNDO after it gives the drag so far, UNDO again
// the start; what the drag does after the load is a step of its own.
TEST (UndoDragStep, AHostLoadMidDragTakesTheDragSoFarAsOneStep)
{
    const auto loaded = otherInstanceState();
    for (const auto& thread : kHostThreads)
    {
        SCOPED_TRACE (thread.name);
        KnobDrag d;
        d.stalledDrag (0.35f);
        thread.run ([&] { d.rig.p.setStateInformation (loaded.getData(), (int) loaded.getSize()); });
        d.rig.tick();
        const float afterLoad = d.value();
        ASSERT_NEAR (afterLoad, 0.9f, kClose);
        d.endDrag (0.6f, 0.7f);

        ASSERT_TRUE (d.undo());
        EXPECT_NEAR (d.value(), afterLoad, kClose) << "the drag after the load is not one step";
        ASSERT_TRUE (d.undo());
        EXPECT_NEAR (d.value(), 0.35f, kClose) << "the work before the load";
        ASSERT_TRUE (d.undo());
        EXPECT_NEAR (d.value(), kStart, kClose) << "the drag before the load became two steps";
        ASSERT_TRUE (d.redo());
        ASSERT_TRUE (d.redo());
        ASSERT_TRUE (d.redo());
        EXPECT_NEAR (d.value(), 0.7f, kClose);
    }
}

// A gesture whose release never comes (its editor lost it) holds the captures back while its
// state keeps changing, and no longer once the state has stayed unchanged for the bound.
TEST (UndoDragStep, AGestureWithoutItsReleaseHoldsCapturesBackForABoundedTime)
{
    KnobDrag d;
    const int before = d.steps();
    d.holdStill (UndoHistory::kLostReleaseMs - TarvoAudioProcessor::kTickMs);
    EXPECT_EQ (d.steps(), before);
    d.quiet (2 * TarvoAudioProcessor::kTickMs);
    EXPECT_EQ (d.steps(), before + 1) << "a lost release stops the captures";
    ASSERT_TRUE (d.undo());
    EXPECT_NEAR (d.value(), kStart, kClose);
}
