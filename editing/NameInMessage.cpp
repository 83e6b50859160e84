/*
 * Shortens a long name by cutting out its middle, so its start and its extension both stay
 * visible.
 */
#include "editing/NameInMessage.h"

namespace tarvo
{
juce::String nameInMessage (const juce::String& name)
{
    const int length = name.length();
    if (length <= kLongestNameInMessage)
        return name;
    const int kept = kLongestNameInMessage - 1; // one character for the ellipsis
    // With a limit of 120, kept is 119, head 59 and tail 60; the odd character goes to the end.
    const int head = kept / 2;
    const int tail = kept - head;
    return name.substring (0, head) + juce::String::charToString ((juce::juce_wchar) 0x2026) + name.substring (length - tail);
}
} // namespace tarvo
