#pragma once

// Helpers for the instance-link tests: waiting for a link thread, a process id
// that is gone, and a bare loopback listener that announces itself like a
// linked instance and records every datagram it is sent.
#include "engine/PatternLink.h"

#include <chrono>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tarvo::test
{
// A link thread's answer, with every core busy: seconds at worst. Waits end as soon as it
// shows; the bound only ends a wait for one never given.
constexpr int kAnswerSeconds = 30;

// Waits for a condition set by a link thread.
inline bool eventually (const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (kAnswerSeconds);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

// The id of a process that has just ended.
inline int goneProcessId()
{
    const pid_t child = fork();
    if (child == 0)
        _exit (0);
    waitpid (child, nullptr, 0);
    return (int) child;
}

class LinkSpy
{
public:
    LinkSpy()
    {
        socket.bindToPort (0, "127.0.0.1");
        PatternLink::portFolder().createDirectory();
        file = PatternLink::portFolder().getChildFile (juce::String ((int) getpid()) + "-5b1.port");
        file.replaceWithText (juce::String (socket.getBoundPort()));
    }

    ~LinkSpy() { file.deleteFile(); }

    // Every datagram received up to and including `last`, or up to a silence of kAnswerSeconds.
    std::vector<std::string> until (const std::string& last)
    {
        std::vector<std::string> got;
        while (got.empty() || got.back() != last)
        {
            if (socket.waitUntilReady (true, kAnswerSeconds * 1000) != 1)
                break;
            char buffer[512];
            const int n = socket.read (buffer, (int) sizeof (buffer), false);
            if (n > 0)
                got.emplace_back (buffer, (size_t) n);
        }
        return got;
    }

private:
    juce::DatagramSocket socket { false };
    juce::File file;
};
} // namespace tarvo::test
