#include "ui/project/FolderWatch.h"

namespace tarvo::ui::project
{
FolderWatch::Verdict FolderWatch::check (juce::Time presetFolder, juce::Time soundFolder, juce::Time now)
{
    if (known && presetFolder == presetTime && soundFolder == soundTime)
        return {};
    const bool presetsSettle = folderTimeSettled (presetFolder, now);
    Verdict v;
    v.relist = true;
    // A change hidden in the same second as an earlier listing shows once the time has settled.
    v.presetsMoved = presetFolder != presetTime || (! presetSettled && presetsSettle);
    presetTime = presetFolder;
    soundTime = soundFolder;
    presetSettled = presetsSettle;
    known = presetsSettle && folderTimeSettled (soundFolder, now);
    return v;
}
} // namespace tarvo::ui::project
