// Two instance links in one process over loopback UDP: port files, sending,
// receiving, stale files of instances that are gone, and what is ignored.
#include "engine/PatternLink.h"
#include "tests/engine/LinkTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using tarvo::PatternLink;
using tarvo::test::eventually;
using tarvo::test::goneProcessId;

namespace
{
// Records what a link's transport callback received.
struct TransportLog
{
    // The callback keeps a pointer to this log, so the log must stay in place for as long as the
    // link can call it.
    void attach (PatternLink& link)
    {
        link.transportCallback = [this] (bool play, int64_t startNs)
        {
            // Pairs with the lock in taken(), so a message that arrives while the test is reading
            // cannot change the vector under it.
            const std::scoped_lock lock (mutex);
            calls.emplace_back (play, startNs);
        };
    }

    // Returns a copy made under the lock, so callers can index it freely while more calls are
    // being recorded.
    std::vector<std::pair<bool, int64_t>> taken()
    {
        const std::scoped_lock lock (mutex);
        return calls;
    }

    std::mutex mutex;
    std::vector<std::pair<bool, int64_t>> calls;
};

// Both links share one process id, so their port files differ only in the link id. The tests send
// from a and watch b.
class TwoLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Attached before start(), so no message can arrive before the callback is set.
        log.attach (b);
        ASSERT_TRUE (a.start());
        ASSERT_TRUE (b.start());
    }

    // Writes a file of any name and content into the folder the links search, and returns it so
    // that the test can check later whether it is still there.
    juce::File portFileNamed (const juce::String& name, const juce::String& content)
    {
        const auto f = PatternLink::portFolder().getChildFile (name);
        f.replaceWithText (content);
        return f;
    }

    PatternLink a, b;
    TransportLog log;
};
} // namespace

// Follows one link through its life: the port file exists only between start() and stop(), and
// both calls may be repeated.
TEST (PatternLinkPorts, StartAnnouncesThePortAndStopRemovesIt)
{
    PatternLink link;
    EXPECT_FALSE (link.isStarted());
    // The send calls return the number of instances written to, not whether anything arrived.
    EXPECT_EQ (link.sendPattern (3), 0); // not started: nothing sent

    ASSERT_TRUE (link.start());
    const int port = link.localPort();
    EXPECT_GT (port, 0);
    EXPECT_TRUE (link.id().containsOnly ("0123456789abcdef"));
    // No leading zero is allowed, except for the single digit 0 itself.
    EXPECT_FALSE (link.id().startsWith ("0") && link.id().length() > 1);

    const auto file = link.getPortFile();
    EXPECT_EQ (file.getParentDirectory(), PatternLink::portFolder());
    EXPECT_TRUE (PatternLink::portFolder().isAChildOf (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)));
    // Process 4321 with link id 1f2e would announce itself as 4321-1f2e.port. The process id in
    // front is what lets others tell a stale file from a live one.
    EXPECT_EQ (file.getFileName(), juce::String ((int) getpid()) + "-" + link.id() + ".port");
    EXPECT_EQ (file.loadFileAsString(), juce::String (port));

    // A second start keeps the socket. A new port would make the announced file wrong.
    EXPECT_TRUE (link.start()); // already started
    EXPECT_EQ (link.localPort(), port);

    link.stop();
    EXPECT_FALSE (link.isStarted());
    EXPECT_FALSE (file.exists());
    link.stop(); // twice is harmless
}

TEST_F (TwoLinks, PatternReachesTheOtherInstanceOnly)
{
    EXPECT_NE (a.id(), b.id());
    // The count is known at once but delivery is not, so the receiving side is polled. Exactly 1
    // assumes that no other live instance has a port file in the folder.
    EXPECT_EQ (a.sendPattern (5), 1);
    EXPECT_TRUE (eventually ([&] { return b.receivedPattern.load() == 5; }));
    EXPECT_EQ (a.receivedPattern.load(), -1); // its own file is skipped
}

