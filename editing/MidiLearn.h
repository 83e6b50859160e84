#pragma once

#include "editing/MidiCommandExecutor.h"
#include "editing/MidiCommandNames.h"
#include "editing/MidiMessages.h"
#include "editing/MidiPickup.h"
#include "editing/MidiSetupXml.h"
#include "editing/Shortcuts.h"
#include "engine/Kit.h"
#include "engine/MidiInput.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>

namespace tarvo
{
// MIDI learn on the message thread: the learnable commands, arming and binding
// learned notes and controllers, the queued commands and knob controllers
// (handed to the registered executor, or applied here when none is), pickup,
// the global "MidiLearn.xml" and the learned keys. The audio thread's side is
// MidiInput. The host's state thread reads and writes the set-up through the
// state document, under the state lock; what it shares with the message
// thread is atomic or guarded by its own lock.
class MidiLearn
{
public:
    static constexpr int kTracks = 16;
    static constexpr int kKnobs = MidiInput::kKnobs;
    static constexpr int kNotes = 128;

    using Links = std::array<int, kNotes>;

    // The learned links and keys that a preset load or an undo step keeps.
    struct Table
    {
        Links notes {}, ccs {};
        Shortcuts::Map keys;
        std::map<int, juce::String> commands; // the text of each index used above
    };

    // What the processor applies itself when no executor is registered; wired by the owner.
    struct Targets
    {
        // The parameter of a continuous "level" or "master" command, or null.
        std::function<juce::RangedAudioParameter* (const juce::String& command)> continuousParameter;
        // The value knob k shows now on its target (held step, pattern locks); negative when it drives nothing.
        std::function<float (int knob, int heldStep, bool patternLocks)> knobValue;
        // Applies a controller value 0..1 to knob k's target.
        std::function<void (int knob, float value)> applyKnob;
    };

    // folder: the preset folder, where "MidiLearn.xml" and "Shortcuts.xml" live.
    MidiLearn (MidiInput& input, Kit& kit, std::function<juce::File()> folder);

    // Hooks wired by the owner: writes the state's mapping; runs a change under the state lock.
    std::function<void()> mappingChanged;
    std::function<void (const std::function<void()>&)> underStateLock;
    // Shows a text on the status line: files refused, moved aside or not written,
    // a full command list. Called on the thread that met it.
    std::function<void (const juce::String&)> report;
    Targets targets;

    // Construction: the default text, then the global file when present.
    void start();

    // Commands and learning.
    int commandIndex (const juce::String& command) { return commands.indexFor (command); }
    juce::String commandName (int index) const { return commands.name (index); }
    int commandCount() const { return commands.size(); }
    void armLearning (const juce::String& command, const juce::String& label);
    juce::String armedCommand() const;
    void setLearnMode (bool on);
    bool learnMode() const noexcept { return learnModeOn.load(); }
    void forget (const juce::String& command);
    // "NOTE n" for the lowest linked note, else "CC n", else empty.
    juce::String linkText (const juce::String& command) const;
    void setKnobCc (int knob, int cc);
    void disarmAll();

    // The tick.
    void serviceLearned();
    void serviceEvents();
    void applyPendingKnobs();

    // Pickup.
    bool knobMayAct (int knob, float value, int heldStep = -1, bool patternLocks = false);
    void knobActed (int knob, int heldStep = -1, bool patternLocks = false);
    bool continuousMayAct (const juce::String& command, int value);
    void continuousActed (const juce::String& command);
    void setPickupActive (bool on);
    bool pickupEnabled() const noexcept { return pickup.isOn(); }
    MidiPickup& pickupRecords() noexcept { return pickup; }

    // The set-up and "MidiLearn.xml".
    MidiSetup setup() const;
    juce::String fileText() const;
    juce::File file() const;
    bool loadFile();
    // Writes "MidiLearn.xml" when its text changed (never a fresh set-up into a missing file).
    void saveFileIfChanged();
    // Off: neither "MidiLearn.xml" nor "Shortcuts.xml" is ever written (a private instance).
    void setFileWrites (bool on) noexcept
    {
        fileWrites = on;
        keys.setFileWrites (on);
    }
    bool fileWritesOn() const noexcept { return fileWrites; }
    // Applies a profile's set-up; the caller holds the state lock.
    void applyProfile (const MidiSetup& profile);
    juce::String profileName() const;
    void setProfileName (const juce::String& name);

    // Links, keys and pads.
    Links noteLinks() const;
    Links ccLinks() const;
    // Stores new links, leaving an entry that changed meanwhile to its new value.
    void storeLinks (const Links& notesBefore, const Links& notes, const Links& ccsBefore, const Links& ccs);
    // Adds stored links to the tables, registering their commands.
    void addLinks (const std::vector<MidiLink>& links, Links& notes, Links& ccs);
    Table table() const;
    void putTable (const Table& t);
    // Removes every note and controller link and every shortcut.
    void clearLinks();
    // Whether the global files are read and written at all.
    static bool globalFilesOn();
    // Whether the global MIDI-learn file governs (the switch is on and the file exists).
    bool globalFileGoverns() const;
    int padKey (int track) const noexcept { return padKeys[(size_t) track].load(); }
    void setPadKey (int track, int code) noexcept { padKeys[(size_t) track].store (code); }
    // Whether the key (either case of a letter) is a pad's.
    bool isPadKey (int code) const noexcept;
    std::atomic<int> reloadKey { 0 };

    // The learned keys (a copy) and the key-learning part.
    Shortcuts::Map shortcuts() const { return keys.all(); }
    void setShortcut (const juce::String& command, int code) { keys.set (command, code); }
    Shortcuts& shortcutKeys() noexcept { return keys; }
    const Shortcuts& shortcutKeys() const noexcept { return keys; }
    void loadShortcuts() { keys.load(); }
    // After a mapping is read: "Shortcuts.xml" when it exists, else written when any key is set.
    void readOrWriteShortcuts();

    void setExecutor (MidiCommandExecutor* e) noexcept { executor = e; }
    MidiCommandExecutor* currentExecutor() const noexcept { return executor; }

    MidiMessages& messages() noexcept { return texts; }
    int learnMessages() const noexcept { return texts.learnCount; }

    MidiInput& input;
    Kit& kit;

private:
    void notifyMappingChanged();
    void reportStatus (const juce::String& message) const;
    void applyLearnFile (const MidiSetup& s);
    void applyPads (const MidiSetup& s, bool withKeys);
    void executeWithoutEditor (const MidiCommandEvent& e);
    juce::RangedAudioParameter* continuousParameter (const juce::String& command) const;
    float knobValue (int knob, int heldStep, bool patternLocks) const;

    std::function<juce::File()> folder;
    MidiCommandNames commands;
    MidiMessages texts;
    MidiPickup pickup { texts };
    Shortcuts keys;
    std::array<std::atomic<int>, kTracks> padKeys {};
    std::atomic<bool> learnModeOn { false };
    bool fileWrites = true;
    mutable std::mutex profileLock;
    juce::String profile;
    juce::String textDefault, textLast; // under the state lock
    MidiCommandExecutor* executor = nullptr;
};
} // namespace tarvo
