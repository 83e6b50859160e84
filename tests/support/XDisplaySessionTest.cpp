// The test display starts beside what killed servers leave behind, ends its own server
// without leaving its lock, and keeps one picture of the screen when a test fails.
#include "support/XDisplaySession.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr const char* kProbe = "TARVO_PICTURE_PROBE";

// Run by the test below in a process of its own: waits for the app's window, polling
// while none shows yet, then passes or fails.
class WindowProbe : public ::testing::Test
{
public:
    explicit WindowProbe (bool failing) : fails (failing) {}

    void TestBody() override
    {
        tarvo::test::XDisplaySession x;
        ASSERT_TRUE (x.start ({ 640, 480 })) << x.failure();
        ASSERT_TRUE (x.launch (juce::File (TARVO_STANDALONE_APP))) << x.failure();
        ASSERT_TRUE (x.waitForWindow ("TARVO").has_value()) << x.failure();
        if (fails)
            ADD_FAILURE() << "failed on purpose once the window showed";
    }

private:
    const bool fails;
};

// Plain tests' names and a parameterised one's, as the framework makes them.
struct Probe
{
    const char* suite;
    const char* test;
    bool fails;
    const char* picture; // what its picture's name begins with
};
constexpr Probe kProbes[] = {
    { "PictureProbe", "PassesOnceTheWindowShows", false, "PictureProbe.PassesOnceTheWindowShows" },
    { "PictureProbe", "FailsOnceTheWindowShows", true, "PictureProbe.FailsOnceTheWindowShows" },
    { "Screens/PictureProbe", "FailsOnceTheWindowShows/Screen640x480", true,
      "Screens-PictureProbe.FailsOnceTheWindowShows-Screen640x480" },
};

const bool probesRegistered = [] {
    if (std::getenv (kProbe) == nullptr)
        return false;
    for (const auto& p : kProbes)
        ::testing::RegisterTest (p.suite, p.test, nullptr, nullptr, __FILE__, __LINE__,
                                 [fails = p.fails] { return new WindowProbe (fails); });
    return true;
}();

juce::Array<juce::File> picturesOf (const Probe& probe)
{
    return juce::File (TARVO_TEST_PICTURES_DIR).findChildFiles (juce::File::findFiles, false, juce::String (probe.picture) + "*.png");
}
} // namespace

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

// A server killed outright left its lock and its socket behind.
TEST (XDisplaySession, EndsItsServerWithoutLeavingItsLock)
{
    juce::File lock, socket;
    juce::String server;
    {
        tarvo::test::XDisplaySession x;
        ASSERT_TRUE (x.start ({ 320, 240 })) << x.failure();
        const auto n = x.displayName().substring (1);
        lock = juce::File ("/tmp/.X" + n + "-lock");
        socket = juce::File ("/tmp/.X11-unix/X" + n);
        server = lock.loadFileAsString().trim();
        ASSERT_TRUE (server.isNotEmpty() && socket.exists());
    }
    // A server started since on the same display has a lock of its own.
    const bool taken = lock.exists() && lock.loadFileAsString().trim() != server;
    EXPECT_TRUE (taken || ! lock.exists()) << lock.getFullPathName() << " still names " << server;
    EXPECT_TRUE (taken || ! socket.exists()) << socket.getFullPathName();
}

// A failing test kept no picture when its name held a "/", and every poll that found no
// window yet kept one, in passing tests too.
TEST (XDisplaySession, OnlyAFailingTestKeepsAPictureOnceUnderANameThatCanBeWritten)
{
    ASSERT_TRUE (juce::File (TARVO_STANDALONE_APP).existsAsFile()) << "the standalone app is not built: " TARVO_STANDALONE_APP;
    ASSERT_TRUE (juce::File (TARVO_TEST_PICTURES_DIR).createDirectory());
    for (const auto& probe : kProbes)
        for (const auto& old : picturesOf (probe))
            old.deleteFile();
    juce::ChildProcess probes;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    ASSERT_TRUE (probes.start (juce::StringArray { "env", juce::String (kProbe) + "=1", self, "--gtest_filter=*PictureProbe*" }));
    const auto output = probes.readAllProcessOutput();
    ASSERT_TRUE (probes.waitForProcessToFinish (60000)) << output;
    int failed = 0; // each failing probe saw the window, then failed
    for (auto at = output.indexOf ("failed on purpose"); at >= 0; at = output.indexOf (at + 1, "failed on purpose"))
        ++failed;
    ASSERT_EQ (failed, 2) << output;
    for (const auto& probe : kProbes)
    {
        const auto kept = picturesOf (probe);
        EXPECT_EQ (kept.size(), probe.fails ? 1 : 0) << probe.suite << "." << probe.test << "\n" << output;
        for (const auto& picture : kept)
        {
            EXPECT_TRUE (juce::ImageFileFormat::loadFrom (picture).isValid()) << picture.getFullPathName();
            picture.deleteFile();
        }
    }
}