TEST_F (TwoLinks, TempoAndTransportArrive)
{
    EXPECT_EQ (a.sendTempo (133.5), 1);
    // 133.5 is exact in binary and has a single decimal, so it survives the trip as text and can
    // be compared with ==.
    EXPECT_TRUE (eventually ([&] { return b.receivedTempo.load() == 133.5; }));

    EXPECT_EQ (a.sendTransport (true, 1234567890123), 1);
    // Must be fatal, because the next line indexes the list.
    ASSERT_TRUE (eventually ([&] { return log.taken().size() == 1; }));
    EXPECT_EQ (log.taken()[0], std::make_pair (true, (int64_t) 1234567890123));
    EXPECT_EQ (b.receivedTransport.load(), 1);
    EXPECT_EQ (b.receivedStartNs.load(), 1234567890123);

    // The 99 is given on purpose: both the callback and receivedStartNs have to show 0 for a stop,
    // not this value or the earlier start time.
    a.sendTransport (false, 99); // a stop carries no time
    ASSERT_TRUE (eventually ([&] { return log.taken().size() == 2; }));
    EXPECT_EQ (log.taken()[1], std::make_pair (false, (int64_t) 0));
    EXPECT_EQ (b.receivedTransport.load(), 0);
    EXPECT_EQ (b.receivedStartNs.load(), 0);
}

TEST_F (TwoLinks, StalePortFilesAreDeletedAndBadOnesSkipped)
{
    const auto self = juce::String ((int) getpid());
    // These names have no live process id in front: a process that is gone, zero, a negative
    // number, no number, and one too large for 32 bits. The first holds b's real port, so using it
    // would send to b twice and make the count 2.
    const juce::File stale[] = {
        portFileNamed (juce::String (goneProcessId()) + "-dead.port", juce::String (b.localPort())),
        portFileNamed ("0-zero.port", "1"),
        portFileNamed ("-4-negative.port", "1"),
        portFileNamed ("abc-x.port", "1"),
        portFileNamed ("99999999999999-huge.port", "1"),
    };
    // All carry the id of this running process, so they must not be deleted, only passed over for
    // their content. The last would read as b's port if the 40 spaces were trimmed, and 70000 is
    // above the highest port, 65535.
    const juce::File skipped[] = {
        portFileNamed (self + "-junk.port", "hello"),
        portFileNamed (self + "-zero.port", "0"),
        portFileNamed (self + "-range.port", "70000"),
        portFileNamed (self + "-mine.port", juce::String (a.localPort())), // its own port
        portFileNamed (self + "-long.port", juce::String (b.localPort()) + juce::String::repeatedString (" ", 40)),
    };
    // Has no process id either, so only the missing .port ending keeps it from being deleted.
    const auto other = portFileNamed ("notes.txt", "1");

    // Sending is also what cleans the folder, so this call has to come before the checks on the
    // files.
    EXPECT_EQ (a.sendPattern (7), 1); // only b
    for (const auto& f : stale)
        EXPECT_FALSE (f.exists()) << f.getFileName();
    for (const auto& f : skipped)
        EXPECT_TRUE (f.exists()) << f.getFileName();
    EXPECT_TRUE (other.exists());
    EXPECT_TRUE (a.getPortFile().existsAsFile());
    EXPECT_TRUE (b.getPortFile().existsAsFile());
    EXPECT_TRUE (eventually ([&] { return b.receivedPattern.load() == 7; }));
}

TEST_F (TwoLinks, OnlyWellFormedDatagramsFromOthersAreTaken)
{
    // A plain socket goes round the sending code of PatternLink, which would not produce these
    // lines.
    juce::DatagramSocket raw (false);
    const auto sendRaw = [&] (const std::string& text)
    {
        raw.write ("127.0.0.1", b.localPort(), text.data(), (int) text.size());
    };
    const auto own = b.id().toStdString();
    // In order: an argument that is no number, a pattern above 127, b's own id, another version, a
    // tempo that is no number, and a line of 322 bytes where 255 is the limit.
    sendRaw ("DOZUDIDOVA 1 PAT abc 12");
    sendRaw ("DOZUDIDOVA 1 PAT 200 12");
    sendRaw ("DOZUDIDOVA 1 PLAY 0 " + own);
    sendRaw ("DOZUDIDOVA 2 PLAY 0 12");
    sendRaw ("DOZUDIDOVA 1 BPM nan 12");
    sendRaw ("DOZUDIDOVA 1 PLAY 0 12" + std::string (300, '0'));
    // Sent last so that its arrival also shows that the lines before it were read and dropped; no
    // fixed wait is needed.
    sendRaw ("DOZUDIDOVA 1 STOP 0 12"); // the only one taken

    ASSERT_TRUE (eventually ([&] { return ! log.taken().empty(); }));
    EXPECT_EQ (log.taken().size(), 1u);
    EXPECT_FALSE (log.taken()[0].first);
    EXPECT_EQ (b.receivedPattern.load(), -1);
    EXPECT_EQ (b.receivedTempo.load(), -1.0);
}
