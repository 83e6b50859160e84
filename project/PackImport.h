#pragma once

#include <juce_core/juce_core.h>

namespace korvel
{
// The outcome of one import.
struct ImportResult
{
    int presets = 0;         // preset files written
    int samples = 0;         // sample files written
    int ignored = 0;         // files not written because one of that name exists
    juce::String error;      // the last error, empty when none
    juce::Array<juce::File> written;
};

// What a pack may make the import write; beyond it the pack or the entry is refused.
struct ImportLimits
{
    int maxEntries = 4096;
    juce::int64 maxEntryBytes = (juce::int64) 512 << 20;
    juce::int64 maxPackBytes = (juce::int64) 2 << 30;
};

// Imports a chosen ".xml" preset (copied) or ".zip" preset pack (presets flat into the
// preset folder, entries under "Samples/" into the sample folder with their sub-folders;
// hidden, "__MACOSX", ".." and folder entries passed over). Never overwrites a file and
// never writes outside the two folders.
ImportResult importPresets (const juce::File& chosen, const juce::File& presetFolder, const juce::File& sampleFolder,
                            const ImportLimits& limits = {});
} // namespace korvel
