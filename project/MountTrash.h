#pragma once

#include <juce_core/juce_core.h>

// The trash of a mount other than the home's, by the desktop's trash rules: folders at
// the top of the mount that holds the file, so a file never has to cross a device to be
// trashed. The framework knows only the home's trash. POSIX; any thread but the audio
// thread.
namespace tarvo
{
// The real path of an existing file or folder (links resolved); empty when unreadable.
juce::File realPathOf (const juce::File& f);

// The top folder (its real path) of the mount that holds `folder`: walking up while the
// device stays the same. The empty file when the folder cannot be read.
juce::File mountTopOf (const juce::File& folder);

// Whether both paths exist and lie on one device (links followed).
bool onSameDevice (const juce::File& a, const juce::File& b);

// The path itself when it exists, else the nearest of its folders that does: where a
// folder made at the path would lie.
juce::File nearestExisting (const juce::File& f);

// The folder, made when missing with mode 0700, the missing folders above it too; true
// when it is a folder then (a link to one counts).
bool makePrivateFolder (const juce::File& f);

// The user's trash at the top of a mount, holding "files" and "info", made when missing
// with mode 0700: "$top/.Trash/$uid" when "$top/.Trash" is a folder (not a symbolic
// link) with the sticky bit set, else, or when that one cannot be had, "$top/.Trash-$uid".
// Every folder of it must be a folder of the user's (no link) on the top's device. The
// empty file when neither can be had.
juce::File mountTrashAt (const juce::File& top);
} // namespace tarvo
