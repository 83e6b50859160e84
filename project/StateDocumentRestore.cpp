// A step put back in place: the live tree keeps the children it shares with the step and
// gives up or takes only those that differ.
#include "project/StateDocument.h"

#include "project/TreeBlocksCount.h"

#include <algorithm>
#include <unordered_map>

namespace tarvo
{
namespace
{
using Child = StateSnapshot::Outline::Child;

const juce::Identifier kParam ("PARAM");

// A child moved in the root's middle moves the others after it, in the root and in the blocks:
// at most this many such moves, else the tree is built again.
constexpr size_t kMovedWork = size_t (1) << 22;

bool sameChild (const Child& a, const Child& b) { return a.parameter == b.parameter && a.tree == b.tree; }

// A parameter's element, plain or not: the parameter tree follows it, so it never moves here.
bool isParameter (const Child& c) { return c.tree == nullptr || c.tree->hasType (kParam); }

// Where two outlines' children part: the length both share at the front, then at the back.
std::pair<size_t, size_t> sharedEnds (const std::vector<Child>& x, const std::vector<Child>& y)
{
    if (&x == &y)
        return { x.size(), 0 };
    const auto n = std::min (x.size(), y.size());
    const auto front = (size_t) (std::mismatch (x.begin(), x.begin() + (std::ptrdiff_t) n, y.begin(), sameChild).first - x.begin());
    const auto rest = (std::ptrdiff_t) (n - front);
    const auto back = (size_t) (std::mismatch (x.rbegin(), x.rbegin() + rest, y.rbegin(), sameChild).first - x.rbegin());
    countTreeVisits (front + back);
    return { front, back };
}
} // namespace

bool StateDocument::placeChildren (const StateSnapshot::Outline& from, const std::vector<juce::ValueTree>& changed,
                                   const StateSnapshot::Outline& to)
{
    auto& state = parameters.state;
    const auto& x = from.children;
    const auto& y = to.children;
    if (x.size() != (size_t) state.getNumChildren())
        return false;
    const auto [front, back] = sharedEnds (x, y);
    const auto xEnd = (std::ptrdiff_t) (x.size() - back), yEnd = (std::ptrdiff_t) (y.size() - back);
    const auto start = (std::ptrdiff_t) front;
    if (std::any_of (x.begin() + start, x.begin() + xEnd, isParameter) || std::any_of (y.begin() + start, y.begin() + yEnd, isParameter))
        return false;
    if (const auto moved = (size_t) ((xEnd - start) + (yEnd - start)); back > 0 && moved * x.size() > kMovedWork)
        return false;
    std::vector<size_t> places;
    for (const auto& child : changed)
    {
        const int i = state.indexOf (child);
        if (i < 0 || isParameter (x[(size_t) i]))
            return false;
        places.push_back ((size_t) i);
    }

    if (! TreeBlocks::sameAttributes (state, *to.root))
    {
        state.removeAllProperties (nullptr);
        state.copyPropertiesFrom (*to.root, nullptr);
    }
    std::vector<std::pair<juce::ValueTree, TreeBlocks::Block>> held;
    const auto inMiddle = [&] (size_t i) { return (std::ptrdiff_t) i >= start && (std::ptrdiff_t) i < xEnd; };
    // A changed child both share takes its block's content again, where it stands.
    for (const size_t i : places)
        if (! inMiddle (i))
        {
            auto child = state.getChild ((int) i);
            child.removeAllProperties (nullptr);
            child.copyPropertiesAndChildrenFrom (*x[i].tree, nullptr);
            held.emplace_back (child, x[i].tree);
        }
    // The children that differ come off from the last; those unchanged go back where the step has their block.
    std::unordered_multimap<const juce::ValueTree*, juce::ValueTree> taken;
    for (auto i = (size_t) xEnd; i-- > front;)
    {
        const auto child = state.getChild ((int) i);
        state.removeChild ((int) i, nullptr);
        if (std::find (places.begin(), places.end(), i) == places.end())
            taken.emplace (x[i].tree.get(), child);
    }
    for (auto k = front; k < (size_t) yEnd; ++k)
    {
        const auto& block = y[k].tree;
        juce::ValueTree child;
        if (const auto found = taken.find (block.get()); found != taken.end())
        {
            child = found->second;
            taken.erase (found);
        }
        else
            child = block->createCopy();
        state.addChild (child, (int) k, nullptr);
        held.emplace_back (child, block);
    }
    countTreeVisits (places.size() + (size_t) (xEnd - start) + (size_t) (yEnd - start));
    for (auto& [child, block] : held)
        blocks.remember (child, std::move (block));
    return true;
}

// Through each parameter's element, as a load's: the tree's listener sets the parameter. An
// element that holds the value already (its parameter moved since) leaves the parameter to be set here.
void StateDocument::placeValues (const StateSnapshot::Values& values)
{
    const float running = rawValues[(size_t) runStateIndex]->load();
    for (size_t i = 0; i < ranged.size() && i < values.size(); ++i)
    {
        const float value = (int) i == runStateIndex ? running : values[i];
        parameters.getParameterAsValue (ranged[i]->paramID) = value;
        if (rawValues[i]->load() != value)
            ranged[i]->setValueNotifyingHost (ranged[i]->convertTo0to1 (value));
    }
}
} // namespace tarvo
