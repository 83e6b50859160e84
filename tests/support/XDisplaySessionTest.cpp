// The test display starts beside what killed servers leave behind: a lock naming a
// process that is gone does not hold its display.
#include "support/XDisplaySession.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

TEST (XDisplaySession, StartsWhereOnlyStaleLocksAre)
{
    const pid_t gone = fork();
    if (gone == 0)
        _exit (0);
    ASSERT_GT (gone, 0);
    ASSERT_EQ (waitpid (gone, nullptr, 0), gone);

    // Every free display of the range gets a lock naming the process that is gone.
    const auto text = juce::String (gone).paddedLeft (' ', 10) + "\n";
    juce::Array<juce::File> planted;
    for (int n = 90; n < 490; ++n)
    {
        const juce::File lock ("/tmp/.X" + juce::String (n) + "-lock");
        if (! lock.exists() && lock.replaceWithText (text, false, false, "\n"))
            planted.add (lock);
    }
    bool started = false;
    juce::String message;
    {
        tarvo::test::XDisplaySession x;
        started = x.start ({ 640, 480 });
        message = x.failure();
    }
    for (const auto& lock : planted)
        if (lock.loadFileAsString() == text) // a server that took the display since owns the lock
            lock.deleteFile();
    EXPECT_TRUE (started) << message;
}
