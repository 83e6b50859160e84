#pragma once

#include "engine/Song.h"
#include "engine/Pattern.h"
#include "engine/PatternBank.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace tarvo
{
// The whole state as an undo step keeps it: the parameters' raw values as an
// array, each pattern as an immutable block, the song, and copies of the small
// document elements ("mapping", "samples", "bank"). A snapshot shares with the
// one before it every block that did not change, so taking one costs what
// changed. Never changed once taken; message thread.
struct StateSnapshot
{
    using Values = std::vector<float>;
    using PatternBlock = std::shared_ptr<const seq::Pattern>;

    std::shared_ptr<const Values> parameters;
    std::array<PatternBlock, PatternBank::kPatterns> patterns {};
    // The bank's edit counts when the blocks were taken.
    std::array<std::uint32_t, PatternBank::kPatterns> revisions {};
    // The pattern the user chose; kCurrentKept: a restore leaves the current pattern.
    static constexpr int kCurrentKept = -1;
    int current = 0;
    seq::Song song {};
    bool songMode = false;
    // Copies of the small elements; invalid where the document had none.
    struct Elements
    {
        juce::ValueTree mapping, samples, bank;
    };
    std::shared_ptr<const Elements> elements;

    // The memory of the blocks not already in `counted` (which then holds them).
    size_t bytesHeld (std::set<const void*>& counted) const;
};
} // namespace tarvo
