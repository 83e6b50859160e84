/*
 * Keeps a two-way lookup between commands and key codes and mirrors it in an XML file. Learning
 * runs in two stages: armLearning() stores a command, then learn() takes it, checks the key and
 * hands it to bind(), which changes the map and saves. The mutex is not recursive and save() locks
 * it again through all(), so the editing methods close their locked block before they save. Codes
 * pass through keyIdentity() on the way in and again when compared.
 */
#include "editing/Shortcuts.h"

#include "editing/ComputerKeys.h"
#include "editing/KeyNames.h"
#include "editing/MidiFileWrite.h"
#include "editing/MidiSetupXml.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo
{
namespace
{
constexpr bool kGlobalFiles = true;

bool isInstrumentKey (int code)
{
    using K = juce::KeyPress;
    for (const int used : { K::spaceKey, K::escapeKey, K::returnKey, K::leftKey, K::rightKey, K::upKey, K::downKey,
                            K::backspaceKey, K::deleteKey, K::tabKey })
        if (code == used)
            return true;
    return false;
}

// The map with every code as its key's identity: files and documents may hold either case.
Shortcuts::Map identified (Shortcuts::Map keys)
{
    for (auto& entry : keys)
        entry.second = keyIdentity (entry.second);
    return keys;
}
} // namespace

Shortcuts::Shortcuts (std::function<juce::File()> f, std::function<bool (int)> padKey)
    : folder (std::move (f)), isPadKey (std::move (padKey))
{
}

Shortcuts::Map Shortcuts::all() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return keys;
}

// The codes are converted before the lock is taken, and the swap leaves the old map in the
// parameter, which is destroyed after the guard has let go.
void Shortcuts::replaceAll (Map k)
{
    k = identified (std::move (k));
    const std::lock_guard<std::mutex> guard (lock);
    keys.swap (k);
}

// Gives 0 for a command without a key.
int Shortcuts::keyOf (const juce::String& command) const
{
    const std::lock_guard<std::mutex> guard (lock);
    const auto it = keys.find (command);
    return it != keys.end() ? it->second : 0;
}

juce::String Shortcuts::commandOf (int code) const
{
    const std::lock_guard<std::mutex> guard (lock);
    // 0 stands for no key, so it must not match an entry that a document stored with code 0.
    if (code != 0)
        for (const auto& [command, c] : keys)
            if (c == keyIdentity (code))
                return command;
    return {};
}

void Shortcuts::armLearning (const juce::String& command, const juce::String& label)
{
    const std::lock_guard<std::mutex> guard (lock);
    learnCommand = command;
    learnLabel = label;
}

juce::String Shortcuts::armedCommand() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return learnCommand;
}

// Without a pad-key callback only the fixed instrument keys are reserved.
bool Shortcuts::isReserved (int code) const
{
    return isInstrumentKey (code) || (isPadKey != nullptr && isPadKey (code));
}

juce::String Shortcuts::refusalText (int code)
{
    return "KEY " + keyName (code) + " IS ALREADY USED BY THE INSTRUMENT";
}

juce::String Shortcuts::learn (int code)
{
    juce::String command, label;
    {
        const std::lock_guard<std::mutex> guard (lock);
        // Taking the command out disarms learning even when the key is then refused, so another
        // try needs armLearning() again. The lock ends with this block because bind() takes it
        // itself.
        command = std::exchange (learnCommand, {});
        label = std::exchange (learnLabel, {});
    }
    if (command.isEmpty())
        return {};
    if (isReserved (code))
        return refusalText (code);
    bind (command, code);
    return label + ": KEY " + keyName (code);
}

// The caller holds the lock. The loop runs through the whole map, since set() or a file can give
// one code to several commands.
void Shortcuts::removeCodeLocked (int code)
{
    for (auto it = keys.begin(); it != keys.end();)
        it = it->second == keyIdentity (code) ? keys.erase (it) : std::next (it);
}

void Shortcuts::bind (const juce::String& command, int code)
{
    if (code == 0 || command.isEmpty())
        return;
    {
        const std::lock_guard<std::mutex> guard (lock);
        // Removing first keeps one command per key: if A holds a code and B is bound to it, A
        // loses its entry. B's own former key is overwritten by the assignment.
        removeCodeLocked (code);
        keys[command] = keyIdentity (code);
    }
    save();
}

// Unlike bind(), this leaves other commands with the same code alone; commandOf() then returns the
// first in map order.
void Shortcuts::set (const juce::String& command, int code)
{
    const std::lock_guard<std::mutex> guard (lock);
    keys[command] = keyIdentity (code);
}

void Shortcuts::forgetCode (int code)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        removeCodeLocked (code);
    }
    save();
}

void Shortcuts::forgetCommand (const juce::String& command)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        keys.erase (command);
    }
    save();
}

void Shortcuts::forgetAll()
{
    replaceAll ({});
    save();
}

juce::File Shortcuts::file() const
{
    return folder().getChildFile ("Shortcuts.xml");
}

// A false result leaves the current map as it was; a successful read replaces it rather than
// merging.
bool Shortcuts::load()
{
    const auto f = file();
    if (! kGlobalFiles || ! f.existsAsFile())
        return false;
    const auto xml = parseXmlFile (f);
    if (xml == nullptr)
    {
        // A null document may mean the file was too large; only that case has a text to report
        // here.
        if (const auto refused = tooLargeText (f); refused.isNotEmpty() && report)
            report (refused);
        return false;
    }
    replaceAll (shortcutsFromXml (*xml));
    return true;
}

bool Shortcuts::save() const
{
    if (! kGlobalFiles || ! fileWrites)
        return false;
    const juce::String anyRoot;
    // all() copies the map under the lock, so the slow file write runs without holding it. The
    // callers ignore the result: after a failed write the change still stands in memory.
    const auto write = writeMidiFile (file(), xmlFileText (*shortcutsToXml (all())), &anyRoot);
    if (write.message.isNotEmpty() && report)
        report (write.message);
    return write.written;
}
} // namespace tarvo
