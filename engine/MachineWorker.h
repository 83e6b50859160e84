#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace tarvo
{
// The worker "TARVO service machines": repeats a pass (the machine swaps) and
// waits 1 ms until told to exit. Started, stopped and paused on the message
// thread or the host's preparing thread; the pass runs on the worker.
class MachineWorker
{
public:
    static constexpr int kStopMs = 200;

    explicit MachineWorker (std::function<void()> pass);
    ~MachineWorker();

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

    // Stops the worker for its lifetime and restarts it afterwards when it ran.
    class Pause
    {
    public:
        explicit Pause (MachineWorker& worker);
        ~Pause();

    private:
        MachineWorker& worker;
        bool wasRunning = false;
        JUCE_DECLARE_NON_COPYABLE (Pause)
    };

private:
    class Thread;
    std::unique_ptr<Thread> thread;
    bool automatic = true;
};
} // namespace tarvo
