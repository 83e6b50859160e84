#include "engine/MachineWorker.h"

namespace tarvo
{
class MachineWorker::Thread : public juce::Thread
{
public:
    explicit Thread (std::function<void()> p) : juce::Thread ("TARVO service machines"), pass (std::move (p)) {}
    ~Thread() override { stop(); }

    void run() override
    {
        while (! threadShouldExit())
        {
            pass();
            wait (1);
        }
    }

    // A pass checks the exit request between tracks, so it ends within the
    // limit; should one machine build take longer, the wait goes on rather than
    // killing a thread that may hold a lock.
    void stop()
    {
        if (! isThreadRunning())
            return;
        signalThreadShouldExit();
        notify();
        if (! waitForThreadToExit (kStopMs))
            waitForThreadToExit (-1);
    }

private:
    std::function<void()> pass;
};

MachineWorker::MachineWorker (std::function<void()> pass) : thread (std::make_unique<Thread> (std::move (pass))) {}

MachineWorker::~MachineWorker() = default;

void MachineWorker::start()
{
    thread->startThread (juce::Thread::Priority::high);
}

void MachineWorker::stop()
{
    thread->stop();
}

juce::String MachineWorker::threadName() const
{
    return thread->getThreadName();
}

bool MachineWorker::isRunning() const
{
    return thread->isThreadRunning();
}

void MachineWorker::setAutoService (bool on)
{
    automatic = on;
    if (on)
        start();
    else
        stop();
}

void MachineWorker::startIfAutomatic()
{
    if (automatic)
        start();
}

MachineWorker::Pause::Pause (MachineWorker& w) : worker (w), wasRunning (w.isRunning())
{
    if (wasRunning)
        worker.stop();
}

MachineWorker::Pause::~Pause()
{
    if (wasRunning)
        worker.start();
}
} // namespace tarvo
