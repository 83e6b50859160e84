#include "ui/project/FileReveal.h"

#include <algorithm>
#include <vector>

namespace tarvo::ui::project
{
juce::StringArray fileManagerCommand (const juce::File& folder, const juce::String& program)
{
    juce::StringArray command;
    command.add (program);
    command.add (folder.getFullPathName());
    return command;
}

std::unique_ptr<juce::ChildProcess> startFileManager (const juce::File& folder, const juce::String& program)
{
    auto process = std::make_unique<juce::ChildProcess>();
    if (! process->start (fileManagerCommand (folder, program), 0))
        return nullptr;
    return process;
}

bool showFolderInFileManager (const juce::File& folder)
{
    static std::vector<std::unique_ptr<juce::ChildProcess>> running;
    // isRunning waits for an ended opener without blocking, so none stays a zombie.
    running.erase (std::remove_if (running.begin(), running.end(), [] (const auto& p) { return ! p->isRunning(); }),
                   running.end());
    auto process = startFileManager (folder);
    if (process == nullptr)
        return false;
    running.push_back (std::move (process));
    return true;
}
} // namespace tarvo::ui::project
