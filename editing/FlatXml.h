#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

namespace tarvo
{
// A reader for the small XML files of the MIDI set-up, in linear time: an
// optional declaration and comments, a root element with attributes and
// elements with attributes inside it (at most kMaxDepth levels); text is
// skipped. The framework's parser can take exponential time on malformed
// input, which a file on disk must never cause. Null when the text does not
// read. The bytes must be valid UTF-8.
std::unique_ptr<juce::XmlElement> parseFlatXml (const std::string& utf8);
} // namespace tarvo
