// The preset folder and the preset library in their minimal form: factory
// presets are copied once when their folder exists; loading a preset is not
// available yet.
#include "project/Presets.h"

#include "engine/PluginProcessor.h"

juce::File korvel::dossierPresetsUsine (const juce::String& product)
{
    return juce::File ("/Library/Application Support").getChildFile ("Korvel Audio").getChildFile (product).getChildFile ("Factory Presets");
}

juce::File TarvoAudioProcessor::presetDirectory() const
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Korvel Audio").getChildFile ("TARVO");
    folder.createDirectory();
    return folder;
}

int TarvoAudioProcessor::installePresetsUsine (const juce::File& factoryFolder)
{
    if (! factoryFolder.isDirectory())
        return 0;
    const auto target = presetDirectory();
    int copied = 0;
    for (const auto& file : factoryFolder.findChildFiles (juce::File::findFiles, false, "*.xml"))
        if (const auto destination = target.getChildFile (file.getFileName()); ! destination.exists() && file.copyFileTo (destination))
            ++copied;
    return copied;
}

void TarvoAudioProcessor::chargeDernierPreset() {}

bool TarvoAudioProcessor::rechargerPresetCourant()
{
    return false;
}
