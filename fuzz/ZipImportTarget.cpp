#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "engine/PathsInside.h"
#include "project/PackImport.h"

#include <cstdlib>

namespace tarvo::fuzz
{
namespace
{
// Whether a folder below `folder` is left empty, or a temporary file is left anywhere:
// a failed entry removes what it made.
bool leavesDebris (const juce::File& folder)
{
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto& f = entry.getFile();
        if (f.getFileName().startsWith (".tarvo-import-")
            || (entry.isDirectory() && f.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0))
            return true;
    }
    return false;
}
} // namespace

void importPackBytes (const std::uint8_t* data, std::size_t size)
{
    const auto pack = scratchFile ("zip", "pack.zip", data, size);
    const auto presets = freshScratchFolder ("zip-presets");
    const auto samples = presets.getChildFile ("Samples");
    korvel::ImportLimits limits;
    limits.maxEntries = 256;
    limits.maxEntryBytes = 1 << 20;
    limits.maxPackBytes = 4 << 20;
    const auto result = korvel::importPresets (pack, presets, samples, limits);
    for (const auto& f : result.written)
        if (! liesInside (f, presets) || ! f.existsAsFile())
            std::abort();
    if (result.written.size() != result.presets + result.samples)
        std::abort();
    // Every failure is counted, the first kept with its name; only a full disk stops it.
    if ((result.failed > 0) != result.error.isNotEmpty() || (result.failed > 0) != result.firstFailure.happened()
        || result.stopped || result.notTried != 0)
        std::abort();
    if (samples.isDirectory() && leavesDebris (samples))
        std::abort();
}
} // namespace tarvo::fuzz
