/*
 * Passes pattern, tempo and transport changes between instances on one computer over loopback UDP.
 * start() binds a socket and announces its port in a file named after the process id and a random
 * link id; sendLine() goes through the folder of those files and writes the same datagram to the
 * port of every other live instance. The link thread polls the socket in run() and hands what
 * arrives to receive(), which leaves the values in atomics, so sender and receiver need no lock. A
 * non-zero port is what marks the link as started.
 */
#include "engine/PatternLink.h"

#include "engine/PatternLinkWire.h"

#include <cerrno>
#include <limits>
#include <signal.h>
#include <unistd.h>

namespace tarvo
{
namespace
{
constexpr const char* kLoopback = "127.0.0.1";
constexpr int kPollMs = 100;
constexpr int kStopMs = 1000;
constexpr int kMaxPort = 65535;
constexpr int kPortFileBytes = 16; // enough for a port number and some white space

std::string_view view (const juce::String& s)
{
    // The view points into the string's own text, so it must not outlive the String; a temporary
    // lasts until the end of the full expression, which covers the calls here.
    return { s.toRawUTF8(), s.getNumBytesAsUTF8() };
}

// The process id a port file's name starts with, or 0 when it has none.
int pidOf (const juce::File& file)
{
    const auto name = file.getFileNameWithoutExtension();
    // For "1234-9f3a.port" the dash is at 4 and the result is 1234; a name without a dash is read
    // whole.
    const auto dash = name.indexOfChar ('-');
    const auto pid = linkwire::readInteger (view (dash < 0 ? name : name.substring (0, dash)));
    // Zero and negative ids are refused because kill() takes them as process groups, not as one
    // process.
    return pid && *pid > 0 && *pid <= std::numeric_limits<pid_t>::max() ? (int) *pid : 0;
}

// A signal-0 probe: the process exists unless the probe fails for another
// reason than a lack of permission.
bool processExists (int pid)
{
    return ::kill ((pid_t) pid, 0) == 0 || errno == EPERM;
}

// The port number a port file holds, or 0 when it holds none (unreadable,
// vanished, not a number, out of range).
int portIn (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return 0;
    char buffer[kPortFileBytes] {};
    const auto got = in.read (buffer, kPortFileBytes);
    // Bytes left after a full buffer mean more than a port number, so the file is refused rather
    // than read in part.
    if (got <= 0 || ! in.isExhausted())
        return 0;
    const auto text = juce::String (juce::CharPointer_UTF8 (buffer), (size_t) got).trim();
    const auto value = linkwire::readInteger (view (text));
    return value && *value > 0 && *value <= kMaxPort ? (int) *value : 0;
}
} // namespace

PatternLink::PatternLink() : juce::Thread ("TARVO link") {}

PatternLink::~PatternLink()
{
    stop();
}

juce::File PatternLink::portFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("Korvel Audio")
        .getChildFile ("Link");
}

bool PatternLink::start()
{
    if (isStarted())
        return true;

    // Port 0 lets the system pick a free port. The socket stays local until binding succeeds, so a
    // failure leaves the link stopped and its members untouched.
    auto s = std::make_unique<juce::DatagramSocket> (false);
    if (! s->bindToPort (0, kLoopback) || s->getBoundPort() <= 0)
        return false;

    socket = std::move (s);
    port = socket->getBoundPort();
    linkId = linkwire::hexId ((uint64_t) juce::Random::getSystemRandom().nextInt64());
    const auto folder = portFolder();
    folder.createDirectory();
    portFile = folder.getChildFile (juce::String ((int) ::getpid()) + "-" + linkId + ".port");
    portFile.replaceWithText (juce::String (port));
    startThread();
    return true;
}

void PatternLink::stop()
{
    if (! isStarted())
        return;
    // The thread has to end before the socket is destroyed, since run() uses it without a lock.
    // The time limit leaves room for ten polls.
    signalThreadShouldExit();
    socket->shutdown();
    stopThread (kStopMs);
    socket.reset();
    portFile.deleteFile();
    port = 0;
}

int PatternLink::sendLine (const juce::String& command, const juce::String& argument)
{
    if (! isStarted())
        return 0;

    const auto text = linkwire::line (view (command), view (argument), view (linkId));
    int sent = 0;
    for (const auto& file : portFolder().findChildFiles (juce::File::findFiles, false, "*.port"))
    {
        if (file == portFile)
            continue;
        const int to = recipientPort (file);
        // A left-over file can announce this instance's own port number, so that port is skipped
        // as well as the own file. A partial write does not count as sent.
        if (to > 0 && to != port && socket->write (kLoopback, to, text.data(), (int) text.size()) == (int) text.size())
            ++sent;
    }
    return sent;
}

int PatternLink::recipientPort (const juce::File& file) const
{
    const int pid = pidOf (file);
    if (pid <= 0 || ! processExists (pid))
    {
        file.deleteFile();
        return 0;
    }
    return portIn (file);
}

int PatternLink::sendPattern (int pattern)
{
    return sendLine ("PAT", juce::String (pattern));
}

int PatternLink::sendTransport (bool play, int64_t startNs)
{
    // Receivers accept "STOP" only with the argument 0; for "PLAY", 0 means at once and also
    // replaces start times below 1.
    return sendLine (play ? "PLAY" : "STOP", play && startNs >= 1 ? juce::String (startNs) : juce::String ("0"));
}

int PatternLink::sendTempo (double bpm)
{
    // Two decimals, as in "120.00": digits with a point is a form readDecimal() accepts, an
    // exponent is not.
    return sendLine ("BPM", juce::String (bpm, 2));
}

void PatternLink::run()
{
    // The extra byte exposes datagrams that are too long: cut to 256 bytes they still exceed the
    // limit and are refused, instead of passing as 255 valid ones.
    char buffer[linkwire::kMaxDatagram + 1];
    while (! threadShouldExit())
    {
        const int ready = socket->waitUntilReady (true, kPollMs);
        if (threadShouldExit())
            break;
        if (ready < 0)
            wait (kPollMs); // the socket is closing: do not spin
        if (ready <= 0)
            continue;
        const int got = socket->read (buffer, (int) sizeof (buffer), false);
        if (got > 0)
            receive (buffer, got);
    }
}

void PatternLink::receive (const char* data, int size)
{
    const auto message = linkwire::read ({ data, (size_t) size }, view (linkId));
    if (! message)
        return;

    using Command = linkwire::Message::Command;
    switch (message->command)
    {
        case Command::pattern:
            receivedPattern.exchange (message->pattern);
            break;
        case Command::tempo:
            receivedTempo.store (message->bpm);
            break;
        case Command::play:
        case Command::stop:
        {
            const bool play = message->command == Command::play;
            // The start time goes in before the transport value, so a thread that sees the new
            // "PLAY" also finds its start time.
            receivedStartNs.store (message->startNs);
            receivedTransport.store (play ? 1 : 0);
            if (transportCallback)
                transportCallback (play, message->startNs);
            break;
        }
    }
}
} // namespace tarvo
