/*
 * Keeps the names in one function-local static, built on first use, and takes its lock for each
 * access; adding a name twice leaves one entry.
 */
#include "editing/MidiDevices.h"

#include <mutex>

namespace korvel
{
namespace
{
struct DeviceList
{
    std::mutex lock;
    juce::StringArray names;
};

DeviceList& devices()
{
    static DeviceList list;
    return list;
}
} // namespace

juce::StringArray midiDevicesSeen()
{
    auto& d = devices();
    const std::lock_guard<std::mutex> guard (d.lock);
    // The copy is made before the guard lets go of the lock.
    return d.names;
}

void addMidiDeviceSeen (const juce::String& name)
{
    auto& d = devices();
    const std::lock_guard<std::mutex> guard (d.lock);
    d.names.addIfNotAlreadyThere (name);
}

void removeMidiDeviceSeen (const juce::String& name)
{
    auto& d = devices();
    const std::lock_guard<std::mutex> guard (d.lock);
    d.names.removeString (name);
}
} // namespace korvel
