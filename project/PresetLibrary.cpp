/*
 * Points the listing, ordering, installing and importing of presets at one pair of folders, and
 * holds the current preset under a mutex. The work itself is handed on to other functions; each
 * call asks folder() again, which creates the directory when it is missing.
 */
#include "project/PresetLibrary.h"

#include "engine/PathsInside.h"
#include "project/PresetFolders.h"
#include "project/PresetOrder.h"

namespace tarvo
{
PresetLibrary::PresetLibrary() : factory (defaultFactoryFolder()) {}

juce::File PresetLibrary::folder()
{
    const auto folder = presetFolderPath();
    folder.createDirectory();
    return folder;
}

juce::File PresetLibrary::sampleFolder()
{
    // Called for its side effect, creating the preset folder; the sample folder itself is not
    // created here.
    folder();
    return sampleFolderPath();
}

juce::File PresetLibrary::defaultFactoryFolder()
{
    const auto path = juce::SystemStats::getEnvironmentVariable (kFactoryFolderVariable, {});
    // A relative path in the variable is ignored and the system folder is used.
    if (juce::File::isAbsolutePath (path))
        return juce::File (path);
    return korvel::factoryPresetFolder ("TARVO");
}

int PresetLibrary::installFactoryPresets (const juce::File& factoryFolder)
{
    return korvel::installFactoryPresets (factoryFolder, folder(), sampleFolder());
}

korvel::ImportResult PresetLibrary::importPresets (const juce::File& chosen)
{
    return korvel::importPresets (chosen, folder(), sampleFolder());
}

std::unique_ptr<ImportJob> PresetLibrary::startImport (const juce::Array<juce::File>& chosen)
{
    return std::make_unique<ImportJob> (chosen, folder(), sampleFolder());
}

juce::Array<juce::File> PresetLibrary::presetFiles() const
{
    return orderedPresets (folder());
}

bool PresetLibrary::movePreset (const juce::File& preset, int direction)
{
    return movePresetInOrder (folder(), preset, direction);
}

void PresetLibrary::renameInOrder (const juce::File& oldFile, const juce::File& newFile)
{
    renamePresetInOrder (folder(), oldFile, newFile);
}

juce::File PresetLibrary::lastPresetFile()
{
    return folder().getChildFile (".dernier");
}

void PresetLibrary::restoreCurrent (const juce::String& name)
{
    const auto presets = folder();
    const auto file = childInside (presets, name + ".xml");
    // A name with a path in it would reach outside the preset folder or below it.
    const bool inFolder = file != juce::File() && file.getParentDirectory() == presets;
    // A name that is refused or has no file clears the current preset instead of leaving the
    // former one. The setter takes currentLock itself, and that mutex is not recursive, so it must
    // not be held here.
    setCurrentPreset (inFolder && file.existsAsFile() ? file : juce::File());
}

juce::File PresetLibrary::currentPreset() const
{
    const std::lock_guard<std::mutex> guard (currentLock);
    // The copy is made before the guard lets go; a reference would let another thread's
    // setCurrentPreset change it during use.
    return current;
}

void PresetLibrary::setCurrentPreset (const juce::File& f)
{
    const std::lock_guard<std::mutex> guard (currentLock);
    current = f;
}
} // namespace tarvo
