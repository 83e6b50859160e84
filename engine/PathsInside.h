#pragma once

#include <juce_core/juce_core.h>

// Paths kept relative to a folder and read back only inside it. Pure path work on the
// calling thread (any thread but the audio thread); nothing is read from disk.
namespace tarvo
{
// Whether the text names a place: "/" first, or a drive or "\\" on Windows. The
// framework reads "~" as absolute too, but keeps "~name" of an unknown user as it is:
// such a file is its own parent, and walking up from it never ends.
bool isRootedPath (const juce::String& path);
bool isRooted (const juce::File& file);

// Whether the text can name a file below a folder: a name other than ".", not absolute
// here nor as Windows writes it ("/", "\" or "C:\" first), and no ".." step (with
// either separator). A "~" first is a name like any other.
bool isPathBelow (const juce::String& relative);

// The file at `relative` (a name, or names joined by "/") inside `folder`, every name
// taken as written: "~kit.xml" is a file of the folder, not a home folder. The empty
// file when the text is no path below a folder or the folder names no place. Every file
// made from a name, and every stored or typed relative path, goes through this.
juce::File childInside (const juce::File& folder, const juce::String& relative);

// Whether the file lies inside the folder (at any depth); false unless both are rooted.
bool liesInside (const juce::File& file, const juce::File& folder);
// The file's path relative to the folder when it lies inside it, else empty.
juce::String pathInsideFolder (const juce::File& file, const juce::File& folder);
} // namespace tarvo
