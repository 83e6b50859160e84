/*
 * Gives each command text a slot number through two parallel lists that grow together under one
 * lock. Freeing a text empties its slot instead of removing it, so the other indexes do not shift.
 */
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
    // A freed text takes its old slot back, so links put back after a state load keep their indexes.
    int slot = freedNames.indexOf (command);
    if (slot < 0 && names.size() < kMaxCommands)
    {
        names.add (command);
        freedNames.add ({});
        return names.size() - 1;
    }
    // Reached only when the list has its full size: the first empty slot is taken, and -1 stays
    // when there is none.
    if (slot < 0)
        slot = names.indexOf (juce::String());
    if (slot >= 0)
    {
        names.set (slot, command);
        freedNames.set (slot, {});
    }
    return slot;
}

void MidiCommandNames::freeUnused (const std::function<bool (int index)>& inUse)
{
    // inUse runs with this non-recursive lock held, so it must not call back into this object.
    const std::lock_guard<std::mutex> guard (lock);
    for (int i = 0; i < names.size(); ++i)
        if (names[i].isNotEmpty() && ! inUse (i))
        {
            freedNames.set (i, names[i]);
            names.set (i, {});
        }
}

bool MidiCommandNames::isFull() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return names.size() >= kMaxCommands && ! names.contains (juce::String());
}

int MidiCommandNames::find (const juce::String& command) const
{
    const std::lock_guard<std::mutex> guard (lock);
    // An empty text would otherwise match a freed slot.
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
