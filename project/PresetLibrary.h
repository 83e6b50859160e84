#pragma once

#include "project/FactoryInstall.h"
#include "project/ImportJob.h"
#include "project/PackImport.h"
#include "project/PresetDigests.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace tarvo
{
// Which part of a preset a load or reload takes.
enum class PresetPart : int { whole, kit, patterns };

// The preset library on disk: the preset and sample folders, the factory install, the
// import of presets and packs, the preset list in display order, the current preset and
// the mapping's preset values, and what the preset lists read of the preset files.
// Message thread; the folder functions, the current preset and the mapping's preset
// values from any thread (a host restores them on its own thread while the editor reads them).
class PresetLibrary
{
public:
    // The variable that, when set, names the factory folder instead of the system one.
    static constexpr const char* kFactoryFolderVariable = "TARVO_FACTORY_PRESETS";

    PresetLibrary();

    // The user's Music folder / "Korvel Audio" / "TARVO", created when missing.
    static juce::File folder();
    // "Samples" inside the preset folder.
    static juce::File sampleFolder();

    // The factory folder: the variable's folder when set, else the system one.
    static juce::File defaultFactoryFolder();
    const juce::File& factoryFolder() const noexcept { return factory; }
    void setFactoryFolder (const juce::File& f) { factory = f; }
    // Copies the factory presets and samples not offered before; how many.
    int installFactoryPresets (const juce::File& factoryFolder);

    // Imports one chosen file on the calling thread (tests and tools).
    korvel::ImportResult importPresets (const juce::File& chosen);
    // Imports the chosen files, one after the other, on a job's own thread.
    static std::unique_ptr<ImportJob> startImport (const juce::Array<juce::File>& chosen);
    juce::Array<juce::File> presetFiles() const;
    // What the preset lists read of the preset files, shared by every instance.
    PresetDigests& presetDigests() const noexcept { return *digests; }
    bool movePreset (const juce::File& preset, int direction);
    static void renameInOrder (const juce::File& oldFile, const juce::File& newFile);

    // Whether ".dernier" is written and read.
    static constexpr bool kRememberLastPreset = true;
    // ".dernier" in the preset folder: the path of the preset last saved or loaded whole.
    static juce::File lastPresetFile();

    // The current preset file, a copy; empty when there is none.
    juce::File currentPreset() const;
    void setCurrentPreset (const juce::File& f);

    // What the state's mapping stores of the library.
    bool favouriteOn() const noexcept { return favourite.load(); }
    void setFavourite (bool on) noexcept { favourite.store (on); }
    PresetPart reloadPart() const noexcept { return reloadScope.load(); }
    void setReloadPart (PresetPart part) noexcept { reloadScope.store (part); }
    // The current preset named by a stored state: that preset in the preset
    // folder when it exists there as a file, else none.
    void restoreCurrent (const juce::String& name);

private:
    juce::File factory;
    mutable std::mutex currentLock;
    juce::File current;
    std::atomic<bool> favourite { false };
    std::atomic<PresetPart> reloadScope { PresetPart::whole };
    juce::SharedResourcePointer<PresetDigests> digests;
};
} // namespace tarvo
