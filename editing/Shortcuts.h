#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <mutex>

namespace tarvo
{
// The learned computer keys: command text to key code, in command order, and
// "Shortcuts.xml". Codes are kept and compared as key identities (a letter in
// upper case, keyIdentity), whatever case a key or a file gives. The message thread learns and reads keys; the host's state
// thread replaces the map when it reads a mapping, so every access takes the
// map's own lock and readers get copies.
class Shortcuts
{
public:
    using Map = std::map<juce::String, int>;

    // folder: where "Shortcuts.xml" lives; isPadKey: the instrument's pad keys.
    Shortcuts (std::function<juce::File()> folder, std::function<bool (int code)> isPadKey);

    Map all() const;
    void replaceAll (Map keys);
    int keyOf (const juce::String& command) const;
    // The first command bound to the code; empty for code 0 or none.
    juce::String commandOf (int code) const;

    // The command the next key is learned for, and its label.
    void armLearning (const juce::String& command, const juce::String& label);
    juce::String armedCommand() const;
    // Learns the key for the armed command and disarms; the message to show.
    juce::String learn (int code);
    // Whether learning refuses a key: the instrument's own keys and the pad keys.
    bool isReserved (int code) const;
    // What learning says when it refuses a key.
    static juce::String refusalText (int code);
    // Sets a command's key as a stored document gives it, writing no file.
    void set (const juce::String& command, int code);
    // Binds without refusals, taking the code from every other command.
    void bind (const juce::String& command, int code);
    void forgetCode (int code);
    // Removes a command's key and writes the file.
    void forgetCommand (const juce::String& command);
    void forgetAll();

    juce::File file() const;
    // Reads "Shortcuts.xml" when it exists and parses; true when read.
    bool load();
    // Writes the map whole; a failed write keeps the old file and reports it.
    bool save() const;
    // Shows a text on the status line (a file refused, moved aside or not written).
    std::function<void (const juce::String&)> report;
    // Off: save() writes nothing (a private instance).
    void setFileWrites (bool on) noexcept { fileWrites = on; }

private:
    void removeCodeLocked (int code);

    std::function<juce::File()> folder;
    std::function<bool (int)> isPadKey;
    mutable std::mutex lock;
    Map keys;
    bool fileWrites = true;
    juce::String learnCommand, learnLabel;
};
} // namespace tarvo
