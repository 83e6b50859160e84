#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>

namespace tarvo::ui
{
// A text that lasts a time: said, then counted down by the time that goes by,
// then gone. Message thread.
class TimedText
{
public:
    explicit TimedText (int lifeMs) noexcept : life (lifeMs) {}

    void say (const juce::String& t)
    {
        current = t;
        leftMs = life;
    }

    // `ms` went by: the text goes once its time is used up.
    void countDown (int ms)
    {
        if (leftMs <= 0)
            return;
        leftMs = std::max (0, leftMs - ms);
        if (leftMs == 0)
            current.clear();
    }

    const juce::String& text() const noexcept { return current; }
    int msLeft() const noexcept { return leftMs; }

private:
    const int life;
    juce::String current;
    int leftMs = 0;
};
} // namespace tarvo::ui
