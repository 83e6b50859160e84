#include "editing/MidiCommandNames.h"

namespace tarvo
{
int MidiCommandNames::indexFor (const juce::String& command)
{
    if (command.isEmpty())
        return -1;
    const std::lock_guard<std::mutex> guard (lock);
    if (const int found = names.indexOf (command); found >= 0)
        return found;
    if (names.size() < kMaxCommands)
    {
        names.add (command);
        return names.size() - 1;
    }
    const int freed = names.indexOf (juce::String());
    if (freed >= 0)
        names.set (freed, command);
    return freed;
}

void MidiCommandNames::freeUnused (const std::function<bool (int index)>& inUse)
{
    const std::lock_guard<std::mutex> guard (lock);
    for (int i = 0; i < names.size(); ++i)
        if (! inUse (i))
            names.set (i, {});
}

bool MidiCommandNames::isFull() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return names.size() >= kMaxCommands && ! names.contains (juce::String());
}

int MidiCommandNames::find (const juce::String& command) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return command.isEmpty() ? -1 : names.indexOf (command);
}

juce::String MidiCommandNames::name (int index) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return juce::isPositiveAndBelow (index, names.size()) ? names[index] : juce::String();
}

int MidiCommandNames::size() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return names.size();
}
} // namespace tarvo
