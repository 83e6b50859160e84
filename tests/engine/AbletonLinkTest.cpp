// The Ableton Link holder (its endpoint stays disabled: no network), the play
// head built from the shared timeline, and the join window with the tempo exchange.
#include "engine/AbletonLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

using tarvo::LinkTempoStep;
using Action = LinkTempoStep::Action;

namespace
{
// At 120 BPM two beats last one second, so at this rate a 512-sample block covers 2 * 512 / 48000,
// about 0.0213 beats. The block spans in the play head tests build on that figure.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kBlockBeats = 120.0 / 60.0 * kBlock / kRate; // at 120 BPM

// The audio side's capture gives Link's cached timeline while Link's own thread
// holds the client state, so a committed tempo may show a moment later.
double tempoOnceSettled (const LinkSync& sync, double expected)
{
    // Polls for up to five seconds. On a timeout the last tempo read is still returned, so the
    // caller's assertion fails with the real value instead of the test hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    double tempo = sync.capture().tempo;
    while (std::abs (tempo - expected) > 1e-9 && std::chrono::steady_clock::now() < until)
    {
        std::this_thread::yield();
        tempo = sync.capture().tempo;
    }
    return tempo;
}
} // namespace

TEST (LinkSyncHolder, StartsAt120AndClampsPushedTempo)
{
    LinkSync sync;
    EXPECT_FALSE (sync.isEnabled());
    EXPECT_EQ (sync.numPeers(), 0);
    auto c = sync.capture();
    EXPECT_TRUE (c.valid);
    EXPECT_DOUBLE_EQ (c.tempo, 120.0);

    // The kept column shows a range of 20 to 999 BPM. Each kept value differs from the one before
    // it, so the poll can't succeed on a tempo left over from the previous case.
    const struct { double asked, kept; } kCases[] = { { 133.5, 133.5 }, { 1500.0, 999.0 }, { 5.0, 20.0 }, { 175.0, 175.0 } };
    for (const auto& k : kCases)
    {
        sync.setTempo (k.asked);
        EXPECT_NEAR (tempoOnceSettled (sync, k.kept), k.kept, 1e-9) << k.asked;
    }
    EXPECT_FALSE (sync.isEnabled());
}

TEST (LinkSyncHolder, CaptureLooksOneBlockAhead)
{
    LinkSync sync; // 120 BPM: two beats a second
    sync.prepare (kRate, 480);             // 10 ms ahead
    const double near = sync.capture().beat;
    // The two look-aheads are 480 / 48000 = 0.01 s, or 0.02 beats, and 480000 / 48000 = 10 s, or
    // 20 beats.
    sync.prepare (kRate, 480000);          // 10 s ahead
    // If this call replaced the look-ahead, the second capture would land close to the first and
    // the difference below would be near zero instead of 20.
    sync.prepare (0.0, 0);                 // ignored
    const double far = sync.capture().beat;
    // Real time passes between the two captures and moves the beat on as well. Half a beat of
    // tolerance allows 250 ms for that.
    EXPECT_NEAR (far - near, 20.0 - 0.02, 0.5);
}

TEST (LinkPlayHead, ReportsOnlyPositionTempoAndPlaying)
{
    LinkPlayHead head;
    // Beat 20 is a multiple of four, so the head starts at once and its own position reads 0, not
    // the shared beat 20.
    head.follow (128.0, 20.0, true, kBlock, kRate);
    const auto pos = head.getPosition();
    ASSERT_TRUE (pos.hasValue());
    EXPECT_TRUE (pos->getIsPlaying());
    ASSERT_TRUE (pos->getPpqPosition().hasValue());
    EXPECT_DOUBLE_EQ (*pos->getPpqPosition(), 0.0);
    EXPECT_DOUBLE_EQ (*pos->getBpm(), 128.0);
    // The optional fields that have no value here must stay empty, so that a reader of the
    // position can tell "not given" from a real zero.
    EXPECT_FALSE (pos->getTimeSignature().hasValue());
    EXPECT_FALSE (pos->getHostTimeNs().hasValue());
    EXPECT_FALSE (pos->getTimeInSamples().hasValue());
    EXPECT_FALSE (pos->getPpqPositionOfLastBarStart().hasValue());
}

