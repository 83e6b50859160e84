#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace ableton { class Link; }

// Owner of the Ableton Link endpoint and the few Link operations the engine uses.
// The endpoint lives as long as this object; only its enabled state changes.
class LinkSync
{
public:
    // What one look at the shared timeline saw.
    struct Capture
    {
        bool valid = false;
        double tempo = 120.0; // BPM
        double beat = 0.0;    // beat with quantum 4, one block ahead
    };

    static constexpr double kInitialTempo = 120.0;
    static constexpr double kMinTempo = 20.0;
    static constexpr double kMaxTempo = 999.0;
    static constexpr double kQuantum = 4.0;

    LinkSync();
    ~LinkSync();
    LinkSync (const LinkSync&) = delete;
    LinkSync& operator= (const LinkSync&) = delete;

    // Keeps each value that is above 0.
    void prepare (double newSampleRate, int newBlockSize);
    void setEnabled (bool on);
    bool isEnabled() const { return enabled.load(); }

    // Message thread (Link locks inside these).
    int numPeers() const;
    void setTempo (double bpm);

    // Audio thread: real-time-safe capture of the shared tempo and beat.
    Capture capture() const;

private:
    std::unique_ptr<ableton::Link> link;
    std::atomic<bool> enabled { false };
    double sampleRate = 44100.0;
    int blockSize = 512;
};

// The play head a block hands to the sequencer while Link drives it: a quarter-
// note position, a tempo and a playing flag, nothing else.
class LinkPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    // Drops a start fixed the last time Link drove the play head.
    void forgetStart();
    // Fills the play head for one block of numSamples from the shared tempo and
    // beat: a start asked for by runRequest waits for the next multiple of four
    // beats, then the position counts from there.
    void follow (double sharedTempo, double sharedBeat, bool runRequest, int numSamples, double sampleRate);

    bool playing = false;
    double beats = 0.0;   // quarter notes since startBeat
    double tempo = 120.0; // BPM
    bool startPending = false;
    bool started = false;
    double startBeat = 0.0;
};

// The shared tempo the last block's capture saw (0 before the first one), and a
// source that stands in for LinkSync::capture when set.
struct LinkCaptureSlot
{
    std::atomic<double> tempo { 0.0 };
    std::function<LinkSync::Capture()> source;
};

namespace tarvo
{
// What one tick of the Link tempo exchange asks the processor to do.
struct LinkTempoStep
{
    enum class Action { none, push, adopt };
    Action action = Action::none;
    double bpm = 0.0; // the tempo to push to the group, or to give "seq_bpm"
};

constexpr std::uint32_t kLinkJoinMs = 1500;
constexpr double kLinkTempoDeadBand = 0.005;
constexpr double kLinkAdoptMin = 20.0;
constexpr double kLinkAdoptMax = 300.0;

// The window after Link is switched on in which a group found lends its tempo,
// on the millisecond clock.
struct LinkJoinWindow
{
    bool open = false;
    std::uint32_t openedMs = 0;

    void openAt (std::uint32_t nowMs) noexcept
    {
        open = true;
        openedMs = nowMs;
    }
    void close() noexcept { open = false; }
    bool endedAt (std::uint32_t nowMs) const noexcept { return nowMs - openedMs >= kLinkJoinMs; }
};

// One tick, at nowMs, of the join window and tempo reconciliation. window and
// pushed are the processor's window and last exchanged tempo (both updated here,
// except pushed after an adoption, which takes the parameter's new value);
// localBpm is "seq_bpm", shared the last captured tempo (0 = none yet).
LinkTempoStep linkTempoTick (LinkJoinWindow& window, std::uint32_t nowMs, double& pushed, double localBpm, double shared,
                             int peers);
} // namespace tarvo
