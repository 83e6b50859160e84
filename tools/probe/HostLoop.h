#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace probe
{
// Runs the host's message loop until `done` answers true or `timeoutMs` pass, so that
// what a loaded plug-in reports asynchronously (its latency after preparation) arrives.
// The loop can run once per process.
inline bool runMessagesUntil (std::function<bool()> done, int timeoutMs)
{
    struct Watch : juce::Timer
    {
        std::function<bool()> done;
        juce::uint32 deadline = 0;

        void timerCallback() override
        {
            if (done() || juce::Time::getMillisecondCounter() >= deadline)
            {
                stopTimer();
                juce::MessageManager::getInstance()->stopDispatchLoop();
            }
        }
    } watch;
    watch.done = done;
    watch.deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    watch.startTimer (5);
    juce::MessageManager::getInstance()->runDispatchLoop();
    return done();
}
} // namespace probe
