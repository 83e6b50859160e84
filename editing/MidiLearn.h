#pragma once

#include "editing/MidiCommandExecutor.h"
#include "engine/Kit.h"
#include "engine/MidiInput.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <set>

namespace tarvo
{
// MIDI learn on the message thread, in its minimal form: the global MIDI-learn
// and shortcut files (pad notes and keys only), binding a learned note or
// controller, and handing queued commands and knob controllers to the
// registered executor (the panel editor). The audio thread's side is MidiInput.
class MidiLearn
{
public:
    static constexpr int kTracks = 16;
    static constexpr int kPickups = 10;

    // Soft-takeover state of one pickup target.
    struct Pickup
    {
        bool caught = false;
        bool seen = false;
        float lastSent = 0.0f;
        float written = 0.0f;
        int cc = -2;
    };

    // folder: the preset folder, where "MidiLearn.xml" and "Shortcuts.xml" live.
    MidiLearn (MidiInput& input, Kit& kit, std::function<juce::File()> folder);

    // Hook wired by the owner: a learned binding changed the state's mapping.
    std::function<void()> mappingChanged;

    // Construction: the default text, then the global file when present.
    void start();
    // The global MIDI setup as the text of "MidiLearn.xml".
    juce::String text() const;
    void loadFile();
    // Writes "MidiLearn.xml" when its text changed since it was last read or written.
    void saveFileIfChanged();
    void loadShortcuts();

    // The tick: binds a learned note or controller.
    void serviceLearned();
    // The tick: loads a profile for each newly seen MIDI input device.
    void serviceProfiles();
    // The tick: executes the queued learned commands.
    void serviceEvents();
    // The tick: hands knob-controller values to the executor.
    void applyPendingKnobs();

    void setExecutor (MidiCommandExecutor* e) noexcept { executor = e; }
    MidiCommandExecutor* currentExecutor() const noexcept { return executor; }

    int learnMessages() const noexcept { return learnMessageCount; }
    int padKey (int track) const noexcept { return padKeys[(size_t) track]; }
    void setPadKey (int track, int key) noexcept { padKeys[(size_t) track] = key; }
    const std::map<juce::String, int>& shortcuts() const noexcept { return keys; }
    void setShortcut (const juce::String& command, int key) { keys[command] = key; }

    // Learned commands are texts; a command's index is its place in this list.
    static constexpr int kMaxCommands = 256;
    // The command's index, registering it on first use; -1 for an empty text or a full list.
    int commandIndex (const juce::String& command);
    int commandCount() const noexcept { return commandNames.size(); }
    juce::String commandName (int index) const { return commandNames[index]; }

    // The learned note and controller links and the shortcuts, as a load keeps them.
    struct Table
    {
        std::array<int, 128> notes {};
        std::array<int, 128> ccs {};
        std::map<juce::String, int> keys;
    };
    Table table() const;
    void putTable (const Table& t);
    // Removes every note and controller link and every shortcut.
    void clearLinks();
    // Whether the global MIDI-learn file governs (the global-files switch is on and the file exists).
    bool globalFileGoverns() const;
    // Whether the global files are read and written at all.
    static bool globalFilesOn();
    bool pickupEnabled() const noexcept { return pickupOn.load(); }

private:
    MidiInput& input;
    Kit& kit;
    std::function<juce::File()> folder;
    juce::String textDefault, textLast;
    juce::String profileName;
    std::set<juce::String> devicesHandled;
    std::atomic<bool> pickupOn { true };
    std::array<Pickup, kPickups> pickups {};
    juce::StringArray commandNames;
    int learnMessageCount = 0, pickupMessageCount = 0;
    std::map<juce::String, int> keys;
    std::array<int, kTracks> padKeys {};
    MidiCommandExecutor* executor = nullptr;
};
} // namespace tarvo
