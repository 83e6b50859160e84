#include "engine/PathsInside.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo
{
namespace
{
// Where a stored path may break: either separator, whatever the system.
constexpr const char* kSeparators = "/\\";
// Where the system breaks a path into names.
#if JUCE_WINDOWS
constexpr const char* kSystemSeparators = "\\/";
#else
constexpr const char* kSystemSeparators = "/";
#endif

bool isOneOf (char c, const char* separators) { return c != 0 && std::strchr (separators, c) != nullptr; }

std::string_view bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

juce::String textOf (const std::string& bytes) { return juce::String::fromUTF8 (bytes.data(), (int) bytes.size()); }

// Each name of the text, empty ones too, split at any of the separators: one pass.
template <typename Visit>
void forEachName (std::string_view text, const char* separators, Visit&& visit)
{
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || isOneOf (text[i], separators))
        {
            visit (text.substr (start, i - start));
            start = i + 1;
        }
}

bool namesNothing (std::string_view name) { return name.empty() || name == "."; }

// A "\" or "C:\" first, as Windows writes its paths: refused on every system alike.
bool isWindowsRooted (const juce::String& path)
{
    const auto isSeparator = [] (juce::juce_wchar c) { return c != 0 && juce::String (kSeparators).containsChar (c); };
    return isSeparator (path[0]) || (juce::CharacterFunctions::isLetter (path[0]) && path[1] == ':' && isSeparator (path[2]));
}

// What follows the folder's path and a separator in the file's path, without separators
// at its end; empty when the file's path does not go on below the folder's.
juce::String tailBelow (const juce::File& file, const juce::File& folder)
{
    const auto separator = juce::File::getSeparatorChar();
    const auto& path = file.getFullPathName();
    auto prefix = folder.getFullPathName();
    if (! prefix.endsWithChar (separator))
        prefix += separator;
    const bool below = juce::File::areFileNamesCaseSensitive() ? path.startsWith (prefix) : path.startsWithIgnoreCase (prefix);
    return below ? path.substring (prefix.length()).trimCharactersAtEnd (juce::String::charToString (separator)) : juce::String();
}
} // namespace

bool fitsPathLimit (const juce::String& path)
{
    return path.getNumBytesAsUTF8() <= (size_t) kMaxPathBytes;
}

bool isRootedPath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) && ! path.startsWithChar ('~');
}

bool isRooted (const juce::File& file)
{
    return isRootedPath (file.getFullPathName());
}

juce::File rootedFile (const juce::String& path)
{
    if (! isRootedPath (path) || ! fitsPathLimit (path))
        return {};
#if JUCE_WINDOWS
    return juce::File (path); // drives and servers: the framework's reading, within the limit
#else
    std::vector<std::string_view> names;
    forEachName (bytesOf (path), kSystemSeparators, [&names] (std::string_view name) {
        if (name == "..")
        {
            if (! names.empty())
                names.pop_back();
        }
        else if (! namesNothing (name))
            names.push_back (name);
    });
    std::string joined;
    for (const auto name : names)
        joined.append ("/").append (name);
    return juce::File::createFileWithoutCheckingPath (joined.empty() ? juce::String ("/") : textOf (joined));
#endif
}

bool isPathBelow (const juce::String& relative)
{
    if (relative.isEmpty() || isRootedPath (relative) || isWindowsRooted (relative) || ! fitsPathLimit (relative))
        return false;
    bool stepsUp = false;
    bool named = false; // "." or "./" is the folder itself
    forEachName (bytesOf (relative), kSeparators, [&] (std::string_view name) {
        stepsUp = stepsUp || name == "..";
        named = named || ! namesNothing (name);
    });
    return named && ! stepsUp;
}

juce::File childInside (const juce::File& folder, const juce::String& relative)
{
    if (! isPathBelow (relative) || ! isRooted (folder))
        return {};
    const auto separator = (char) juce::File::getSeparatorChar();
    std::string path (bytesOf (folder.getFullPathName()));
    forEachName (bytesOf (relative), kSystemSeparators, [&] (std::string_view name) {
        if (namesNothing (name))
            return;
        if (path.empty() || path.back() != separator)
            path += separator;
        path.append (name);
    });
    if (path.size() > (size_t) kMaxPathBytes)
        return {};
    return juce::File::createFileWithoutCheckingPath (textOf (path));
}

bool liesInside (const juce::File& file, const juce::File& folder)
{
    return isRooted (file) && isRooted (folder) && tailBelow (file, folder).isNotEmpty();
}

juce::String pathInsideFolder (const juce::File& file, const juce::File& folder)
{
    return isRooted (file) && isRooted (folder) ? tailBelow (file, folder) : juce::String();
}
} // namespace tarvo
