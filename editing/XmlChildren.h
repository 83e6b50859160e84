#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

// Whole lists of an element's children in linear time. The framework keeps the children
// in a singly linked list: its append walks the list to its end and its removal walks it
// from the head, so a list built or thinned child by child costs the square of its length.
// Any thread, on a tree no other thread touches.
namespace tarvo
{
// Appends children in constant time each. They are held in order and linked after the
// parent's children when the appender ends; until then the parent does not show them.
class ChildAppender
{
public:
    explicit ChildAppender (juce::XmlElement& into) : parent (into) {}
    ~ChildAppender();
    ChildAppender (const ChildAppender&) = delete;
    ChildAppender& operator= (const ChildAppender&) = delete;

    // A new child with this tag, as createNewChildElement makes it.
    juce::XmlElement& add (const juce::String& tag);
    juce::XmlElement& add (std::unique_ptr<juce::XmlElement> child);

private:
    juce::XmlElement& parent;
    std::vector<std::unique_ptr<juce::XmlElement>> children;
};

// Deletes every child of `parent` that `drop` picks, asked in document order, in one pass.
void deleteChildrenWhere (juce::XmlElement& parent, const std::function<bool (const juce::XmlElement&)>& drop);

// Deletes every child with this tag name, in one pass.
void deleteChildrenNamed (juce::XmlElement& parent, const juce::String& tag);

// Deletes every child whose tag is exactly one of `tags` after the first child of that
// tag (names compared as the state tree compares them), in one pass.
void deleteRepeatsNamed (juce::XmlElement& parent, const juce::StringArray& tags);
} // namespace tarvo
