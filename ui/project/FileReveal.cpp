/*
 * Opens a folder by running an external program and reports the outcome without blocking. The
 * program is looked up first, then started, and the caller gets a function to poll with its own
 * clock. The running process is owned jointly by that function and a static list, so it lives on
 * when the caller drops the poll; later calls remove the ended ones from the list.
 */
#include "ui/project/FileReveal.h"

#include <algorithm>
#include <vector>

namespace tarvo::ui::project
{
namespace
{
// The search path where PATH is not set, as the C library takes it.
constexpr const char* kDefaultSearchPath = "/bin:/usr/bin";

// A started opener and its end, read once: the framework's process forgets the
// status at a second look after the end.
struct Opener
{
    std::unique_ptr<juce::ChildProcess> process;
    bool ended = false;
    juce::uint32 status = 0;

    bool runs()
    {
        if (! ended && ! process->isRunning())
        {
            ended = true;
            status = process->getExitCode();
        }
        return ! ended;
    }
};
} // namespace

juce::StringArray fileManagerCommand (const juce::File& folder, const juce::String& program)
{
    juce::StringArray command;
    command.add (program);
    command.add (folder.getFullPathName());
    return command;
}

juce::File findProgram (const juce::String& program)
{
    if (program.isEmpty())
        return {};
    if (program.containsChar ('/'))
    {
        // An absolute path replaces the working directory here; a relative one such as "./open" is
        // resolved against it.
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (program);
        return file.existsAsFile() ? file : juce::File();
    }
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", kDefaultSearchPath);
    for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
    {
        // An empty entry in PATH, as between the colons of "/bin::/usr/bin", stands for the
        // working directory.
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (folder.isEmpty() ? "." : folder)
                              .getChildFile (program);
        if (file.existsAsFile())
            return file;
    }
    return {};
}

std::unique_ptr<juce::ChildProcess> startFileManager (const juce::File& folder, const juce::String& program)
{
    if (findProgram (program) == juce::File())
        return nullptr;
    auto process = std::make_unique<juce::ChildProcess>();
    // The flags of 0 capture neither output stream, as nobody reads them.
    if (! process->start (fileManagerCommand (folder, program), 0))
        return nullptr;
    return process;
}

RevealPoll showFolderInFileManager (const juce::File& folder, juce::uint32 now, const juce::String& program)
{
    static std::vector<std::shared_ptr<Opener>> running;
    // An ended opener is waited for without blocking, so none stays a zombie.
    running.erase (std::remove_if (running.begin(), running.end(), [] (const auto& o) { return ! o->runs(); }),
                   running.end());
    auto process = startFileManager (folder, program);
    // Nothing was started, so the poll answers failed at any time and holds no process.
    if (process == nullptr)
        return [] (juce::uint32) { return RevealState::failed; };
    auto opener = std::make_shared<Opener>();
    opener->process = std::move (process);
    running.push_back (opener);
    return [opener, startedAt = now] (juce::uint32 at) {
        // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFF00
        // to 0x00000100 is 512. A time before the start comes out negative and stays pending.
        if (opener->runs())
            return (juce::int32) (at - startedAt) >= (juce::int32) kOpenerSettleMs ? RevealState::shown : RevealState::pending;
        return opener->status == 0 ? RevealState::shown : RevealState::failed;
    };
}
} // namespace tarvo::ui::project
