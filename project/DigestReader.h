#pragma once

#include "project/FileStamp.h"
#include "project/PresetDigest.h"

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace tarvo
{
// Reads whole preset files (readPresetDigest) one after the other, off the message
// thread: on a low-priority thread of its own, or, made by hand, only when
// finishQueued() runs. queue(), take() and busy() from the message thread; the
// thread stops on destruction, dropping what is still queued. Never the audio thread.
class DigestReader
{
public:
    enum class Mode { ownThread, byHand };

    struct Read
    {
        juce::File file;
        FileStamp stamp; // taken before the read
        std::shared_ptr<const PresetDigest> digest;
    };

    explicit DigestReader (Mode mode);
    ~DigestReader();

    // A file already queued or being read is not queued again.
    void queue (const juce::File& file);
    // The reads done since the last take.
    std::vector<Read> take();
    // Files queued, being read, or read and not taken.
    bool busy() const;
    // Reads what is queued on the calling thread and waits for a read under way.
    void finishQueued();

private:
    class Worker;

    // Reads the next queued file; false when none is queued.
    bool readNext();

    mutable std::mutex lock;
    std::condition_variable idle;
    std::deque<juce::File> queued;
    juce::Array<juce::File> reading;
    std::vector<Read> done;
    std::unique_ptr<Worker> worker;

    JUCE_DECLARE_NON_COPYABLE (DigestReader)
};
} // namespace tarvo
