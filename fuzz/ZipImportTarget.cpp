#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "engine/PathsInside.h"
#include "project/PackImport.h"

#include <cstdlib>

namespace tarvo::fuzz
{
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
}
} // namespace tarvo::fuzz
