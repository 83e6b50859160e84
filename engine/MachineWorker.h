#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace tarvo
{
class GateHold;

// The worker "TARVO service machines": repeats a pass (the machine swaps) until
// told to exit. After a pass that leaves work for the next one (a swap still to
// make, a retired pair or pattern to free) it waits 1 ms; otherwise until the
// message thread asks for a swap, at most kIdleWaitMs: what the audio thread
// retires (it only sets atomics) waits no longer than that. Started, stopped and
// paused on the message thread or the host's preparing thread; the pass runs on
// the worker.
//
// A gate keeps the passes and the 25 ms tick (each holding a Turn) apart from a
// preparation or a state load (each holding a Pause), whatever threads they
// run on: a pass never builds a pair at a rate being changed.
class MachineWorker
{
public:
    static constexpr int kStopMs = 200;
    static constexpr int kBusyWaitMs = 1;
    static constexpr int kIdleWaitMs = 20;

    // How the worker waits between passes; a test puts in one that records the waits.
    class Waiter
    {
    public:
        virtual ~Waiter() = default;
        // Returns once woken, or after `ms`.
        virtual void wait (int ms) = 0;
        // Ends the wait under way, or the next one, at once. May lock.
        virtual void wake() = 0;
    };

    // `workLeft`, asked on the worker after each pass, says whether the next pass
    // has work (none given: never). Without a waiter the worker waits on an event.
    explicit MachineWorker (std::function<void()> pass, std::function<bool()> workLeft = {},
                            std::unique_ptr<Waiter> waiter = {});
    ~MachineWorker();

    // A swap was asked for: the next pass runs now. Any thread but the audio
    // thread (the wake may lock).
    void wake();

    void start();
    // Asks the thread to exit and waits for it.
    void stop();
    bool isRunning() const;
    juce::String threadName() const;

    // Automatic service: the worker runs whenever the processor is prepared.
    void setAutoService (bool on);
    bool autoService() const noexcept { return automatic; }
    // Starts the worker when automatic service is on.
    void startIfAutomatic();

    // Holds the gate (waiting for a pass or a tick under way to end) and stops
    // the worker for its lifetime; afterwards restarts it as `restart` says.
    class Pause
    {
    public:
        enum class Restart { never, whenItRan, whenAutomatic };

        explicit Pause (MachineWorker& worker, Restart restart = Restart::whenItRan);
        ~Pause();

    private:
        MachineWorker& worker;
        std::unique_ptr<GateHold> hold;
        bool restartAfter = false;
        JUCE_DECLARE_NON_COPYABLE (Pause)
    };

    // The right to run a pass or a tick, refused (without waiting) while a
    // Pause is held on another thread.
    class Turn
    {
    public:
        explicit Turn (MachineWorker& worker);
        ~Turn();
        explicit operator bool() const noexcept { return granted; }

    private:
        std::shared_lock<std::shared_mutex> lock;
        const MachineWorker* outer = nullptr;
        bool granted = false;
        JUCE_DECLARE_NON_COPYABLE (Turn)
    };

private:
    friend class GateHold;
    class Thread;
    std::unique_ptr<Thread> thread;
    std::shared_mutex gate;
    bool automatic = true;
};
} // namespace tarvo
