#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>

namespace tarvo
{
// The texts of the learnable commands, indexed by the order they were first
// met. Only indexes reach the audio thread. A text is removed only when no link
// uses it any more (when a state loads); its slot reads empty, goes back to the
// same text when it returns, and goes to another text only once the list has
// reached its size, so an index in use stays valid. The
// message thread and the host's state thread both use the list, so every
// access takes its own small lock.
class MidiCommandNames
{
public:
    static constexpr int kMaxCommands = 256;

    // The command's index, registering the text on first use; -1 for an
    // empty text or when the list is full and does not hold it.
    int indexFor (const juce::String& command);
    // Empties the slot of every text whose index `inUse` refuses.
    void freeUnused (const std::function<bool (int index)>& inUse);
    // Whether a new text would find no free slot.
    bool isFull() const;
    // The index without registering, -1 when absent.
    int find (const juce::String& command) const;
    // The text of an index, empty when out of range.
    juce::String name (int index) const;
    int size() const;

private:
    mutable std::mutex lock;
    juce::StringArray names;
    juce::StringArray freedNames; // per slot: the text it held before it was freed
};
} // namespace tarvo
