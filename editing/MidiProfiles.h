#pragma once

#include "editing/MidiLearn.h"

#include <functional>
#include <set>
#include <vector>

namespace tarvo
{
// MIDI profiles: named copies of the MIDI set-up in "MidiProfiles", two
// built-in ones, and the automatic choice of a profile for each MIDI input
// device seen. Message thread; changes of the set-up run under the state lock
// through the owner's hook.
class MidiProfiles
{
public:
    struct Profile
    {
        juce::String name;
        juce::String device;
        bool builtIn = false;
    };
    using DeviceList = std::function<juce::StringArray()>;

    // folder: the preset folder; devices: the MIDI input device names seen.
    MidiProfiles (MidiLearn& learn, std::function<juce::File()> folder, DeviceList devices);

    // Runs a change of the MIDI set-up under the state lock, then writes the
    // mapping, keeping a clean state clean. Wired by the owner; by default the
    // change runs alone and the learn part's mapping hook follows.
    std::function<void (const std::function<void()>&)> setupChange;

    juce::File folder() const;
    // The profile file of a name, or an empty file when the name is empty or
    // would lead outside the profile folder.
    juce::File fileFor (const juce::String& name) const;

    std::vector<Profile> list() const;
    bool load (const juce::String& name);
    void apply (const juce::XmlElement& profile);
    bool save (const juce::String& name, const juce::String& device);
    // Moves a profile file into the hidden trash folder beside the profiles;
    // movedTo gets where it went (its name there may carry a time stamp).
    bool remove (const juce::String& name, juce::File* movedTo = nullptr);
    juce::File trashFolder() const;
    // The tick: a profile for each newly seen device.
    void service();

private:
    std::unique_ptr<juce::XmlElement> element (const juce::String& name) const;
    void runSetupChange (const std::function<void()>& change);
    void serviceDevice (const juce::String& device);

    MidiLearn& learn;
    std::function<juce::File()> presetFolder;
    DeviceList devices;
    std::set<juce::String> devicesHandled;
};
} // namespace tarvo
