#pragma once

#include <juce_core/juce_core.h>

class TarvoAudioProcessor;

namespace tarvo::seq
{
struct Pattern;
}

namespace tarvo::ui::project
{
// What a save of the whole state writes, as the PROJECT page sums it up.
struct ProjectSummary
{
    juce::File file; // the current preset, empty for none
    bool modified = false;
    int tracks = 16;
    int patterns = 128;
    int patternsUsed = 0; // patterns that are not empty
    int currentPattern = 0;
    bool lfo = false;
    bool fx = false;
};

// Message thread.
ProjectSummary summarise (TarvoAudioProcessor& processor);

// The trigs among the played steps of every track of the pattern.
int patternHits (const seq::Pattern& pattern);
} // namespace tarvo::ui::project
