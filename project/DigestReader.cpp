/*
 * Turns queued files into digests, one per readNext() call, driven either by the worker thread or
 * by finishQueued(). A file passes from queued to reading to done, and each step is made under the
 * one lock, but the read itself runs outside it, so that queue(), take() and busy() don't wait for
 * the disk. The worker sleeps while nothing is queued until queue() wakes it.
 */
#include "project/DigestReader.h"

#include <algorithm>
#include <utility>

namespace tarvo
{
class DigestReader::Worker : public juce::Thread
{
public:
    explicit Worker (DigestReader& r) : juce::Thread ("preset digests"), reader (r) {}

    void run() override
    {
        // A notify() that lands between an empty readNext() and the wait is not lost: the thread's
        // event stays set, so wait() returns at once.
        while (! threadShouldExit())
            if (! reader.readNext())
                wait (-1);
    }

private:
    DigestReader& reader;
};

DigestReader::DigestReader (Mode mode)
{
    if (mode == Mode::ownThread)
    {
        worker = std::make_unique<Worker> (*this);
        worker->startThread (juce::Thread::Priority::low);
    }
}

DigestReader::~DigestReader()
{
    if (worker == nullptr)
        return;
    {
        const std::lock_guard<std::mutex> held (lock);
        queued.clear();
    }
    worker->signalThreadShouldExit();
    worker->notify();
    worker->stopThread (-1); // a read under way ends by itself
}

void DigestReader::queue (const juce::File& file)
{
    {
        const std::lock_guard<std::mutex> held (lock);
        if (std::find (queued.begin(), queued.end(), file) != queued.end() || reading.contains (file))
            return;
        queued.push_back (file);
    }
    if (worker != nullptr)
        worker->notify();
}

bool DigestReader::readNext()
{
    juce::File file;
    {
        const std::lock_guard<std::mutex> held (lock);
        if (queued.empty())
            return false;
        file = queued.front();
        queued.pop_front();
        reading.add (file);
    }
    // Stamped before the read: if the file changes meanwhile, a later stamp differs from this one
    // and shows the digest to be stale.
    Read read { file, fileStampOf (file), nullptr };
    read.digest = std::make_shared<const PresetDigest> (readPresetDigest (file));
    {
        const std::lock_guard<std::mutex> held (lock);
        reading.removeFirstMatchingValue (file);
        done.push_back (std::move (read));
    }
    idle.notify_all();
    return true;
}

std::vector<DigestReader::Read> DigestReader::take()
{
    const std::lock_guard<std::mutex> held (lock);
    return std::exchange (done, {});
}

bool DigestReader::busy() const
{
    const std::lock_guard<std::mutex> held (lock);
    return ! queued.empty() || ! reading.isEmpty() || ! done.empty();
}

void DigestReader::finishQueued()
{
    while (readNext())
        ;
    std::unique_lock<std::mutex> held (lock);
    // An empty queue is not enough, as the worker may still hold the last file in reading.
    idle.wait (held, [this] { return reading.isEmpty(); });
}
} // namespace tarvo
