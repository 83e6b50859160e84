/*
 * Resolves stored sample paths by trying plain existence checks before a lookup by file name,
 * which reads a map that one folder walk fills on first need, so lookups sharing a search object
 * share that walk.
 */
#include "project/SamplePaths.h"

namespace tarvo
{
SampleFolderSearch::SampleFolderSearch (juce::File sampleFolder) : root (sampleFolder), walk (std::move (sampleFolder)) {}

juce::File SampleFolderSearch::firstNamed (const juce::String& name)
{
    if (! walkDone)
    {
        walkDone = true;
        // emplace ignores a name it already has, so with a/kick.wav and b/kick.wav the map keeps
        // folder a.
        walk.run ([this] (int folder, const juce::String& file) { firstByName.emplace (file, folder); }); // files come in path order
    }
    const auto found = firstByName.find (name);
    return found != firstByName.end() ? walk.fileIn (found->second, name) : juce::File();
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
    // Nothing exists at this point; the path is still returned so that the caller can keep it as a
    // missing file. It is empty when neither stored path was usable.
    return absolute ? stored : relative;
}

juce::File resolveStoredSample (const juce::String& fullPath, const juce::String& relativePath,
                                const juce::File& sampleFolder, bool& foundByName)
{
    SampleFolderSearch search (sampleFolder);
    return resolveStoredSample (fullPath, relativePath, sampleFolder, &search, foundByName);
}
} // namespace tarvo
