#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <mutex>
#include <vector>

namespace tarvo
{
// The children of the state tree as the undo steps keep them: each child is copied once
// into an immutable block, and that block is handed out again for as long as nothing
// changed the child. A listener on the tree sees every change below it (a loaded tree
// replaced whole, a child added, removed or moved, an attribute set) and forgets the
// block of the child it reached; a parameter's "value" is left out (the steps keep the
// values apart). So a step after one edit costs what that edit changed, not the tree.
//
// Threads: blockFor, takeChildren, remember, mark, sinceMark and childNamed run under the
// state lock on the thread that holds it; the listener on whichever thread changes the tree. The blocks
// held are at most one per child of the tree.
class TreeBlocks : private juce::ValueTree::Listener
{
public:
    using Block = std::shared_ptr<const juce::ValueTree>;

    // `root` is the state's own handle: a load that replaces the tree redirects it.
    explicit TreeBlocks (juce::ValueTree& root);
    ~TreeBlocks() override;

    // The block for a child of the root: the one given before while the child did not
    // change, else a copy, or `earlier` when the copy equals it.
    Block blockFor (const juce::ValueTree& child, const Block& earlier);
    // For each block wanted (null: none), a child of the root that holds it unchanged, else
    // invalid; a parameter's element is never one. The children from the first one given
    // to the end are taken out of the root, from the last, for a restore to place: the root
    // and the entries move none of the others, whatever order the children stand in.
    std::vector<juce::ValueTree> takeChildren (const std::vector<Block>& wanted);
    // The child, a child of the root, holds the block's content.
    void remember (const juce::ValueTree& child, Block block);

    // What the root's children were taken to be at the last mark (a capture's or a restore's
    // outline, which the caller gives) and the children a change reached since, each once.
    // Nothing marked when the tree was replaced, a child came, went or moved, or more than
    // kMaxChanged children changed since: then only a walk over the children tells.
    struct SinceMark
    {
        std::shared_ptr<const void> marked;
        std::vector<juce::ValueTree> changed;
    };
    static constexpr size_t kMaxChanged = 16;
    void mark (const std::shared_ptr<const void>& matched);
    SinceMark sinceMark();

    // The same attributes in the same order, each of the same kind and value; and with the
    // same children all the way down (a read document is at most XmlReader::kMaxDepth deep).
    static bool sameAttributes (const juce::ValueTree& a, const juce::ValueTree& b);
    static bool sameTree (const juce::ValueTree& a, const juce::ValueTree& b);

    // The first child of the root of this type (invalid: none), found by a walk only the
    // first time it is asked for after the root's children came, went or moved.
    juce::ValueTree childNamed (const juce::Identifier& type);

private:
    struct Entry
    {
        juce::ValueTree child;
        Block block;
    };

    // The entry of a child (by identity), searched from the last one found; -1: none.
    int find (const juce::ValueTree& child);
    void forget (const juce::ValueTree& child);
    // Under entriesLock.
    void noteChanged (const juce::ValueTree& child);
    void loseMark();
    // A child of the root came, went or moved, or the tree was replaced.
    void rootChanged();
    // The child of the root that `tree` is or lies under; invalid when it is the root or not under it.
    juce::ValueTree childOfRoot (juce::ValueTree tree) const;
    void forgetBelow (const juce::ValueTree& tree);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override;
    void valueTreeRedirected (juce::ValueTree&) override;

    juce::ValueTree& root;
    std::mutex entriesLock;
    std::vector<Entry> entries;
    size_t hint = 0;
    std::weak_ptr<const void> marked;
    std::vector<juce::ValueTree> changed; // since the mark, at most kMaxChanged
    std::vector<std::pair<juce::Identifier, juce::ValueTree>> named; // one per type asked for
};
} // namespace tarvo
