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
// array, each pattern as an immutable block, the song, and the outline of the
// document around them (everything else the state tree holds, the elements no
// writer of the instrument makes included). A snapshot shares with the one before
// it every block that did not change, so taking one costs what changed. Never
// changed once taken; message thread.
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
    // The state tree but the values and the patterns: the root's attributes and each of
    // its children in order. A parameter's element that holds only its id and value is
    // the parameter's index (the values hold the value); any other child is a copy,
    // shared with the steps before for as long as no change reached the child.
    struct Outline
    {
        using Tree = std::shared_ptr<const juce::ValueTree>;
        struct Child
        {
            int parameter = -1; // the index of a parameter's plain element; -1: `tree`
            Tree tree;
        };
        Tree root; // its type and attributes, no children
        std::vector<Child> children;
    };
    std::shared_ptr<const Outline> outline;

    // The memory of the blocks not already in `counted` (which then holds them).
    size_t bytesHeld (std::set<const void*>& counted) const;
};
} // namespace tarvo
