#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace tarvo::ui::project
{
// The desktop's file manager opener and its arguments for a folder: the
// folder's path is one argument of its own, never read by a shell.
juce::StringArray fileManagerCommand (const juce::File& folder, const juce::String& program = "xdg-open");

// The file a program name starts, found as the system finds it: a path as it
// is, a bare name in the folders of PATH; the empty file when there is none.
juce::File findProgram (const juce::String& program);

// Starts `program` on the folder; null when it is not there or could not be started.
std::unique_ptr<juce::ChildProcess> startFileManager (const juce::File& folder, const juce::String& program = "xdg-open");

// What became of a folder sent to the file manager.
enum class RevealState { pending, shown, failed };
// Asked at a time on the caller's clock (milliseconds): what became of it.
using RevealPoll = std::function<RevealState (juce::uint32 now)>;

// How long an opener that still runs may yet fail before its folder counts as shown.
constexpr juce::uint32 kOpenerSettleMs = 2000;

// Shows a folder in the desktop's file manager, started at `now`. The folder is
// shown when the opener ended with status 0, or still runs kOpenerSettleMs after
// its start; it failed when the opener is not there, could not be started or
// ended with another status (255: the program could not run). The opener is
// kept until it ends, then reaped at a later call. Message thread.
RevealPoll showFolderInFileManager (const juce::File& folder, juce::uint32 now, const juce::String& program = "xdg-open");
} // namespace tarvo::ui::project
