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

    // Says t for its life, or `atLeastMs` when that is longer (a long text's reading time).
    void say (const juce::String& t, int atLeastMs = 0)
    {
        current = t;
        leftMs = std::max (life, atLeastMs);
    }
    // The text that shows stays at least `ms` more.
    void keepAtLeast (int ms)
    {
        if (current.isNotEmpty())
            leftMs = std::max (leftMs, ms);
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
