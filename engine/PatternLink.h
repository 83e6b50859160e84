#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace tarvo
{
// The link between instances on one computer: a loopback UDP socket read by the
// thread "TARVO link", and a port file that announces the socket's port to the
// other instances. Created, started, stopped and used on the message thread.
class PatternLink : public juce::Thread
{
public:
    PatternLink();
    ~PatternLink() override;

    // Binds a loopback socket, writes the port file and starts the thread;
    // true at once when already started, false when binding fails.
    bool start();
    void stop();
    bool isStarted() const { return port != 0; }
    int localPort() const { return port; }
    const juce::String& id() const { return linkId; }
    const juce::File& getPortFile() const { return portFile; }

    // The folder of every instance's port file.
    static juce::File portFolder();

    // Sends one command to every live linked instance, deleting the port files
    // of instances that are gone; the number of successful writes.
    int sendLine (const juce::String& command, const juce::String& argument);
    int sendPattern (int pattern);
    int sendTransport (bool play, int64_t startNs);
    int sendTempo (double bpm);

    // Called on the link thread for every accepted "PLAY" (true) or "STOP".
    // Set before the link starts.
    std::function<void (bool play, int64_t startNs)> transportCallback;

    std::atomic<int> receivedPattern { -1 };
    std::atomic<int> receivedTransport { -1 };
    std::atomic<int64_t> receivedStartNs { 0 };
    std::atomic<double> receivedTempo { -1.0 };

private:
    void run() override;
    void receive (const char* data, int size);
    // The port a port file announces, or 0 when it must be skipped; deletes the
    // file when its process is gone.
    int recipientPort (const juce::File& file) const;

    std::unique_ptr<juce::DatagramSocket> socket;
    int port = 0;
    juce::String linkId;
    juce::File portFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternLink)
};
} // namespace tarvo
