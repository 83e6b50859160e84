// The comparison of two steps' outlines.
#include "project/SnapshotOutlines.h"

#include "project/TreeBlocks.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace tarvo
{
namespace
{
const juce::Identifier kParam ("PARAM");
const juce::Identifier kValue ("value");
const juce::Identifier kMapping ("mapping");
// What a step puts back as it is (the pattern mode, the instance link, the current preset
// and its mark, the learned links): no step differs by it.
const juce::Identifier kKeptSwitches[] = { "patmode", "link", "preset", "favori" };
const juce::Identifier kKeptLinks ("midimap");

// A parameter's value is held apart from the outline.
bool heldApart (const juce::ValueTree& element, const juce::Identifier& name)
{
    if (element.hasType (kParam))
        return name == kValue;
    return element.hasType (kMapping) && std::find (std::begin (kKeptSwitches), std::end (kKeptSwitches), name) != std::end (kKeptSwitches);
}

int comparedAttributes (const juce::ValueTree& element)
{
    int n = 0;
    for (int i = 0; i < element.getNumProperties(); ++i)
        n += heldApart (element, element.getPropertyName (i)) ? 0 : 1;
    return n;
}

// Equal values in any order (a writer that removes an attribute and sets it again moves it).
bool sameAttributes (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (a.getType() != b.getType() || comparedAttributes (a) != comparedAttributes (b))
        return false;
    for (int i = 0; i < a.getNumProperties(); ++i)
        if (const auto name = a.getPropertyName (i); ! heldApart (a, name) && (! b.hasProperty (name) || a[name] != b[name]))
            return false;
    return true;
}

std::vector<juce::ValueTree> comparedChildren (const juce::ValueTree& element)
{
    std::vector<juce::ValueTree> children;
    for (const auto& child : element)
        if (! (element.hasType (kMapping) && child.hasType (kKeptLinks)))
            children.push_back (child);
    return children;
}

bool sameElement (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (! sameAttributes (a, b))
        return false;
    const auto x = comparedChildren (a), y = comparedChildren (b);
    return std::equal (x.begin(), x.end(), y.begin(), y.end(), TreeBlocks::sameTree);
}

bool sameBlock (const StateSnapshot::Outline::Tree& a, const StateSnapshot::Outline::Tree& b)
{
    return a == b || (a != nullptr && b != nullptr && sameElement (*a, *b));
}
} // namespace

bool sameOutline (const StateSnapshot::Outline& a, const StateSnapshot::Outline& b)
{
    if (&a == &b)
        return true;
    if (! sameBlock (a.root, b.root) || a.children.size() != b.children.size())
        return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (a.children[i].parameter != b.children[i].parameter || ! sameBlock (a.children[i].tree, b.children[i].tree))
            return false;
    return true;
}
} // namespace tarvo
