#include "project/SamplePaths.h"

namespace tarvo
{
SampleFolderSearch::SampleFolderSearch (juce::File sampleFolder) : root (std::move (sampleFolder)) {}

juce::File SampleFolderSearch::firstNamed (const juce::String& name)
{
    if (! walkDone)
    {
        walkDone = true;
        if (root.isDirectory())
            for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFiles,
                                                                    juce::File::FollowSymlinks::noCycles))
            {
                const auto file = entry.getFile();
                auto& first = firstByName[file.getFileName()];
                if (first == juce::File() || file.getFullPathName().compare (first.getFullPathName()) < 0)
                    first = file;
            }
    }
    const auto found = firstByName.find (name);
    return found != firstByName.end() ? found->second : juce::File();
}

juce::File resolveStoredSample (const juce::String& fullPath, const juce::String& relativePath,
                                const juce::File& sampleFolder, SampleFolderSearch* search, bool& foundByName)
{
    foundByName = false;
    const auto stored = rootedFile (fullPath);
    const bool absolute = stored != juce::File();
    if (absolute && stored.exists())
        return stored;

    const auto relative = childInside (sampleFolder, relativePath);
    if (relative != juce::File() && relative.exists())
        return relative;

    const auto name = absolute ? stored.getFileName() : relative.getFileName();
    if (search != nullptr && name.isNotEmpty())
        if (const auto found = search->firstNamed (name); found != juce::File())
        {
            foundByName = true;
            return found;
        }
    return absolute ? stored : relative;
}

juce::File resolveStoredSample (const juce::String& fullPath, const juce::String& relativePath,
                                const juce::File& sampleFolder, bool& foundByName)
{
    SampleFolderSearch search (sampleFolder);
    return resolveStoredSample (fullPath, relativePath, sampleFolder, &search, foundByName);
}
} // namespace tarvo
