#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A document read from outside as the state's tree, by our own rules: every attribute
// becomes a text property under its name exactly as written, text between elements is
// left out, and the tree is built in one pass down the elements, without recursion. The
// framework's own conversion reads a name that begins with "base64:" as binary data of
// whatever size its text states. The tree written back (createXml) gives every text
// property its name and text again. Any thread, on elements no other thread touches.
namespace tarvo::DocumentTree
{
juce::ValueTree fromXml (const juce::XmlElement& element);
} // namespace tarvo::DocumentTree
