#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace tarvo
{
// Deletes every child of `parent` that `drop` picks, asked in document order, in one
// pass: the framework's removal of a child walks the list from its head, which costs
// the square of their number. Any thread, on a tree no other thread touches.
void deleteChildrenWhere (juce::XmlElement& parent, const std::function<bool (const juce::XmlElement&)>& drop);

// Deletes every child with this tag name, in one pass.
void deleteChildrenNamed (juce::XmlElement& parent, const juce::String& tag);
} // namespace tarvo
