#pragma once

#include "engine/InstanceLinks.h"
#include "engine/Kit.h"
#include "engine/LiveRequests.h"
#include "engine/MachineChoice.h"
#include "engine/MasterSection.h"
#include "engine/MidiInput.h"
#include "engine/Sequencer.h"
#include "engine/TakeRecorder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace tarvo
{
// One audio block: destinations, live triggers, the play head, the sequencer,
// MIDI input and the kit rendered in segments so that every trigger falls on
// its sample, then the master section and the takes.
//
// Threads: prepare while no block runs; process on the audio thread (no lock,
// no wait, no allocation).
class AudioBlock : private LivePlayer, private Kit::WaitingHitListener
{
public:
    static constexpr int kOutputPairs = Kit::kOutputs;
    static constexpr int kMinBuffer = 8192;

    struct Parts
    {
        Kit& kit;
        seq::Sequencer& sequencer;
        MachineChoice& machines;
        LiveRequests& live;
        MidiInput& midi;
        TakeRecorder& takes;
        MasterSection& master;
        InstanceLinks& links;
    };

    AudioBlock (Parts parts, juce::AudioProcessorValueTreeState& parameters);
    ~AudioBlock() override;

    // Buffers of at least n frames (n >= kMinBuffer).
    void prepare (int n);

    // Audio thread: renders the block into the host's buffer; a block longer
    // than the buffers plays in pieces that fit them.
    void process (juce::AudioProcessor& host, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;

    int capacity() const noexcept { return (int) scratch.size(); }

private:
    struct Block
    {
        int n = 0;
        int rendered = 0;
        int nextEvent = 0;
        int eventCount = 0;
        std::uint32_t recorderMask = 0;
        Kit::Destination outputs[kOutputPairs] {};
        float* mainLeft = nullptr;
        float* mainRight = nullptr;
        bool mainMono = false;
    };

    // Where a piece of a long block starts, and whether more pieces follow.
    struct Piece
    {
        int offset = 0;
        bool more = false;
    };

    void processPiece (juce::AudioProcessor& host, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, Piece piece,
                       juce::AudioPlayHead* playHead) noexcept;
    bool begin (juce::AudioProcessor& host, juce::AudioBuffer<float>& buffer, Block& b) noexcept;
    void copyInput (juce::AudioProcessor& host, juce::AudioBuffer<float>& buffer, int n) noexcept;
    void takeLiveTriggers() noexcept;
    void cutOnTransportStop() noexcept;
    void renderUpTo (int position) noexcept;
    void fireEventsUpTo (int position) noexcept;
    const seq::Pattern* lockSource() const noexcept;
    void catchLiveStep (int track) noexcept;
    void pollTakes (int offset, bool mayStart) noexcept;
    void waitingHitPlayed (int track, std::uint32_t mark) noexcept override;

    void playKeyboardNote (int note, float velocity, int offset) noexcept override;
    void playPadNote (int note, float velocity, int offset) noexcept override;

    Parts parts;
    std::atomic<float>* seqOnValue = nullptr;
    std::atomic<float>* bpmValue = nullptr;
    std::atomic<float>* swingValue = nullptr;
    std::vector<float> scratch, inputL, inputR, echoSend, reverbSend;
    bool seqWasPlaying = false;
    std::uint32_t seqStopsSeen = 0;
    Block b;
};
} // namespace tarvo
