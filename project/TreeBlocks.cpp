#include "project/TreeBlocks.h"
#include "project/TreeBlocksCount.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>

// The entries follow the root's children in order: a child is found from the place the
// last one was found at, so a walk over the children finds each at once, and the listener
// keeps them in step with the places it is told. A restore takes the root's children from
// the last, so neither the root nor the entries move any of the others.
namespace tarvo
{
namespace
{
const juce::Identifier kParam ("PARAM");
const juce::Identifier kValue ("value");

std::atomic<std::uint64_t> visited { 0 };

void visit (size_t entries) { visited.fetch_add (entries, std::memory_order_relaxed); }

// Entries that do not follow the root's children are empty: they follow again, without
// blocks, when next used.
template <typename Entries>
void follow (Entries& entries, const juce::ValueTree& root)
{
    const int n = root.getNumChildren();
    if (entries.size() == (size_t) n)
        return;
    entries.clear();
    entries.reserve ((size_t) n);
    for (int i = 0; i < n; ++i)
        entries.push_back ({ root.getChild (i), nullptr });
    visit ((size_t) n);
}

template <typename Entries>
bool holds (const Entries& entries, size_t index, const juce::ValueTree& child)
{
    return index < entries.size() && entries[index].child == child;
}
} // namespace

TreeBlocks::TreeBlocks (juce::ValueTree& r) : root (r) { root.addListener (this); }

TreeBlocks::~TreeBlocks() { root.removeListener (this); }

std::uint64_t treeBlocksVisited() noexcept { return visited.load(); }

void countTreeVisits (std::size_t entries) noexcept { visit (entries); }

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

// From the place found last: the next child of a walk is one step on.
int TreeBlocks::find (const juce::ValueTree& child)
{
    const size_t n = entries.size();
    for (size_t k = 0; k < n; ++k)
        if (const size_t i = (hint + k) % n; entries[i].child == child)
        {
            visit (k + 1);
            hint = i;
            return (int) i;
        }
    visit (n);
    return -1;
}

TreeBlocks::Block TreeBlocks::blockFor (const juce::ValueTree& child, const Block& earlier)
{
    {
        const std::lock_guard<std::mutex> guard (entriesLock);
        follow (entries, root);
        if (const int i = find (child); i >= 0 && entries[(size_t) i].block != nullptr)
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
    follow (entries, root);
    if (const int i = find (child); i >= 0)
        entries[(size_t) i].block = std::move (block);
}

// Each block's children are chained in the root's order and handed out from the last, so
// equal children keep their order. A parameter's element is never taken (the parameter tree
// would make another in its place).
std::vector<juce::ValueTree> TreeBlocks::takeChildren (const std::vector<Block>& wanted)
{
    std::vector<juce::ValueTree> taken (wanted.size());
    size_t first = 0;
    {
        const std::lock_guard<std::mutex> guard (entriesLock);
        follow (entries, root);
        constexpr size_t kNone = SIZE_MAX;
        std::unordered_map<const juce::ValueTree*, size_t> last;
        last.reserve (entries.size());
        std::vector<size_t> before (entries.size(), kNone);
        for (size_t i = 0; i < entries.size(); ++i)
            if (const auto* block = entries[i].block.get(); block != nullptr && ! entries[i].child.hasType (kParam))
            {
                auto [place, added] = last.try_emplace (block, i);
                before[i] = added ? kNone : std::exchange (place->second, i);
            }
        first = entries.size();
        for (size_t k = wanted.size(); k-- > 0;)
            if (const auto found = wanted[k] != nullptr ? last.find (wanted[k].get()) : last.end();
                found != last.end() && found->second != kNone)
            {
                const size_t i = std::exchange (found->second, before[found->second]);
                taken[k] = entries[i].child;
                first = std::min (first, i);
            }
        visit (entries.size() + wanted.size());
    }
    for (int n = root.getNumChildren(); n > (int) first; --n)
        root.removeChild (n - 1, nullptr);
    return taken;
}

void TreeBlocks::forget (const juce::ValueTree& child)
{
    const std::lock_guard<std::mutex> guard (entriesLock);
    noteChanged (child);
    if (const int i = find (child); i >= 0)
        entries[(size_t) i].block = nullptr;
}

void TreeBlocks::mark (const std::shared_ptr<const void>& matched)
{
    const std::lock_guard<std::mutex> guard (entriesLock);
    marked = matched;
    changed.clear();
}

TreeBlocks::SinceMark TreeBlocks::sinceMark()
{
    const std::lock_guard<std::mutex> guard (entriesLock);
    visit (changed.size() + 1);
    return { marked.lock(), changed };
}

void TreeBlocks::noteChanged (const juce::ValueTree& child)
{
    if (marked.expired() || std::find (changed.begin(), changed.end(), child) != changed.end())
        return;
    if (changed.size() == kMaxChanged)
        return loseMark();
    changed.push_back (child);
}

void TreeBlocks::loseMark()
{
    marked.reset();
    changed.clear();
}

void TreeBlocks::rootChanged()
{
    loseMark();
    named.clear();
}

juce::ValueTree TreeBlocks::childNamed (const juce::Identifier& type)
{
    const std::lock_guard<std::mutex> guard (entriesLock);
    const auto found = std::find_if (named.begin(), named.end(), [&type] (const auto& entry) { return entry.first == type; });
    if (found != named.end())
        return found->second;
    named.emplace_back (type, root.getChildWithName (type));
    visit ((size_t) root.getNumChildren());
    return named.back().second;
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

// A child is added last, or its place is looked for.
void TreeBlocks::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    if (parent != root)
        return forgetBelow (parent);
    const std::lock_guard<std::mutex> guard (entriesLock);
    rootChanged();
    const int n = root.getNumChildren();
    if (entries.size() + 1 != (size_t) n)
        return entries.clear();
    const bool last = root.getChild (n - 1) == child;
    const int place = last ? n - 1 : root.indexOf (child);
    if (place < 0)
        return entries.clear();
    visit ((size_t) (n - place) + (last ? 0 : (size_t) place));
    entries.insert (entries.begin() + place, { child, nullptr });
}

// A child taken out of the root may change unseen before it comes back: its entry goes.
void TreeBlocks::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index)
{
    if (parent != root)
        return forgetBelow (parent);
    const std::lock_guard<std::mutex> guard (entriesLock);
    rootChanged();
    if (entries.size() != (size_t) root.getNumChildren() + 1 || ! holds (entries, (size_t) index, child))
        return entries.clear();
    visit (entries.size() - (size_t) index);
    entries.erase (entries.begin() + index);
}

// A child of the root that moves keeps its block; the framework moves one sent past the end to the end.
void TreeBlocks::valueTreeChildOrderChanged (juce::ValueTree& parent, int from, int to)
{
    if (parent != root)
        return forgetBelow (parent);
    const std::lock_guard<std::mutex> guard (entriesLock);
    rootChanged();
    const int n = (int) entries.size();
    if (to < 0 || to >= n)
        to = n - 1;
    if (n != root.getNumChildren() || from < 0 || from >= n || to < 0)
        return entries.clear();
    const auto at = [this] (int i) { return entries.begin() + i; };
    if (from < to)
        std::rotate (at (from), at (from + 1), at (to + 1));
    else
        std::rotate (at (to), at (from), at (from + 1));
    visit ((size_t) std::abs (to - from) + 1);
    if (! holds (entries, (size_t) to, root.getChild (to)))
        entries.clear();
}

void TreeBlocks::valueTreeRedirected (juce::ValueTree&)
{
    const std::lock_guard<std::mutex> guard (entriesLock);
    rootChanged();
    entries.clear();
    hint = 0;
}
} // namespace tarvo
