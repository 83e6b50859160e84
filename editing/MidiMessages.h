#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace tarvo
{
// The texts that MIDI learning, pickup and profiles leave for the user
// interface, with the counters it compares to see a new one. Message thread.
struct MidiMessages
{
    static constexpr int kShortLength = 11;

    // 0: last pickup or profile message; 1: its short form; 2: last learn message; 3: label armed for learning.
    std::array<juce::String, 4> texts;
    int pickupCount = 0;
    int learnCount = 0;

    void postPickup (const juce::String& full, const juce::String& shortForm)
    {
        texts[0] = full;
        texts[1] = shortForm.substring (0, kShortLength);
        ++pickupCount;
    }

    void postLearn (const juce::String& text)
    {
        texts[2] = text;
        ++learnCount;
    }
};
} // namespace tarvo
