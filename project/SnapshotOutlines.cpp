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
// The MIDI set-up the global MIDI-learn file holds: named, or a stem and a number.
const juce::Identifier kSetupNames[] = { "padbase", "reloadnote", "reloadkey" };
const char* const kSetupStems[] = { "note", "key", "cc" };

bool isSetup (const juce::Identifier& name)
{
    if (std::find (std::begin (kSetupNames), std::end (kSetupNames), name) != std::end (kSetupNames))
        return true;
    const auto text = name.toString();
    return std::any_of (std::begin (kSetupStems), std::end (kSetupStems), [&] (const char* stem) {
        const auto number = text.fromFirstOccurrenceOf (stem, false, false);
        return text.startsWith (stem) && number.isNotEmpty() && number.containsOnly ("0123456789");
    });
}

// A parameter's value is held apart from the outline, and what a step keeps.
bool heldApart (const juce::ValueTree& element, const juce::Identifier& name, bool setupKept)
{
    if (element.hasType (kParam))
        return name == kValue;
    if (! element.hasType (kMapping))
        return false;
    return std::find (std::begin (kKeptSwitches), std::end (kKeptSwitches), name) != std::end (kKeptSwitches)
           || (setupKept && isSetup (name));
}

int comparedAttributes (const juce::ValueTree& element, bool setupKept)
{
    int n = 0;
    for (int i = 0; i < element.getNumProperties(); ++i)
        n += heldApart (element, element.getPropertyName (i), setupKept) ? 0 : 1;
    return n;
}

// Equal values in any order (a writer that removes an attribute and sets it again moves it).
bool sameAttributes (const juce::ValueTree& a, const juce::ValueTree& b, bool setupKept)
{
    if (a.getType() != b.getType() || comparedAttributes (a, setupKept) != comparedAttributes (b, setupKept))
        return false;
    for (int i = 0; i < a.getNumProperties(); ++i)
        if (const auto name = a.getPropertyName (i);
            ! heldApart (a, name, setupKept) && (! b.hasProperty (name) || a[name] != b[name]))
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

bool sameElement (const juce::ValueTree& a, const juce::ValueTree& b, bool setupKept)
{
    if (! sameAttributes (a, b, setupKept))
        return false;
    const auto x = comparedChildren (a), y = comparedChildren (b);
    return std::equal (x.begin(), x.end(), y.begin(), y.end(), TreeBlocks::sameTree);
}

bool sameBlock (const StateSnapshot::Outline::Tree& a, const StateSnapshot::Outline::Tree& b, bool setupKept)
{
    return a == b || (a != nullptr && b != nullptr && sameElement (*a, *b, setupKept));
}
} // namespace

bool sameOutline (const StateSnapshot::Outline& a, const StateSnapshot::Outline& b, bool setupKept)
{
    if (&a == &b)
        return true;
    if (! sameBlock (a.root, b.root, setupKept) || a.children.size() != b.children.size())
        return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (a.children[i].parameter != b.children[i].parameter || ! sameBlock (a.children[i].tree, b.children[i].tree, setupKept))
            return false;
    return true;
}
} // namespace tarvo
