#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

namespace tarvo::fuzz
{
// A folder of this process under the temporary folder, emptied on each call.
inline juce::File freshScratchFolder (const char* name)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tarvo-fuzz-" + juce::String ((int) getpid()))
                            .getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}
} // namespace tarvo::fuzz
