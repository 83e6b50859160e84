/*
 * Copies presets and samples into the user's folders, guided by a list of keys that outlasts each
 * run. installFactoryPresets() reads the list and offers each file it finds to Install, which
 * passes over known keys and records new ones. The list is written back only when a key was added.
 */
#include "project/FactoryInstall.h"

#include "project/FolderPaths.h"

namespace korvel
{
namespace
{
constexpr const char* kListName = ".presets-usine";

struct Install
{
    juce::StringArray keys;
    bool changed = false;
    int copied = 0;

    // Copies a file not offered before, unless its destination exists; a failed copy
    // leaves no key, so the next install tries again.
    void offer (const juce::File& source, const juce::File& destination, const juce::String& key)
    {
        if (keys.contains (key) || destination == juce::File())
            return;
        if (! destination.exists())
        {
            if (! destination.getParentDirectory().createDirectory().wasOk() || ! source.copyFileTo (destination))
            {
                // The destination did not exist before, so this removes only what a broken copy
                // left. Were it to stay, the next install would take it for the user's file and
                // record its key.
                destination.deleteFile();
                return;
            }
            ++copied;
        }
        // Recorded even when the user already had such a file, so deleting that file later does
        // not bring the factory one in.
        keys.add (key);
        changed = true;
    }
};

juce::StringArray readKeys (const juce::File& list)
{
    juce::StringArray keys;
    for (const auto& line : tarvo::readLines (list))
        if (line.trim().isNotEmpty())
            keys.add (line);
    return keys;
}
} // namespace

juce::File factoryPresetFolder (const juce::String& product)
{
    return juce::File ("/Library/Application Support").getChildFile ("Korvel Audio").getChildFile (product).getChildFile ("Factory Presets");
}

int installFactoryPresets (const juce::File& factoryFolder, const juce::File& presetFolder, const juce::File& sampleFolder)
{
    if (! factoryFolder.isDirectory())
        return 0;
    presetFolder.createDirectory();
    const auto list = presetFolder.getChildFile (kListName);
    Install install { readKeys (list) };

    for (const auto& f : factoryFolder.findChildFiles (juce::File::findFiles, false, "*"))
        if (f.getFileName().endsWith (".xml"))
            install.offer (f, tarvo::childInside (presetFolder, f.getFileName()), f.getFileName());

    const auto samples = factoryFolder.getChildFile ("Samples");
    if (sampleFolder != juce::File() && samples.isDirectory())
        for (const auto& f : samples.findChildFiles (juce::File::findFiles, true, "*"))
            if (! f.getFileName().startsWith ("."))
            {
                // "Samples/Kicks/a.wav" gives the relative path "Kicks/a.wav" and the key
                // "Samples/Kicks/a.wav". The prefix keeps it apart from preset keys, which are
                // bare file names.
                const auto relative = tarvo::pathInsideFolder (f, samples).replaceCharacter ('\\', '/');
                install.offer (f, tarvo::childInside (sampleFolder, relative), "Samples/" + relative);
            }

    if (install.changed)
        tarvo::writeCrlfText (list, install.keys.joinIntoString ("\n"));
    return install.copied;
}
} // namespace korvel
