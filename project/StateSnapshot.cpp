/*
 * Estimates the memory one snapshot adds to those already measured: each shared block enters
 * `counted` by address, so calls that pass the same set over several snapshots charge it only to
 * the first that holds it.
 */
#include "project/StateSnapshot.h"

namespace tarvo
{
namespace
{
// A tree's memory, roughly: each node with its properties' names and texts.
size_t treeBytes (const juce::ValueTree& tree)
{
    constexpr size_t kNodeBytes = 96, kPropertyBytes = 48;
    // A childless node with one property of text "0.5" comes to 96 + 48 + 3 = 147 bytes.
    size_t bytes = kNodeBytes;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        bytes += kPropertyBytes + tree[tree.getPropertyName (i)].toString().getNumBytesAsUTF8();
    for (const auto& child : tree)
        bytes += treeBytes (child);
    return bytes;
}
} // namespace

size_t StateSnapshot::bytesHeld (std::set<const void*>& counted) const
{
    size_t bytes = sizeof (StateSnapshot);
    if (parameters != nullptr && counted.insert (parameters.get()).second)
        bytes += parameters->size() * sizeof (float);
    for (const auto& block : patterns)
        if (block != nullptr && counted.insert (block.get()).second)
            bytes += sizeof (seq::Pattern);
    // A counted outline had its trees counted with it, so nothing below is left to add.
    if (outline == nullptr || ! counted.insert (outline.get()).second)
        return bytes;
    bytes += sizeof (Outline) + outline->children.size() * sizeof (Outline::Child);
    const auto countTree = [&] (const Outline::Tree& tree) {
        // A plain parameter's child has no tree.
        if (tree != nullptr && counted.insert (tree.get()).second)
            bytes += treeBytes (*tree);
    };
    countTree (outline->root);
    for (const auto& child : outline->children)
        countTree (child.tree);
    return bytes;
}
} // namespace tarvo
