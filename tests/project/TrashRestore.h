#pragma once

// Putting a trashed file back as a file manager does: it lists the entries in a trash's
// "info", shows each decoded Path (relative to the mount's top in a mount's trash), moves
// the file of the entry's name from "files" back to that path and removes the entry.
#include <juce_core/juce_core.h>

#include <climits>
#include <cstdlib>

namespace tarvo::test
{
// The path a ".trashinfo" entry records, decoded; relative paths from `top`.
inline juce::File entryTarget (const juce::File& entry, const juce::File& top)
{
    for (const auto& line : juce::StringArray::fromLines (entry.loadFileAsString()))
        if (line.startsWith ("Path="))
        {
            const auto path = juce::URL::removeEscapeChars (line.substring (5));
            if (path.isEmpty())
                return {};
            return juce::File::isAbsolutePath (path) ? juce::File (path) : top.getChildFile (path);
        }
    return {};
}

// The file with its folder's links resolved, as an entry records it.
inline juce::File realPlaceOf (const juce::File& file)
{
    char resolved[PATH_MAX];
    const auto folder = file.getParentDirectory().getFullPathName();
    if (::realpath (folder.toRawUTF8(), resolved) == nullptr)
        return file;
    return juce::File (juce::String::fromUTF8 (resolved)).getChildFile (file.getFileName());
}

// Restores `original` from the first of the trashes (folders holding "files" and "info")
// that has an entry leading back to it. Returns the name the file had in the trash;
// empty when no entry leads there or the move fails.
inline juce::String restoreFromTrash (const juce::Array<juce::File>& trashes, const juce::File& original,
                                      const juce::File& top = {})
{
    const auto place = realPlaceOf (original);
    for (const auto& trash : trashes)
        for (const auto& entry : trash.getChildFile ("info").findChildFiles (juce::File::findFiles, false, "*.trashinfo"))
        {
            const auto target = entryTarget (entry, top);
            if (target != place && target != original)
                continue;
            const auto name = entry.getFileNameWithoutExtension();
            if (target.exists() || ! trash.getChildFile ("files").getChildFile (name).moveFileTo (target))
                return {};
            entry.deleteFile();
            return name;
        }
    return {};
}
} // namespace tarvo::test
