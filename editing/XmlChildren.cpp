/*
 * Rebuilds child lists using only operations at the head of the list, which take constant time.
 * Since prepending reverses the order, children pass through a temporary element and are reversed
 * a second time on their way back.
 */
#include "editing/XmlChildren.h"

namespace tarvo
{
namespace
{
// Moves every child of `from` to the head of `to`, in reverse order.
void moveReversed (juce::XmlElement& from, juce::XmlElement& to)
{
    while (auto* child = from.getFirstChildElement())
    {
        // The false keeps the child alive, so ownership passes to the other element.
        from.removeChildElement (child, false); // the head: found at once
        to.prependChildElement (child);
    }
}
} // namespace

ChildAppender::~ChildAppender()
{
    if (children.empty())
        return;
    // With children A B and C D waiting, this holds B A; the loop then leaves C D in the parent,
    // and moving B and A back in front gives A B C D.
    juce::XmlElement before ("before"); // the parent's children, last first
    moveReversed (parent, before);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        parent.prependChildElement (it->release());
    moveReversed (before, parent);
}

juce::XmlElement& ChildAppender::add (const juce::String& tag)
{
    return add (std::make_unique<juce::XmlElement> (tag));
}

juce::XmlElement& ChildAppender::add (std::unique_ptr<juce::XmlElement> child)
{
    children.push_back (std::move (child));
    // The reference stays valid as the vector grows, because the elements themselves do not move.
    return *children.back();
}

void deleteChildrenWhere (juce::XmlElement& parent, const std::function<bool (const juce::XmlElement&)>& drop)
{
    juce::XmlElement kept ("kept"); // last first
    while (auto* child = parent.getFirstChildElement())
    {
        parent.removeChildElement (child, false); // the head
        // The child is already detached here, so the predicate cannot look at its siblings.
        if (drop (*child))
            delete child;
        else
            kept.prependChildElement (child);
    }
    moveReversed (kept, parent);
}

void deleteChildrenNamed (juce::XmlElement& parent, const juce::String& tag)
{
    if (parent.getChildByName (tag) != nullptr)
        deleteChildrenWhere (parent, [&tag] (const juce::XmlElement& e) { return e.hasTagName (tag); });
}

void deleteRepeatsNamed (juce::XmlElement& parent, const juce::StringArray& tags)
{
    juce::StringArray seen;
    deleteChildrenWhere (parent, [&] (const juce::XmlElement& e) {
        const auto& tag = e.getTagName();
        if (! tags.contains (tag, false))
            return false;
        // The first child of a tag is added to the list and kept; later ones are found there and
        // dropped. This relies on being asked in document order.
        return ! seen.addIfNotAlreadyThere (tag, false);
    });
}
} // namespace tarvo
