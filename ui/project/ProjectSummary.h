#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

class TarvoAudioProcessor;

namespace tarvo
{
class PatternBank;
}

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

// The count of patterns that are not empty, kept by each pattern's revision in the
// bank: a pattern is read again only once it was edited or loaded. Message thread,
// under the bank's edit lock.
class UsedPatterns
{
public:
    int count (const PatternBank& bank);

private:
    static constexpr int kPatterns = 128;
    std::array<std::uint32_t, kPatterns> revisions {};
    std::array<bool, kPatterns> used {};
    bool read = false;
};

// Message thread.
ProjectSummary summarise (TarvoAudioProcessor& processor, UsedPatterns& usedPatterns);

// The trigs among the played steps of every track of the pattern.
int patternHits (const seq::Pattern& pattern);
} // namespace tarvo::ui::project
