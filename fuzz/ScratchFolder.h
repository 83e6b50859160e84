#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

namespace tarvo::fuzz
{
// A folder of this process under the temporary folder; made on first use and kept.
inline juce::File scratchFolder (const char* name)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tarvo-fuzz-" + juce::String ((int) getpid()))
                            .getChildFile (name);
    folder.createDirectory();
    return folder;
}

// The folder emptied: for readers that write into it.
inline juce::File freshScratchFolder (const char* name)
{
    const auto folder = scratchFolder (name);
    if (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) > 0)
    {
        folder.deleteRecursively();
        folder.createDirectory();
    }
    return folder;
}

// The bytes as the whole content of a file of the scratch folder, written in place.
inline juce::File scratchFile (const char* folder, const char* name, const void* data, std::size_t size)
{
    const auto file = scratchFolder (folder).getChildFile (name);
    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    out.write (data, size);
    return file;
}
} // namespace tarvo::fuzz
