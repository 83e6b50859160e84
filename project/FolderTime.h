#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// A folder's modification time has a resolution of a second on some systems,
// so a file written in the same second as a listing leaves it unchanged. A
// listing is trusted only once the folder time lies this far before it.
constexpr int kFolderSettleMs = 2000;

inline bool folderTimeSettled (juce::Time folderTime, juce::Time now)
{
    return now - folderTime > juce::RelativeTime::milliseconds (kFolderSettleMs);
}
} // namespace tarvo
