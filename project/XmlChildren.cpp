/*
 * Filters an element's children by taking each off the head of the list, then putting the kept
 * ones back; in between, only the vector holds them.
 */
#include "project/XmlChildren.h"

#include <vector>

namespace tarvo
{
void deleteChildrenWhere (juce::XmlElement& parent, const std::function<bool (const juce::XmlElement&)>& drop)
{
    std::vector<juce::XmlElement*> kept;
    kept.reserve ((size_t) parent.getNumChildElements());
    while (auto* child = parent.getFirstChildElement())
    {
        parent.removeChildElement (child, false); // the head: found at once
        if (drop (*child))
            delete child;
        else
            kept.push_back (child);
    }
    // Prepending from last to first restores the document order: a, b, c go in as c, b, a.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        parent.prependChildElement (*it);
}

void deleteChildrenNamed (juce::XmlElement& parent, const juce::String& tag)
{
    if (parent.getChildByName (tag) != nullptr)
        deleteChildrenWhere (parent, [&tag] (const juce::XmlElement& e) { return e.hasTagName (tag); });
}
} // namespace tarvo
