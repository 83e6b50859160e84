#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace tarvo::ui::project
{
// The desktop's file manager opener and its arguments for a folder: the
// folder's path is one argument of its own, never read by a shell.
juce::StringArray fileManagerCommand (const juce::File& folder, const juce::String& program = "xdg-open");

// Starts `program` on the folder; null when it could not be started.
std::unique_ptr<juce::ChildProcess> startFileManager (const juce::File& folder, const juce::String& program = "xdg-open");

// Shows a folder in the desktop's file manager; false when the opener could
// not be started. The opener is kept until it ends, then reaped at a later
// call. Message thread.
bool showFolderInFileManager (const juce::File& folder);
} // namespace tarvo::ui::project
