#pragma once

#include <juce_core/juce_core.h>

namespace tarvo
{
// Why a file operation failed, from the errno of the system call that failed, in short
// lower-case words a user can act on ("no space left on the disk", "no permission");
// the system's own text for the less common ones. Any thread.
juce::String systemErrorInWords (int error);

// Whether the error means the disk has no room left: nothing more can be written there.
bool isDiskFull (int error) noexcept;
} // namespace tarvo
