// The machine worker alone: its thread runs the pass until stopped, automatic
// service, and a pause that restarts only a worker that ran.
#include "engine/MachineWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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