TEST (LinkPlayHead, StartWaitsForTheNextFourBeatBoundary)
{
    LinkPlayHead head;
    // The block covers 13.2 to about 13.22, short of the boundary at 16. The start is only pending
    // and the head's position stays at 0.
    head.follow (120.0, 13.2, true, kBlock, kRate);
    EXPECT_FALSE (head.playing);
    EXPECT_TRUE (head.startPending);
    EXPECT_DOUBLE_EQ (head.startBeat, 16.0);
    EXPECT_DOUBLE_EQ (head.beats, 0.0);

    head.follow (120.0, 16.0 - 2.0 * kBlockBeats, true, kBlock, kRate); // the span ends before 16
    EXPECT_FALSE (head.playing);

    // The block runs from 15.99 to about 16.011. Playing begins with the whole block, so the
    // position at its first sample is 15.99 - 16 = -0.01, and zero falls inside the block.
    head.follow (120.0, 15.99, true, kBlock, kRate); // 16 falls inside this block
    EXPECT_TRUE (head.playing);
    EXPECT_TRUE (head.started);
    EXPECT_FALSE (head.startPending);
    EXPECT_NEAR (head.beats, -0.01, 1e-12);

    head.follow (120.0, 17.5, true, kBlock, kRate);
    EXPECT_DOUBLE_EQ (head.startBeat, 16.0); // fixed once
    EXPECT_NEAR (head.beats, 1.5, 1e-12);
}

TEST (LinkPlayHead, StartOnOrJustBelowABoundaryIsImmediate)
{
    // One sample covers 2 / 48000, about 0.0000417 beats. From 15.999999 that reaches past 16,
    // from 15.9999 it does not. A beat just above 16 has missed the boundary and waits for 20,
    // while one within the tolerance below becomes the start beat itself, so its position is
    // exactly 0.
    const struct { double beat, startBeat; bool playing; } kCases[] = {
        { 16.0, 16.0, true },
        { 15.9999999999, 15.9999999999, true }, // within 1e-9 below 16
        { 0.0, 0.0, true },
        { 16.0000001, 20.0, false },
        { 15.999999, 16.0, true },  // 16 falls inside this one-sample block
        { 15.9999, 16.0, false },
    };
    for (const auto& k : kCases)
    {
        // The start beat is fixed by the first call that asks to run, so each case needs a fresh
        // head.
        LinkPlayHead head;
        head.follow (120.0, k.beat, true, 1, kRate); // a one-sample block
        EXPECT_DOUBLE_EQ (head.startBeat, k.startBeat) << k.beat;
        EXPECT_EQ (head.playing, k.playing) << k.beat;
        if (k.playing)
        {
            EXPECT_NEAR (head.beats, k.beat - k.startBeat, 1e-12) << k.beat;
        }
    }
}

TEST (LinkPlayHead, WithoutARunRequestItStandsAtZero)
{
    LinkPlayHead head;
    head.follow (120.0, 21.0, true, kBlock, kRate);
    EXPECT_DOUBLE_EQ (head.startBeat, 24.0);
    // Dropping the run request also drops the pending start at 24, yet the head keeps following
    // the tempo. Had 24 survived, the next call at beat 25 would play at once.
    head.follow (90.0, 25.0, false, kBlock, kRate);
    EXPECT_FALSE (head.playing);
    EXPECT_FALSE (head.started);
    EXPECT_DOUBLE_EQ (head.beats, 0.0);
    EXPECT_DOUBLE_EQ (head.tempo, 90.0);

    head.follow (120.0, 25.0, true, kBlock, kRate); // a new start, a new boundary
    EXPECT_DOUBLE_EQ (head.startBeat, 28.0);

    head.follow (120.0, 28.5, true, kBlock, kRate);
    ASSERT_TRUE (head.playing);
    // Without this call the start at 28 would still hold and beat 29 would read as position 1.
    // Forgetting it makes the head wait again, for 32.
    head.forgetStart(); // Link drives the play head again after a pause
    head.follow (120.0, 29.0, true, kBlock, kRate);
    EXPECT_FALSE (head.playing);
    EXPECT_DOUBLE_EQ (head.startBeat, 32.0);
}

TEST (LinkTempoExchange, AloneTheTempoIsPushedAtTheEndOfTheJoinWindow)
{
    tarvo::LinkJoinWindow window;
    std::uint32_t now = 5000;
    window.openAt (now);
    double pushed = 0.0;
    // Ticks 1 to 59 reach 1475 ms, still inside the window. They return no action but already
    // write the local tempo into pushed.
    for (int i = 1; i < 60; ++i)
    {
        const auto step = tarvo::linkTempoTick (window, now += 25, pushed, 120.0, 120.0, 0);
        ASSERT_EQ (step.action, Action::none) << i;
        EXPECT_DOUBLE_EQ (pushed, 120.0);
    }
    // Tick 60 reaches 1500 ms and closes the window. It pushes although pushed already equals the
    // local tempo, so the push comes from the closing and not from a change.
    const auto last = tarvo::linkTempoTick (window, now += 25, pushed, 120.0, 120.0, 0);
    EXPECT_EQ (last.action, Action::push) << "1.5 s after the window opened";
    EXPECT_DOUBLE_EQ (last.bpm, 120.0);
    EXPECT_FALSE (window.open);

    EXPECT_EQ (tarvo::linkTempoTick (window, now += 25, pushed, 120.0, 120.0, 0).action, Action::none);
    const auto moved = tarvo::linkTempoTick (window, now += 25, pushed, 140.0, 120.0, 0);
    EXPECT_EQ (moved.action, Action::push);
    EXPECT_DOUBLE_EQ (moved.bpm, 140.0);
    EXPECT_DOUBLE_EQ (pushed, 140.0);
}

