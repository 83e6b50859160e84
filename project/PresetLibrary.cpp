#include "project/PresetLibrary.h"

juce::File korvel::factoryPresetFolder (const juce::String& product)
{
    return juce::File ("/Library/Application Support").getChildFile ("Korvel Audio").getChildFile (product).getChildFile ("Factory Presets");
}

namespace tarvo
{
juce::File PresetLibrary::folder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Korvel Audio").getChildFile ("TARVO");
    folder.createDirectory();
    return folder;
}

int PresetLibrary::installFactoryPresets (const juce::File& factoryFolder)
{
    if (! factoryFolder.isDirectory())
        return 0;
    const auto target = folder();
    int copied = 0;
    for (const auto& file : factoryFolder.findChildFiles (juce::File::findFiles, false, "*.xml"))
        if (const auto destination = target.getChildFile (file.getFileName()); ! destination.exists() && file.copyFileTo (destination))
            ++copied;
    return copied;
}

void PresetLibrary::loadLastOnce()
{
    if (lastPresetLoaded)
        return;
    lastPresetLoaded = true; // loading a preset is not available yet
}

void PresetLibrary::restoreCurrent (const juce::String& name)
{
    const auto presets = folder();
    const auto file = presets.getChildFile (name + ".xml");
    // A name with a path in it would reach outside the preset folder.
    const bool inFolder = name.isNotEmpty() && file.getParentDirectory() == presets;
    current = inFolder && file.existsAsFile() ? file : juce::File();
}

bool PresetLibrary::reloadCurrent()
{
    return false;
}
} // namespace tarvo
