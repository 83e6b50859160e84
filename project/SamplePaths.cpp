#include "project/SamplePaths.h"

#include <algorithm>

namespace tarvo
{
namespace
{
// Every file below the folder named exactly `name`, by full path in code order.
juce::Array<juce::File> filesNamed (const juce::File& folder, const juce::String& name)
{
    juce::Array<juce::File> found;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::noCycles))
        if (entry.getFile().getFileName() == name)
            found.add (entry.getFile());
    std::sort (found.begin(), found.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compare (b.getFullPathName()) < 0;
    });
    return found;
}
} // namespace

juce::File resolveStoredSample (const juce::String& fullPath, const juce::String& relativePath,
                                const juce::File& sampleFolder, bool& foundByName)
{
    foundByName = false;
    const bool absolute = juce::File::isAbsolutePath (fullPath);
    const auto stored = absolute ? juce::File (fullPath) : juce::File();
    if (absolute && stored.exists())
        return stored;

    const auto relative = relativePath.isNotEmpty() ? sampleFolder.getChildFile (relativePath) : juce::File();
    if (relativePath.isNotEmpty() && relative.exists())
        return relative;

    const auto name = absolute ? stored.getFileName() : relative.getFileName();
    if (name.isNotEmpty() && sampleFolder.isDirectory())
        if (const auto found = filesNamed (sampleFolder, name); ! found.isEmpty())
        {
            foundByName = true;
            return found.getFirst();
        }
    return absolute ? stored : relative;
}

juce::String pathInsideFolder (const juce::File& file, const juce::File& folder)
{
    return file.isAChildOf (folder) ? file.getRelativePathFrom (folder) : juce::String();
}
} // namespace tarvo
