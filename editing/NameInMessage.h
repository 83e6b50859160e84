#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// Names longer than this many characters are shortened when a message says them.
constexpr int kLongestNameInMessage = 120;

// A file name or path as a message says it: whole when it has at most
// kLongestNameInMessage characters, else its start and its end around "…",
// kLongestNameInMessage characters in all. Only for what is shown: the name
// itself is kept whole wherever it is stored or used. Any thread.
juce::String nameInMessage (const juce::String& name);
} // namespace tarvo
