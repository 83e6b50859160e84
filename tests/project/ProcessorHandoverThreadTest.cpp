// The message thread edits and publishes patterns while the audio thread
// processes blocks: every edit arrives, in order, and none moves the play head.
#include "project/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kSamplesPerStep = 6000; // 120 BPM at 48 kHz
constexpr int kEdits = 300;

bool sameStep (const seq::Step& a, const seq::Step& b)
{
    if (a.trig != b.trig || a.velocity != b.velocity || a.micro != b.micro || a.probability != b.probability
        || a.slide != b.slide || a.mute != b.mute || a.accent != b.accent || a.ratchet != b.ratchet
        || a.condition != b.condition || a.lockCount != b.lockCount)
        return false;
    // The counts are equal by now, so one bound serves both steps. Slots past the count are
    // ignored, and the order of the locks matters.
    for (int k = 0; k < a.lockCount; ++k)
        if (a.locks[k].param != b.locks[k].param || a.locks[k].value != b.locks[k].value)
            return false;
    return true;
}

bool samePattern (const seq::Pattern& a, const seq::Pattern& b)
{
    for (int t = 0; t < seq::kTracks; ++t)
    {
        const auto &x = a.tracks[t], &y = b.tracks[t];
        if (x.length != y.length || x.speed != y.speed || x.direction != y.direction || x.patternLocks.mask != y.patternLocks.mask)
            return false;
        // Steps past the track's length are compared too, since edit() picks its step without
        // regard to the length.
        for (int s = 0; s < seq::kMaxSteps; ++s)
            if (! sameStep (x.steps[s], y.steps[s]))
                return false;
    }
    return true;
}

// Edit k of the bank's pattern 0: a mark that only grows, a toggled step and a lock.
void edit (seq::Pattern& pattern, int k)
{
    // Edit 150 writes 0.5 and edit 300 exactly 1, which the test expects to find at the end.
    pattern.tracks[15].steps[0].velocity = (float) k / kEdits;
    // Only tracks 1 to 14 are toggled, which leaves the kicks on track 0 and the mark on track 15
    // intact.
    auto& step = pattern.tracks[1 + k % 14].steps[k % seq::kMaxSteps];
    step.trig = step.trig ? 0 : 1;
    step.setLock (k % seq::kLockTargets, (float) (k % 7) / 7.0f);
}

// What the audio thread saw, checked after each block.
struct AudioLog
{
    int blocks = 0;
    int kicks = 0;
    int misplacedKicks = 0;
    int positionJumps = 0;
    int markWentBack = 0;
    float lastMark = -1.0f;

    // Must run once after each block from the first on, because the sample position is worked out
    // from the number of calls.
    void afterBlock (TarvoAudioProcessor& p, int blockSize)
    {
        const long start = (long) blocks * blockSize;
        ++blocks;
        // In steps, and it does not wrap at the pattern's end: after 200 blocks it is 102400 /
        // 6000 = 17.07, not 1.07.
        const double expected = (double) blocks * blockSize / kSamplesPerStep;
        if (std::abs (p.getSequencer().position.load() - expected) > 1e-9)
            ++positionJumps;
        for (int i = 0; i < p.getSequencer().eventCount(); ++i)
        {
            const auto& e = p.getSequencer().eventData()[i];
            if (e.track != 0)
                continue;
            ++kicks;
            // The twelfth block starts at 5632, so the kick of step 1 has to come at offset 368,
            // which makes 6000.
            if ((start + e.offset) % kSamplesPerStep != 0)
                ++misplacedKicks;
        }
        const float mark = p.getSequencer().playingPattern().tracks[15].steps[0].velocity;
        // The mark may stay the same over several blocks or skip values when a newer copy replaces
        // a waiting one. Only a smaller value means that an older copy arrived after a newer one.
        if (mark < lastMark)
            ++markWentBack;
        lastMark = mark;
    }
};
} // namespace

TEST (PatternHandOverThreads, EditsPublishedWhileBlocksRunArriveInOrderAndKeepThePlayHead)
{
    ProcessorRig rig (true); // the worker collects the retired copies
    seq::Pattern pattern;
    for (int s = 0; s < 16; ++s)
        pattern.tracks[0].steps[s].trig = 1; // a kick on every step marks the grid
    pattern.tracks[15].steps[0].velocity = 0.0f;
    rig.play (pattern);

    std::atomic<bool> editing { true };
    AudioLog log;
    std::thread audio ([&] {
        // At least 200 blocks, or 102400 samples, so the run passes the pattern's end at 96000
        // even if the edits finish early.
        while (editing.load() || log.blocks < 200)
        {
            rig.block();
            log.afterBlock (rig.p, ProcessorRig::kBlock);
        }
    });

    int deferred = 0;
    for (int k = 1; k <= kEdits; ++k)
    {
        edit (rig.p.getPatterns().pattern (0), k);
        rig.p.getPatterns().push();
        while (rig.p.getPatterns().publishDeferred()) // the tick's retry, sooner
        {
            ++deferred;
            std::this_thread::sleep_for (std::chrono::microseconds (100));
            rig.p.getPatterns().push();
        }
        std::this_thread::sleep_for (std::chrono::microseconds (50));
    }
    // Cleared before the join, or the audio loop would not end. After the join this thread alone
    // uses the log and the sequencer's playing copy.
    editing.store (false);
    audio.join();

    rig.block(); // takes a copy still waiting in the install slot
    log.afterBlock (rig.p, ProcessorRig::kBlock);
    EXPECT_TRUE (samePattern (rig.p.getSequencer().playingPattern(), rig.p.getPatterns().pattern (0))) << "an edit was lost";
    EXPECT_EQ (rig.p.getSequencer().playingPattern().tracks[15].steps[0].velocity, 1.0f);
    EXPECT_EQ (log.markWentBack, 0);
    EXPECT_EQ (log.positionJumps, 0);
    EXPECT_EQ (log.misplacedKicks, 0);
    const long samples = (long) log.blocks * ProcessorRig::kBlock;
    // Counts the steps that begin before the last sample ends. For 201 blocks, 102911 / 6000 + 1 =
    // 18 kicks, at 0 to 102000; the minus one leaves out a step that would begin exactly at the
    // end.
    EXPECT_EQ (log.kicks, (int) ((samples - 1) / kSamplesPerStep + 1)) << "the grid kept every kick";
    EXPECT_EQ (rig.p.getSequencer().urgentFrees(), 0u);
    RecordProperty ("deferredPublications", deferred);
}
