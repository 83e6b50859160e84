#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace bench
{
// A scratch home folder for the processor's files, the real one given back after.
class ScratchHome
{
public:
    ScratchHome()
    {
        if (const char* home = std::getenv ("HOME"))
            previous = home;
        folder.getChildFile ("Music").createDirectory();
        folder.getChildFile (".local/share/Trash/files").createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~ScratchHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }
    ScratchHome (const ScratchHome&) = delete;
    ScratchHome& operator= (const ScratchHome&) = delete;

private:
    juce::String previous;
    juce::File folder = juce::File::createTempFile ("tarvo-bench-home");
};
} // namespace bench
