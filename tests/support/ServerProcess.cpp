/*
 * Runs one child process through posix_spawnp and tracks it by its pid, where -1 means there is
 * none. start sets the pid, isRunning reaps a child that has ended and clears it, and end goes
 * through isRunning before it signals, so no signal goes to a pid already given back to the
 * system.
 */
#include "support/ServerProcess.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tarvo::test
{
namespace
{
constexpr int kEndBoundMs = 10000;
constexpr int kPollMs = 10;
} // namespace

ServerProcess::~ServerProcess() { end (kEndBoundMs); }

bool ServerProcess::start (const juce::StringArray& command)
{
    if (child > 0 || command.isEmpty())
        return false;
    std::vector<std::string> words;
    for (const auto& word : command)
        words.push_back (word.toStdString());
    // argv points into the strings of words, so words is complete before the first pointer is
    // taken: a later push_back could move them.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    for (const int fd : { STDOUT_FILENO, STDERR_FILENO })
        posix_spawn_file_actions_addopen (&actions, fd, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy (&actions);
    if (! started)
        child = -1;
    return started;
}

bool ServerProcess::isRunning()
{
    if (child <= 0)
        return false;
    // Zero means still running; the child's pid or an error both count as ended.
    if (waitpid (child, nullptr, WNOHANG) == 0)
        return true;
    child = -1; // ended and reaped
    return false;
}

void ServerProcess::end (int boundMs)
{
    if (! isRunning())
        return;
    ::kill (child, SIGTERM);
    for (int waited = 0; waited < boundMs && isRunning(); waited += kPollMs)
        std::this_thread::sleep_for (std::chrono::milliseconds (kPollMs));
    // Still set only when the bound ran out. SIGKILL cannot be caught or ignored, hence the wait
    // without a bound.
    if (child > 0)
    {
        ::kill (child, SIGKILL);
        waitpid (child, nullptr, 0);
        child = -1;
    }
}
} // namespace tarvo::test
