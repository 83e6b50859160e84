#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// The desktop's trash on Linux ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash): the
// file goes to "files" and a ".trashinfo" entry beside it in "info" records its old path
// and the deletion time, so a file manager can put it back. Needs the "files" folder;
// "info" is made when missing. Any thread.
juce::File desktopTrashFolder();

// True when the file went to the trash with its entry; on failure nothing moves and no
// entry stays. `now` is the deletion time recorded. A file on another device than the
// trash goes to the trash at the top of its own mount (`mountTop`, found from the file
// when empty; see mountTrashAt), its entry's path relative to that top; where none can
// be had, it is copied into the desktop's trash, checked, and only then removed.
bool moveToDesktopTrash (const juce::File& file, juce::Time now, const juce::File& mountTop = {});

// Without the desktop's trash: into the first of "~/.Trash" and
// "~/.local/share/Trash/files" that is a folder, under a free name made inside it (the
// framework's own trash reads a "~" first of the name as a home folder). A file on
// another device goes to its mount's trash as above, else is copied there, checked and
// then removed. True when moved.
bool moveToHomeTrash (const juce::File& file, juce::Time now, const juce::File& mountTop = {});

// The text of a ".trashinfo" entry: the path percent-encoded, the time in local time.
juce::String trashInfoText (const juce::String& path, juce::Time deleted);
} // namespace tarvo
