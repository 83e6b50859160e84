#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

namespace tarvo
{
// A message the processor raises on its own, with a change counter that the
// user interface compares with the value it saw last. Posted on the message
// thread or on the host's thread during a state load; never on the audio thread.
class StatusLine
{
public:
    void post (const juce::String& message)
    {
        const std::lock_guard<std::mutex> guard (lock);
        text = message;
        changes.fetch_add (1);
    }

    juce::String message() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return text;
    }

    int changeCount() const noexcept { return changes.load(); }

private:
    mutable std::mutex lock;
    juce::String text;
    std::atomic<int> changes { 0 };
};
} // namespace tarvo
