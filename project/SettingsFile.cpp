#include "project/SettingsFile.h"

#include "editing/FileWrites.h"
#include "project/SettingsCheck.h"
#include "project/XmlFiles.h"

namespace tarvo::SettingsFile
{
namespace
{
using SettingsCheck::Verdict;

// The values the framework keeps, as the user knows them; any other is one of "OTHER VALUES".
struct ValueWords
{
    const char* name;
    const char* words;
};
constexpr ValueWords kValueWords[] {
    { "filterState", "INSTRUMENT STATE" }, { "audioSetup", "AUDIO SETUP" },    { "shouldMuteInput", "INPUT MUTE" },
    { "windowX", "WINDOW PLACE" },         { "windowY", "WINDOW PLACE" },      { "lastStateFile", "LAST STATE FILE" },
};
constexpr const char* kOtherWords = "OTHER VALUES";

// The words for these names; a name that a kept value holds, said as one of the other values.
juce::String wordsFor (const juce::StringArray& names, const juce::StringPairArray& kept = {})
{
    juce::StringArray words;
    for (const auto& name : names)
    {
        const char* said = kOtherWords;
        for (const auto& v : kValueWords)
            if (name == v.name && ! kept.containsKey (name))
                said = v.words;
        words.addIfNotAlreadyThere (said);
    }
    return words.joinIntoString (", ");
}

// What was reset: the damaged values, then those kept with another text. A damaged value
// whose name, once repaired, a kept value holds is another value than that one.
juce::String resetWords (const SettingsCheck::Result& check)
{
    juce::StringArray said;
    if (! check.dropped.isEmpty())
        said.add (wordsFor (check.dropped, check.values) + " DAMAGED");
    if (! check.changed.isEmpty())
        said.add (wordsFor (check.changed) + " CHANGED");
    return said.joinIntoString (", ");
}

SettingsCheck::Result checkFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! readFileBytes (file, (juce::int64) SettingsCheck::kMaxBytes, bytes))
        return { Verdict::unreadable, "not a regular file the app reads", {}, {}, {} };
    return SettingsCheck::check (bytes.getData(), bytes.getSize());
}

bool writeText (const juce::File& file, const juce::String& text)
{
    return writeWhole (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

juce::String movedAside (const juce::File& file, const char* state, const juce::File& aside)
{
    return "SETTINGS RESET: " + file.getFullPathName() + " WAS " + state + ": MOVED TO " + aside.getFileName();
}
} // namespace

juce::PropertiesFile::Options appOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "TARVO";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = "~/.config";
    return options;
}

Start prepare (const juce::File& file)
{
    if (! file.exists())
        return {};
    const auto check = checkFile (file);
    if (check.verdict == Verdict::sound)
        return {};
    // The old file goes aside whole before anything is written in its place.
    const auto aside = unreadableAside (file);
    if (! moveToFreeName (file, aside))
        return { false, "SETTINGS NOT READ: " + file.getFullPathName() + " IS DAMAGED AND COULD NOT BE MOVED ASIDE" };
    if (check.verdict == Verdict::unreadable)
        return { true, movedAside (file, "UNREADABLE", aside) };
    if (! writeText (file, check.cleanText))
        return { true, movedAside (file, "DAMAGED", aside) };
    const auto kept = ": THE WHOLE FILE IS KEPT AS " + aside.getFileName();
    if (check.dropped.isEmpty() && check.changed.isEmpty()) // every value kept as it was, in another form than the app writes
        return { true, "SETTINGS WRITTEN AGAIN IN THE APP'S FORM: " + file.getFullPathName() + kept };
    return { true, "SETTINGS RESET: " + resetWords (check) + " IN " + file.getFullPathName() + kept };
}
} // namespace tarvo::SettingsFile
