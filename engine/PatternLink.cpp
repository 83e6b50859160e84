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
    return { s.toRawUTF8(), s.getNumBytesAsUTF8() };
}

// The process id a port file's name starts with, or 0 when it has none.
int pidOf (const juce::File& file)
{
    const auto name = file.getFileNameWithoutExtension();
    const auto dash = name.indexOfChar ('-');
    const auto pid = lien::readInteger (view (dash < 0 ? name : name.substring (0, dash)));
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
    if (got <= 0 || ! in.isExhausted())
        return 0;
    const auto text = juce::String (juce::CharPointer_UTF8 (buffer), (size_t) got).trim();
    const auto value = lien::readInteger (view (text));
    return value && *value > 0 && *value <= kMaxPort ? (int) *value : 0;
}
} // namespace

PatternLink::PatternLink() : juce::Thread ("TARVO link") {}

PatternLink::~PatternLink()
{
    arreter();
}

juce::File PatternLink::dossier()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("Korvel Audio")
        .getChildFile ("Link");
}

bool PatternLink::demarrer()
{
    if (estDemarre())
        return true;

    auto s = std::make_unique<juce::DatagramSocket> (false);
    if (! s->bindToPort (0, kLoopback) || s->getBoundPort() <= 0)
        return false;

    socket = std::move (s);
    port = socket->getBoundPort();
    linkId = lien::hexId ((uint64_t) juce::Random::getSystemRandom().nextInt64());
    const auto folder = dossier();
    folder.createDirectory();
    portFile = folder.getChildFile (juce::String ((int) ::getpid()) + "-" + linkId + ".port");
    portFile.replaceWithText (juce::String (port));
    startThread();
    return true;
}

void PatternLink::arreter()
{
    if (! estDemarre())
        return;
    signalThreadShouldExit();
    socket->shutdown();
    stopThread (kStopMs);
    socket.reset();
    portFile.deleteFile();
    port = 0;
}

int PatternLink::envoyerLigne (const juce::String& command, const juce::String& argument)
{
    if (! estDemarre())
        return 0;

    const auto text = lien::line (view (command), view (argument), view (linkId));
    int sent = 0;
    for (const auto& file : dossier().findChildFiles (juce::File::findFiles, false, "*.port"))
    {
        if (file == portFile)
            continue;
        const int to = portDestinataire (file);
        if (to > 0 && to != port && socket->write (kLoopback, to, text.data(), (int) text.size()) == (int) text.size())
            ++sent;
    }
    return sent;
}

int PatternLink::portDestinataire (const juce::File& file) const
{
    const int pid = pidOf (file);
    if (pid <= 0 || ! processExists (pid))
    {
        file.deleteFile();
        return 0;
    }
    return portIn (file);
}

int PatternLink::envoyer (int pattern)
{
    return envoyerLigne ("PAT", juce::String (pattern));
}

int PatternLink::envoyerTransport (bool play, int64_t startNs)
{
    return envoyerLigne (play ? "PLAY" : "STOP", play && startNs >= 1 ? juce::String (startNs) : juce::String ("0"));
}

int PatternLink::envoyerTempo (double bpm)
{
    return envoyerLigne ("BPM", juce::String (bpm, 2));
}

void PatternLink::run()
{
    char buffer[lien::kMaxDatagram + 1];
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
            recevoir (buffer, got);
    }
}

void PatternLink::recevoir (const char* data, int size)
{
    const auto message = lien::read ({ data, (size_t) size }, view (linkId));
    if (! message)
        return;

    using Command = lien::Message::Command;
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
            receivedStartNs.store (message->startNs);
            receivedTransport.store (play ? 1 : 0);
            if (transportCallback)
                transportCallback (play, message->startNs);
            break;
        }
    }
}
} // namespace tarvo
