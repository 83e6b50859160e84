#pragma once

#include "project/PresetLibrary.h"

namespace tarvo::ui
{
// The bar's copy of the preset list, read again when the preset folder's time has
// changed since the last settled reading, or after forget(). Message thread.
class BarPresetList
{
public:
    explicit BarPresetList (PresetLibrary& presetLibrary) : library (presetLibrary) {}

    void rebuild();
    // The next rebuild reads the folder whatever its time.
    void forget() noexcept { listRead = false; }

    const juce::Array<juce::File>& files() const noexcept { return presets; }
    bool lists (const juce::File& preset) const { return preset != juce::File() && presets.contains (preset); }
    juce::File current() const { return library.currentPreset(); }

private:
    PresetLibrary& library;
    juce::Array<juce::File> presets;
    juce::Time folderTimeSeen;
    bool listRead = false;

    JUCE_DECLARE_NON_COPYABLE (BarPresetList)
};
} // namespace tarvo::ui
