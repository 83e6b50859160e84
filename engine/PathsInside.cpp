#include "engine/PathsInside.h"

namespace tarvo
{
bool isRootedPath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) && ! path.startsWithChar ('~');
}

bool isRooted (const juce::File& file)
{
    return isRootedPath (file.getFullPathName());
}

namespace
{
constexpr const char* kSeparators = "/\\";

// A "\" or "C:\" first, as Windows writes its paths: refused on every system alike.
bool isWindowsRooted (const juce::String& path)
{
    const auto isSeparator = [] (juce::juce_wchar c) { return c != 0 && juce::String (kSeparators).containsChar (c); };
    return isSeparator (path[0]) || (juce::CharacterFunctions::isLetter (path[0]) && path[1] == ':' && isSeparator (path[2]));
}
} // namespace

bool isPathBelow (const juce::String& relative)
{
    if (relative.isEmpty() || juce::File::isAbsolutePath (relative) || relative.startsWithChar ('~') || isWindowsRooted (relative))
        return false;
    return ! juce::StringArray::fromTokens (relative, kSeparators, "").contains ("..");
}

juce::File childInside (const juce::File& folder, const juce::String& relative)
{
    if (! isPathBelow (relative))
        return {};
    const auto child = folder.getChildFile (relative);
    return liesInside (child, folder) ? child : juce::File();
}

bool liesInside (const juce::File& file, const juce::File& folder)
{
    return isRooted (file) && isRooted (folder) && file.isAChildOf (folder);
}

juce::String pathInsideFolder (const juce::File& file, const juce::File& folder)
{
    return liesInside (file, folder) ? file.getRelativePathFrom (folder) : juce::String();
}
} // namespace tarvo