// The window lasts 1.5 s however often the tick looks at it.
TEST (LinkTempoExchange, TheJoinWindowCountsTimeNotTicks)
{
    // The window closes on the first tick at or after 1500 ms. At 25 ms that is tick 60, at 200 ms
    // tick 8 (1600 ms), at 700 ms tick 3 (2100 ms) and at 10 ms tick 150.
    const struct
    {
        const char* cadence;
        std::uint32_t everyMs;
        int ticksInside; // ticks that find the window still open
    } kCases[] = {
        { "busy, every 25 ms", 25, 59 },
        { "idle, every 200 ms", 200, 7 },
        { "late ticks, every 700 ms", 700, 2 },
        { "every 10 ms", 10, 149 },
    };
    for (const auto& c : kCases)
    {
        tarvo::LinkJoinWindow window;
        // This start is 1024 ms before the 32-bit wrap, so the 1500 ms end falls at counter value
        // 476. Elapsed time has to come from an unsigned difference, since comparing against that
        // end directly would close the window at once.
        std::uint32_t now = 0xFFFFFC00u; // the counter wraps on the way
        window.openAt (now);
        double pushed = 0.0;
        for (int i = 0; i < c.ticksInside; ++i)
            ASSERT_EQ (tarvo::linkTempoTick (window, now += c.everyMs, pushed, 128.0, 120.0, 0).action, Action::none)
                << c.cadence << ", tick " << i;
        EXPECT_EQ (tarvo::linkTempoTick (window, now += c.everyMs, pushed, 128.0, 120.0, 0).action, Action::push) << c.cadence;
        EXPECT_FALSE (window.open) << c.cadence;
    }
}

TEST (LinkTempoExchange, APeerFoundInTheWindowLendsItsTempo)
{
    tarvo::LinkJoinWindow window;
    std::uint32_t now = 0;
    window.openAt (now);
    double pushed = 0.0;
    for (int i = 0; i < 10; ++i)
        tarvo::linkTempoTick (window, now += 25, pushed, 120.0, 120.0, 0);
    // The peer shows up after 275 ms, well before the window would run out. Finding it ends the
    // window early, and the earlier ticks have left pushed equal to the local tempo.
    const auto step = tarvo::linkTempoTick (window, now += 25, pushed, 120.0, 175.0, 1);
    EXPECT_FALSE (window.open);
    EXPECT_EQ (step.action, Action::adopt);
    EXPECT_DOUBLE_EQ (step.bpm, 175.0);
}

TEST (LinkTempoExchange, PeersOnTheFirstTickGetTheLocalTempo)
{
    tarvo::LinkJoinWindow window;
    window.openAt (0);
    double pushed = 0.0;
    // No tick has run before this one, so pushed is still 0. With the same tempos as in the test
    // above, the local one now wins.
    const auto step = tarvo::linkTempoTick (window, 25, pushed, 120.0, 175.0, 2);
    EXPECT_EQ (step.action, Action::push);
    EXPECT_DOUBLE_EQ (step.bpm, 120.0);
    EXPECT_FALSE (window.open);
}

TEST (LinkTempoExchange, SharedTempoIsAdoptedWithinTheClampAndTheDeadBand)
{
    // Adopted tempos are limited to 20 to 300 BPM, a narrower top than the 999 the holder keeps. A
    // difference of 0.004 causes no action, and neither does a shared tempo of 0. In both cases
    // bpm stays 0.
    const struct { double local, shared; Action action; double bpm; } kCases[] = {
        { 120.0, 600.0, Action::adopt, 300.0 },
        { 120.0, 10.0, Action::adopt, 20.0 },
        { 120.0, 133.5, Action::adopt, 133.5 },
        { 120.0, 120.004, Action::none, 0.0 },
        { 120.0, 0.0, Action::none, 0.0 }, // no capture yet
    };
    for (const auto& k : kCases)
    {
        tarvo::LinkJoinWindow closed;
        // Starting with pushed equal to the local tempo rules out a local change, so only the
        // shared tempo can cause an action.
        double pushed = k.local;
        const auto step = tarvo::linkTempoTick (closed, 0, pushed, k.local, k.shared, 1);
        EXPECT_EQ (step.action, k.action) << k.shared;
        EXPECT_DOUBLE_EQ (step.bpm, k.bpm) << k.shared;
        EXPECT_DOUBLE_EQ (pushed, k.local) << k.shared; // the processor stores the adopted value
    }

    tarvo::LinkJoinWindow closed;
    double pushed = 120.0;
    EXPECT_EQ (tarvo::linkTempoTick (closed, 0, pushed, 120.004, 130.0, 1).action, Action::adopt); // local move within the band
}
