#include "engine/MachineWorker.h"

namespace tarvo
{
namespace
{
// The worker whose gate this thread holds (through a Turn or a Pause), if any:
// a state load from within a tick, or a tick within a pause, must not wait for itself.
thread_local const MachineWorker* gateHolder = nullptr;
} // namespace

// Holds the gate exclusively unless this thread holds it already.
class GateHold
{
public:
    explicit GateHold (MachineWorker& worker) : outer (gateHolder)
    {
        if (outer == &worker)
            return;
        lock = std::unique_lock<std::shared_mutex> (worker.gate);
        gateHolder = &worker;
    }

    ~GateHold()
    {
        if (lock.owns_lock())
            gateHolder = outer;
    }

private:
    std::unique_lock<std::shared_mutex> lock;
    const MachineWorker* outer;
    JUCE_DECLARE_NON_COPYABLE (GateHold)
};

namespace
{
class EventWaiter : public MachineWorker::Waiter
{
public:
    void wait (int ms) override { event.wait (ms); }
    void wake() override { event.signal(); }

private:
    juce::WaitableEvent event;
};
} // namespace

class MachineWorker::Thread : public juce::Thread
{
public:
    Thread (std::function<void()> p, std::function<bool()> left, std::unique_ptr<Waiter> w)
        : juce::Thread ("TARVO service machines"), pass (std::move (p)), workLeft (std::move (left)),
          waiter (w != nullptr ? std::move (w) : std::make_unique<EventWaiter>())
    {
    }
    ~Thread() override { stop(); }

    void run() override
    {
        while (! threadShouldExit())
        {
            pass();
            waiter->wait (workLeft && workLeft() ? kBusyWaitMs : kIdleWaitMs);
        }
    }

    void wake() { waiter->wake(); }

    // A pass checks the exit request between tracks, so it ends within the
    // limit; should one machine build take longer, the wait goes on rather than
    // killing a thread that may hold a lock.
    void stop()
    {
        if (! isThreadRunning())
            return;
        signalThreadShouldExit();
        waiter->wake();
        if (! waitForThreadToExit (kStopMs))
            waitForThreadToExit (-1);
    }

private:
    std::function<void()> pass;
    std::function<bool()> workLeft;
    std::unique_ptr<Waiter> waiter;
};

MachineWorker::MachineWorker (std::function<void()> pass, std::function<bool()> workLeft, std::unique_ptr<Waiter> waiter)
    : thread (std::make_unique<Thread> (
          [this, p = std::move (pass)]
          {
              if (const Turn turn { *this }; turn)
                  p();
          },
          std::move (workLeft), std::move (waiter)))
{
}

MachineWorker::~MachineWorker() = default;

void MachineWorker::start()
{
    thread->startThread (juce::Thread::Priority::high);
}

void MachineWorker::stop()
{
    thread->stop();
}

void MachineWorker::wake()
{
    thread->wake();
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
    const GateHold hold (*this);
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

MachineWorker::Pause::Pause (MachineWorker& w, Restart restart)
    : worker (w), hold (std::make_unique<GateHold> (w))
{
    restartAfter = restart == Restart::whenAutomatic ? worker.automatic
                   : restart == Restart::whenItRan   ? worker.isRunning()
                                                     : false;
    worker.stop();
}

MachineWorker::Pause::~Pause()
{
    if (restartAfter)
        worker.start();
}

MachineWorker::Turn::Turn (MachineWorker& worker) : outer (gateHolder)
{
    if (outer == &worker)
    {
        granted = true;
        return;
    }
    lock = std::shared_lock<std::shared_mutex> (worker.gate, std::try_to_lock);
    granted = lock.owns_lock();
    if (granted)
        gateHolder = &worker;
}

MachineWorker::Turn::~Turn()
{
    if (lock.owns_lock())
        gateHolder = outer;
}
} // namespace tarvo
