#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

namespace tarvo::test
{
// A server process of a test, started by its own spawn so that its pid is known: it is
// ended with SIGTERM, as a server expects to be, so that it removes what it keeps on
// disk (Xvfb: its lock and its socket). Its output goes nowhere. The thread that owns it.
class ServerProcess
{
public:
    ~ServerProcess();

    bool start (const juce::StringArray& command);
    pid_t pid() const noexcept { return child; }
    bool isRunning();
    // Asks it to end, waits for it within the bound, and kills it when it has not ended.
    void end (int boundMs);

private:
    pid_t child = -1;
};
} // namespace tarvo::test
