/*
 * Checks names for control characters and compares them with a small table of the instrument's own
 * files.
 */
#include "project/FileNames.h"

namespace tarvo
{
namespace
{
const char* const kInstrumentFiles[] = { "Shortcuts.xml", "MidiLearn.xml" };
constexpr const char* kPresetExtension = ".xml";
} // namespace

bool isControlCharacter (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

bool hasControlCharacter (const juce::String& name)
{
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (isControlCharacter (*p))
            return true;
    return false;
}

bool isInstrumentFile (const juce::String& fileName)
{
    for (const auto* own : kInstrumentFiles)
        if (fileName == own)
            return true;
    return false;
}

// The extension is added before comparing, and letter case is ignored: "midilearn" becomes
// "midilearn.xml" and matches, while isInstrumentFile() refuses that same file name.
bool isInstrumentFileName (const juce::String& presetName)
{
    for (const auto* own : kInstrumentFiles)
        if ((presetName + kPresetExtension).equalsIgnoreCase (own))
            return true;
    return false;
}
} // namespace tarvo
