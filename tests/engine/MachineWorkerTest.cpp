// The machine worker alone: its thread runs the pass until stopped, its waits
// between passes, automatic service, and a pause that restarts only a worker that ran.
#include "engine/MachineWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using tarvo::MachineWorker;

namespace
{
struct CountingWorker
{
    std::atomic<int> passes { 0 };
    std::atomic<bool> onOtherThread { false };
    std::thread::id testThread = std::this_thread::get_id();
    MachineWorker worker { [this] {
        onOtherThread.store (std::this_thread::get_id() != testThread);
        passes.fetch_add (1);
    } };

    // Waits (up to 5 s) until the pass has run `count` more times; false when it did not.
    bool passesRun (int count)
    {
        const int target = passes.load() + count;
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        while (passes.load() < target && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        return passes.load() >= target;
    }
};
} // namespace

TEST (MachineWorker, RepeatsThePassOnItsOwnThreadUntilStopped)
{
    CountingWorker w;
    EXPECT_FALSE (w.worker.isRunning());
    EXPECT_EQ (w.worker.threadName(), "TARVO service machines");
    EXPECT_EQ (w.passes.load(), 0) << "nothing runs before start";

    w.worker.start();
    EXPECT_TRUE (w.worker.isRunning());
    ASSERT_TRUE (w.passesRun (3));
    EXPECT_TRUE (w.onOtherThread.load());

    w.worker.stop();
    EXPECT_FALSE (w.worker.isRunning());
    const int after = w.passes.load();
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    EXPECT_EQ (w.passes.load(), after) << "no pass after stop returned";

    w.worker.stop(); // stopping a stopped worker is harmless
    w.worker.start();
    EXPECT_TRUE (w.passesRun (1)) << "a stopped worker starts again";
}

TEST (MachineWorker, AutomaticServiceDecidesWhetherPreparationStartsIt)
{
    CountingWorker w;
    EXPECT_TRUE (w.worker.autoService());
    w.worker.startIfAutomatic();
    EXPECT_TRUE (w.worker.isRunning());

    w.worker.setAutoService (false);
    EXPECT_FALSE (w.worker.isRunning()) << "switching it off stops the thread";
    w.worker.startIfAutomatic();
    EXPECT_FALSE (w.worker.isRunning());

    w.worker.setAutoService (true);
    EXPECT_TRUE (w.worker.isRunning()) << "switching it on starts the thread";
}

TEST (MachineWorker, PauseRestartsOnlyAWorkerThatRan)
{
    for (const bool running : { true, false })
    {
        SCOPED_TRACE (running ? "running" : "stopped");
        CountingWorker w;
        if (running)
            w.worker.start();
        {
            const MachineWorker::Pause outer (w.worker);
            EXPECT_FALSE (w.worker.isRunning());
            {
                const MachineWorker::Pause inner (w.worker); // found it stopped
                EXPECT_FALSE (w.worker.isRunning());
            }
            EXPECT_FALSE (w.worker.isRunning()) << "the inner pause restarts nothing";
        }
        EXPECT_EQ (w.worker.isRunning(), running);
    }
}

TEST (MachineWorker, NoPassRunsWhileAPauseHolds)
{
    CountingWorker w;
    w.worker.start();
    ASSERT_TRUE (w.passesRun (1));
    {
        const MachineWorker::Pause pause (w.worker);
        const int during = w.passes.load();
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        EXPECT_EQ (w.passes.load(), during);
    }
    EXPECT_TRUE (w.passesRun (1));
}

namespace
{
// Records each wait the worker asks for and returns at once; at its last wait it
// ends the worker's loop.
class RecordingWaiter : public MachineWorker::Waiter
{
public:
    explicit RecordingWaiter (int count) : limit (count) {}

    void wait (int ms) override
    {
        waits.push_back (ms);
        if ((int) waits.size() == limit)
        {
            juce::Thread::getCurrentThread()->signalThreadShouldExit();
            finished.signal();
        }
    }
    void wake() override {}

    std::vector<int> waits; // the worker's alone until it has stopped
    juce::WaitableEvent finished;

private:
    int limit;
};
} // namespace

// An idle worker waited 1 ms between passes: 2.3 % of a core for nothing. It keeps
// that cadence only while a pass leaves work, and otherwise waits for a wake.
TEST (MachineWorker, WaitsLongOnlyWhenNoWorkIsLeft)
{
    constexpr int kWaits = 6;
    const struct
    {
        const char* name;
        int passesWithWork; // -1: no work query given
        std::vector<int> waits;
    } cases[] = {
        { "idle", 0, std::vector<int> (kWaits, MachineWorker::kIdleWaitMs) },
        { "no work query", -1, std::vector<int> (kWaits, MachineWorker::kIdleWaitMs) },
        { "work left by three passes", 3,
          { 1, 1, 1, MachineWorker::kIdleWaitMs, MachineWorker::kIdleWaitMs, MachineWorker::kIdleWaitMs } },
    };
    for (const auto& c : cases)
    {
        auto waiter = std::make_unique<RecordingWaiter> (kWaits);
        auto& recorded = *waiter;
        std::atomic<int> passes { 0 };
        std::function<bool()> workLeft;
        if (c.passesWithWork >= 0)
            workLeft = [&passes, &c] { return passes.load() <= c.passesWithWork; };
        MachineWorker worker ([&passes] { passes.fetch_add (1); }, workLeft, std::move (waiter));
        worker.start();
        ASSERT_TRUE (recorded.finished.wait (5000)) << c.name;
        worker.stop();
        EXPECT_EQ (recorded.waits, c.waits) << c.name;
        EXPECT_EQ (passes.load(), kWaits) << c.name;
    }
}
