#pragma once

#include "project/FolderTime.h"

namespace tarvo::ui::project
{
// Decides from the modification times of the preset and sound folders whether
// their cached listings are stale. Folder times that have not settled are not
// trusted: the folders are listed again on every check until they have.
class FolderWatch
{
public:
    struct Verdict
    {
        bool relist = false;       // list both folders again
        bool presetsMoved = false; // the preset folder changed (or may have)
    };

    Verdict check (juce::Time presetFolder, juce::Time soundFolder, juce::Time now);
    // After a write of the user interface's own: the next check lists again.
    void forget() noexcept { known = false; }

private:
    juce::Time presetTime, soundTime;
    bool known = false;         // the last listing holds while the times stay
    bool presetSettled = true;  // the preset folder's time was old enough at the last listing
};
} // namespace tarvo::ui::project
