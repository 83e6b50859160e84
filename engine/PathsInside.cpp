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
    if (relative.isEmpty() || isRootedPath (relative) || isWindowsRooted (relative))
        return false;
    auto names = juce::StringArray::fromTokens (relative, kSeparators, "");
    if (names.contains (".."))
        return false;
    names.removeString (".");
    names.removeEmptyStrings (false);
    return ! names.isEmpty(); // "." or "./" is the folder itself
}

juce::File childInside (const juce::File& folder, const juce::String& relative)
{
    if (! isPathBelow (relative) || ! isRooted (folder))
        return {};
    // The framework reads a "~" first as a home folder; after "./" it is a name.
    const auto child = folder.getChildFile ("./" + relative);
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
