#include "project/TreeBlocks.h"
#include "project/TreeBlocksCount.h"

#include <atomic>
#include <utility>

namespace tarvo
{
namespace
{
const juce::Identifier kParam ("PARAM");
const juce::Identifier kValue ("value");

std::atomic<std::uint64_t> visited { 0 };

void visit (size_t entries) { visited.fetch_add (entries, std::memory_order_relaxed); }
} // namespace

TreeBlocks::TreeBlocks (juce::ValueTree& r) : root (r) { root.addListener (this); }

TreeBlocks::~TreeBlocks() { root.removeListener (this); }

bool TreeBlocks::sameAttributes (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (a.getType() != b.getType() || a.getNumProperties() != b.getNumProperties())
        return false;
    for (int i = 0; i < a.getNumProperties(); ++i)
    {
        const auto name = a.getPropertyName (i);
        if (b.getPropertyName (i) != name || ! a[name].equalsWithSameType (b[name]))
            return false;
    }
    return true;
}

bool TreeBlocks::sameTree (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (! sameAttributes (a, b) || a.getNumChildren() != b.getNumChildren())
        return false;
    for (int i = 0; i < a.getNumChildren(); ++i)
        if (! sameTree (a.getChild (i), b.getChild (i)))
            return false;
    return true;
}

std::uint64_t treeBlocksVisited() noexcept { return visited.load(); }

int TreeBlocks::find (const juce::ValueTree& child)
{
    const size_t n = entries.size();
    for (size_t k = 0; k < n; ++k)
        if (const size_t i = (hint + k) % n; entries[i].child == child)
        {
            visit (k + 1);
            hint = i + 1;
            return (int) i;
        }
    visit (n);
    return -1;
}

TreeBlocks::Block TreeBlocks::blockFor (const juce::ValueTree& child, const Block& earlier)
{
    {
        const std::lock_guard<std::mutex> guard (entriesLock);
        if (const int i = find (child); i >= 0)
            return entries[(size_t) i].block;
    }
    auto copy = child.createCopy();
    auto block = earlier != nullptr && sameTree (*earlier, copy) ? earlier : std::make_shared<const juce::ValueTree> (std::move (copy));
    remember (child, block);
    return block;
}

void TreeBlocks::remember (const juce::ValueTree& child, Block block)
{
    const std::lock_guard<std::mutex> guard (entriesLock);
    if (const int i = find (child); i >= 0)
        entries[(size_t) i].block = std::move (block);
    else
        entries.push_back ({ child, std::move (block) });
}

juce::ValueTree TreeBlocks::takeChild (const Block& block)
{
    juce::ValueTree child;
    {
        const std::lock_guard<std::mutex> guard (entriesLock);
        for (size_t k = 0, n = entries.size(); k < n && ! child.isValid(); ++k)
            if (const size_t i = (hint + k) % n; entries[i].block == block)
            {
                visit (k + 1 + n - i);
                child = entries[i].child;
                entries.erase (entries.begin() + (std::ptrdiff_t) i);
                hint = i;
            }
        if (! child.isValid())
            visit (entries.size());
    }
    if (child.isValid())
        root.removeChild (child, nullptr);
    return child;
}

void TreeBlocks::forget (const juce::ValueTree& child)
{
    const std::lock_guard<std::mutex> guard (entriesLock);
    if (const int i = find (child); i >= 0)
    {
        visit (entries.size() - (size_t) i);
        entries.erase (entries.begin() + i);
    }
}

juce::ValueTree TreeBlocks::childOfRoot (juce::ValueTree tree) const
{
    for (auto parent = tree.getParent(); parent.isValid(); parent = tree.getParent())
    {
        if (parent == root)
            return tree;
        tree = parent;
    }
    return {};
}

void TreeBlocks::forgetBelow (const juce::ValueTree& tree)
{
    if (const auto child = childOfRoot (tree); child.isValid())
        forget (child);
}

void TreeBlocks::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == kValue && tree.hasType (kParam) && tree.getParent() == root)
        return; // a parameter's value, which the steps keep apart
    forgetBelow (tree);
}

void TreeBlocks::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) { forgetBelow (parent); }

// A child taken out of the root may change unseen before it comes back: its block goes.
void TreeBlocks::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    if (parent == root)
        forget (child);
    else
        forgetBelow (parent);
}

void TreeBlocks::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) { forgetBelow (parent); }

void TreeBlocks::valueTreeRedirected (juce::ValueTree&)
{
    const std::lock_guard<std::mutex> guard (entriesLock);
    entries.clear();
    hint = 0;
}
} // namespace tarvo
