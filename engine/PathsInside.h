#pragma once

#include <juce_core/juce_core.h>

// Paths kept relative to a folder and read back only inside it. Pure path work on the
// calling thread (any thread but the audio thread); nothing is read from disk. Every
// path is read name by name in one pass: the framework's own checks recurse once per
// folder and copy the whole path at each step.
namespace tarvo
{
// The longest path the system opens, in bytes of UTF-8: Linux's PATH_MAX counts 4096
// with the end. A path within it holds at most 2047 names.
constexpr int kMaxPathBytes = 4095;

// Whether the text is no longer than a path the system opens.
bool fitsPathLimit (const juce::String& path);

// Whether the text names a place: "/" first, or a drive or "\\" on Windows. The
// framework reads "~" as absolute too, but keeps "~name" of an unknown user as it is:
// such a file is its own parent, and walking up from it never ends.
bool isRootedPath (const juce::String& path);
bool isRooted (const juce::File& file);

// The file that a full path written in a document names: its names read in one pass,
// "." and empty names dropped, ".." taking back the name before it (at the root it
// stays at the root). The empty file when the text is not rooted or does not fit the
// system's limit.
juce::File rootedFile (const juce::String& path);

// Whether the text can name a file below a folder: a name other than ".", not absolute
// here nor as Windows writes it ("/", "\" or "C:\" first), no ".." step (with either
// separator), and within the system's limit. A "~" first is a name like any other.
bool isPathBelow (const juce::String& relative);

// The file at `relative` (a name, or names joined by "/") inside `folder`, every name
// taken as written: "~kit.xml" is a file of the folder, not a home folder. The empty
// file when the text is no path below a folder, the folder names no place, or the
// whole path does not fit the system's limit. Every file made from a name, and every
// stored or typed relative path, goes through this.
juce::File childInside (const juce::File& folder, const juce::String& relative);

// Whether the file lies inside the folder (at any depth); false unless both are rooted.
bool liesInside (const juce::File& file, const juce::File& folder);
// The file's path relative to the folder when it lies inside it, else empty.
juce::String pathInsideFolder (const juce::File& file, const juce::File& folder);
} // namespace tarvo
