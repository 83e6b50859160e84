#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// A message the processor raises on its own, with a change counter that the
// user interface compares with the value it saw last. Message thread.
class StatusLine
{
public:
    void post (const juce::String& message)
    {
        text = message;
        ++changes;
    }

    const juce::String& message() const noexcept { return text; }
    int changeCount() const noexcept { return changes; }

private:
    juce::String text;
    int changes = 0;
};
} // namespace tarvo
