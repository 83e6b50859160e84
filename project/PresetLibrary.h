#pragma once

#include <juce_core/juce_core.h>

namespace korvel
{
// The system-wide folder of a product's factory presets.
juce::File factoryPresetFolder (const juce::String& product);
} // namespace korvel

namespace tarvo
{
// Which part of a preset a load or reload takes.
enum class PresetPart : int { whole, kit, patterns };

// The preset folder and the preset library, in their minimal form: factory
// presets are copied once when their folder exists; loading a preset is not
// available yet. Message thread.
class PresetLibrary
{
public:
    // The user's Music folder / "Korvel Audio" / "TARVO", created when missing.
    static juce::File folder();
    // Copies the factory presets that the preset folder lacks; how many.
    int installFactoryPresets (const juce::File& factoryFolder);
    // The last preset, once, when the standalone editor first opens.
    void loadLastOnce();
    bool reloadCurrent();

    const juce::File& currentPreset() const noexcept { return current; }

    // What the state's mapping stores of the library.
    bool favouriteOn() const noexcept { return favourite; }
    int reloadKeyCode() const noexcept { return reloadKey; }
    PresetPart reloadPart() const noexcept { return reloadScope; }
    // The current preset named by a stored state: that preset in the preset
    // folder when it exists there as a file, else none.
    void restoreCurrent (const juce::String& name);
    void restoreFavourite (bool on) noexcept { favourite = on; }
    void restoreReload (int key, PresetPart part) noexcept
    {
        reloadKey = key;
        reloadScope = part;
    }

private:
    juce::File current;
    bool lastPresetLoaded = false;
    bool favourite = false;
    int reloadKeptPattern = -1;
    int reloadKey = 0, reloadCount = 0;
    PresetPart reloadScope = PresetPart::whole;
};
} // namespace tarvo
