#pragma once

#include "editing/PatternEditing.h"
#include "engine/Pattern.h"
#include "engine/PatternBank.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// The settings menu of one step of the current pattern (probability, trig
// condition, ratchet, micro timing, accent, mute), the one-line summary of a
// step and the marks of its settings on a step pad. Item ids lie in 500..684.
// No state. Message thread.
class StepMenu
{
public:
    static constexpr int kFirstId = 500;
    static constexpr int kLastId = 684;

    // Appends the menu of a step (0..63) of a track (0..15); nothing for others.
    // Submenus get `look` when it is not null.
    static void add (juce::PopupMenu& menu, const PatternBank& bank, int track, int step, juce::LookAndFeel* look);
    // Carries out an item; the message to show, empty outside 500..684.
    static juce::String apply (int result, PatternEditing& editing, int track, int step);
    // "S5 -6 P50 R3 A 2V", tokens kept while the text stays within maxLength characters.
    static juce::String summary (const seq::Step& step, int stepIndex, int maxLength);
    // The step's marks inside a pad: mute hatching, accent bar, ratchet, condition.
    static void drawMarks (juce::Graphics& g, juce::Rectangle<float> pad, const seq::Step& step, juce::Colour accent,
                           juce::Colour ink);
};
} // namespace tarvo::ui
