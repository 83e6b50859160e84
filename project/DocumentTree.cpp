#include "project/DocumentTree.h"

#include <utility>
#include <vector>

namespace tarvo::DocumentTree
{
namespace
{
// An element of a read document has at most XmlReader::kMaxAttributes attributes, so
// reaching them by index and setting each by name costs a bounded walk each.
juce::ValueTree bareTree (const juce::XmlElement& e)
{
    juce::ValueTree tree (e.getTagName());
    for (int i = 0; i < e.getNumAttributes(); ++i)
        tree.setProperty (e.getAttributeName (i), e.getAttributeValue (i), nullptr);
    return tree;
}
} // namespace

juce::ValueTree fromXml (const juce::XmlElement& element)
{
    if (element.isTextElement())
        return {};
    auto root = bareTree (element);
    // Each tree joins its parent before its own children are built: a tree that joins
    // a parent tells every tree below it.
    std::vector<std::pair<const juce::XmlElement*, juce::ValueTree>> pending { { &element, root } };
    while (! pending.empty())
    {
        auto [xml, tree] = std::move (pending.back());
        pending.pop_back();
        for (const auto* child : xml->getChildIterator())
            if (! child->isTextElement())
            {
                auto childTree = bareTree (*child);
                tree.appendChild (childTree, nullptr);
                pending.emplace_back (child, std::move (childTree));
            }
    }
    return root;
}
} // namespace tarvo::DocumentTree
