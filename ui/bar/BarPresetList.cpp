// The bar's cached preset list.
#include "ui/bar/BarPresetList.h"

#include "project/FolderTime.h"

namespace tarvo::ui
{
void BarPresetList::rebuild()
{
    const auto folderTime = PresetLibrary::folder().getLastModificationTime();
    if (listRead && folderTime == folderTimeSeen)
        return;
    // A folder time that has not settled leaves the flag false, so the next call reads the files
    // again even at an equal time.
    listRead = folderTimeSettled (folderTime, juce::Time::getCurrentTime());
    folderTimeSeen = folderTime;
    presets = library.presetFiles();
}
} // namespace tarvo::ui
