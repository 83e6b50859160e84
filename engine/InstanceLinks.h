#pragma once

#include "engine/AbletonLink.h"
#include "engine/MilliClock.h"
#include "engine/PatternLink.h"
#include "engine/Sequencer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace tarvo
{
// The links of an instance: the instance link between plug-ins on one computer
// (its switch, the linked start and stop, tempo and pattern sends) and Ableton
// Link's tempo and play head under the standalone wrapper.
//
// Threads: choosePlayHead on the audio thread; the link's transport callback
// on the "TARVO link" thread (it touches only the sequencer's run atomics);
// everything else on the message thread.
class InstanceLinks
{
public:
    static constexpr std::int64_t kLinkedStartLeadNs = 80000000; // 80 ms

    // What the instance link received since the last tick.
    struct Received
    {
        int pattern = -1;      // -1 none
        double tempo = -1.0;   // -1 none (only once the link runs)
        int transport = -1;    // 0 stop, 1 play, -1 none
        std::int64_t startNs = 0;
    };

    // Link's join window counts on the clock.
    InstanceLinks (seq::Sequencer& sequencer, juce::AudioProcessorValueTreeState& parameters,
                   juce::AudioProcessor::WrapperType wrapper, const MilliClock& clock = MilliClock::system());
    ~InstanceLinks();

    // Hooks wired by the owner: the song's mode (read on the link thread), a
    // change of a switch that the state's mapping stores, and either link's
    // switch set, by the user or by a restored state (message thread, or the
    // host's thread during a state load).
    std::function<bool()> songMode;
    std::function<void()> mappingChanged;
    std::function<void()> switchSet;

    // While no block runs.
    void prepare (double sampleRate, int blockSize);

    // Instance link -----------------------------------------------------------
    // Switches the instance link; false when it should run but its port could not be bound.
    bool setInstanceLink (bool on);
    bool instanceLinkOn() const noexcept { return linkOn.load(); }
    // Restores the switch from a stored state (the tick applies it).
    void restoreInstanceLink (bool on);
    // Creates or deletes the link to match its switch.
    void applySwitch();
    bool running() const;
    // Deletes the link (its thread stops, its port file goes) and frees the standalone slots.
    void close();
    // For a private instance: neither link ever opens, whatever the stored switches say.
    void isolate() noexcept { isolated = true; }
    PatternLink* patternLink() noexcept { return link.get(); }
    // Inside a plug-in host (not the standalone wrapper), start and stop are neither sent nor obeyed.
    bool isHosted() const;
    void setHostedOverride (int hosted) noexcept { hostedOverride = hosted; }
    static std::int64_t nowNs();
    // A synchronised start 80 ms ahead when linked outside a host; its time, else 0.
    std::int64_t prepareLinkedStart();
    // Announces a local start (with the pattern to send, -1 none, and the tempo) or stop.
    void announceTransport (bool play, std::int64_t startNs, int pattern);
    // Sends a pattern the user chose, unless it was itself received.
    void sendPattern (int pattern);
    // The song's sends while the link is on and open: the pattern it queued, and STOP at its end.
    void sendSongPattern (int pattern);
    void sendSongStop();
    // The other instances that announce a port (stale files included until a send removes them).
    int linkedInstances() const;
    Received takeReceived();
    // Sends the tempo when it changed since it was last sent or received.
    void sendTempoIfChanged();
    // Marks the tempo the link received as the last one exchanged.
    void tempoReceived();
    // While a received pattern is being selected, selecting does not send it back.
    void setApplyingReceived (bool on) noexcept { applyingReceived = on; }

    // Ableton Link -------------------------------------------------------------
    bool abletonAvailable() const;
    void setAbletonLink (bool on);
    bool abletonLinkOn() const noexcept { return ablOn.load(); }
    // Restores the switch from a stored state (no mapping write).
    void restoreAbletonLink (bool on);
    int peers() const;
    // The tick's tempo exchange with the Link session.
    void serviceAbletonTempo();
    // Audio thread: Link's play head when Link drives the transport, else the host's.
    juce::AudioPlayHead* choosePlayHead (juce::AudioPlayHead* host, int n, double sampleRate) noexcept;

    // Test seams: a fake Link session (the endpoint stays disabled) and its state.
    void overrideAbletonLink (bool on) noexcept { linkOverride = on; }
    void setOverridePeers (int n) noexcept { overridePeers = n; }
    LinkCaptureSlot& captureSlot() noexcept { return linkCapture; }
    LinkSync& linkSync() noexcept { return sync; }
    LinkPlayHead& linkPlayHead() noexcept { return playHead; }
    bool joining() const noexcept { return joinWindow.open; }
    // The switch on or off with a fresh join window, the endpoint left as it is.
    void forceAbletonSwitchForTest (bool on)
    {
        ablOn.store (on);
        setJoinWindow (on);
    }
    double tempoPushed() const noexcept { return linkTempoPushed; }
    bool capturing() const noexcept { return linkCapturing; }

private:
    void notifyMapping();
    void notifySwitch();
    void setJoinWindow (bool open);

    seq::Sequencer& sequencer;
    juce::AudioProcessorValueTreeState& parameters;
    std::atomic<float>* bpmValue = nullptr;
    const juce::AudioProcessor::WrapperType wrapper;
    const MilliClock& clock;
    std::unique_ptr<PatternLink> link;
    std::atomic<bool> linkOn { false };
    bool isolated = false;
    int hostedOverride = -1;
    bool applyingReceived = false;
    float linkTempoSent = -1.0f;

    LinkSync sync;
    LinkPlayHead playHead;
    std::atomic<bool> ablOn { false };
    LinkCaptureSlot linkCapture;
    bool linkOverride = false;
    bool linkCapturing = false;
    int overridePeers = 0;
    LinkJoinWindow joinWindow;
    double linkTempoPushed = 0.0;
};

// Stops the sequencer's own transport (any thread).
void stopOwnTransport (seq::Sequencer& sequencer) noexcept;
} // namespace tarvo
