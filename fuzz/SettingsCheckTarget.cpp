#include "fuzz/FuzzTargets.h"
#include "project/SettingsCheck.h"
#include "project/SettingsFile.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace tarvo::fuzz
{
namespace
{
using SettingsCheck::Verdict;

// The file the framework reads, in a folder of this process on the tmpfs (the temporary
// folder where there is none), made once and removed at exit.
class ScratchSettings
{
public:
    ScratchSettings() { folder.createDirectory(); }
    ~ScratchSettings() { folder.deleteRecursively(); }

    const juce::File& holding (const void* data, std::size_t size)
    {
        juce::FileOutputStream out (file);
        out.setPosition (0);
        out.truncate();
        out.write (data, size);
        return file;
    }

private:
    static juce::File base()
    {
        const juce::File shm ("/dev/shm");
        return shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
    }

    juce::File folder = base().getChildFile ("tarvo-fuzz-settings-" + juce::String ((int) getpid()));
    juce::File file = folder.getChildFile ("TARVO.settings");
};

// What juce::PropertiesFile reads from the file, opened as the app opens it.
juce::StringPairArray readAsTheFramework (const juce::File& file)
{
    juce::PropertiesFile props (file, SettingsFile::appOptions());
    return props.getAllProperties();
}

bool sameValues (const juce::StringPairArray& a, const juce::StringPairArray& b)
{
    return a.getAllKeys() == b.getAllKeys() && a.getAllValues() == b.getAllValues();
}

// What the app's parts do with the values: each XML value parsed, an audio setup's
// channel masks parsed as the device manager parses them, the state decoded by its size.
void useValues (const juce::StringPairArray& values)
{
    for (const auto& value : values.getAllValues())
        if (const auto xml = juce::parseXML (value); xml != nullptr && xml->hasTagName ("DEVICESETUP"))
            for (const auto* mask : { "audioDeviceInChans", "audioDeviceOutChans" })
            {
                juce::BigInteger channels;
                channels.parseString (xml->getStringAttribute (mask, "11"), 2);
            }
    const auto state = values["filterState"];
    juce::MemoryBlock block;
    if (block.fromBase64Encoding (state) && block.getSize() > (std::size_t) state.length())
    {
        std::fprintf (stderr, "the state is decoded by a size its text does not hold\n");
        std::abort();
    }
}

void brokenPromise (const char* what)
{
    std::fprintf (stderr, "%s\n", what);
    std::abort();
}
} // namespace

void readSettingsBytes (const std::uint8_t* data, std::size_t size)
{
    static ScratchSettings scratch;
    const auto result = SettingsCheck::check (data, size);
    if (result.verdict == Verdict::unreadable)
        return;
    const auto& clean = result.cleanText;
    const bool sound = result.verdict == Verdict::sound;
    if (! sound && SettingsCheck::check (clean.toRawUTF8(), clean.getNumBytesAsUTF8()).verdict != Verdict::sound)
        brokenPromise ("the file written in the app's form is not sound itself");
    const auto& file = sound ? scratch.holding (data, size) : scratch.holding (clean.toRawUTF8(), clean.getNumBytesAsUTF8());
    const auto read = readAsTheFramework (file);
    if (! sameValues (read, result.values))
        brokenPromise ("the framework reads other values than the check");
    useValues (read);
}
} // namespace tarvo::fuzz
