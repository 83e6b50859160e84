#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// The desktop's trash on Linux ($XDG_DATA_HOME/Trash when that is an absolute path, else
// ~/.local/share/Trash): the file goes to "files" and a ".trashinfo" entry beside it in
// "info" records its old path and the deletion time, so a file manager can put it back.
// Any thread.
juce::File desktopTrashFolder();

// True when the file went to the trash with its entry; on failure nothing moves and no
// entry stays. `now` is the deletion time recorded. The home's trash, its "files" and
// "info" are made when missing (mode 0700). A file on another device than the home's
// trash goes to the trash at the top of its own mount (`mountTop`, found from the file
// when empty; see mountTrashAt), its entry's path relative to that top; where none can
// be had, it is copied into the home's trash, checked, and only then removed. The name
// in the trash is the file's, else "stem (2).ext", ...; its stem is cut at a character
// where the entry's name (the name + ".trashinfo") would pass 255 bytes.
bool moveToDesktopTrash (const juce::File& file, juce::Time now, const juce::File& mountTop = {});

// The text of a ".trashinfo" entry: the path percent-encoded, the time in local time.
juce::String trashInfoText (const juce::String& path, juce::Time deleted);
} // namespace tarvo
