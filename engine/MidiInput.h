#pragma once

#include "engine/Kit.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace tarvo
{
// The gesture of a learned command.
enum class MidiGesture : std::uint8_t { press = 0, release = 1, continuous = 2 };

// One learned-command event queued by the audio thread.
struct MidiCommandEvent
{
    std::int16_t command = -1;
    MidiGesture gesture = MidiGesture::press;
    std::uint16_t value = 0;
};

// What MIDI input plays on the kit besides plain triggers: implemented by the audio block.
struct LivePlayer
{
    virtual ~LivePlayer() = default;
    // A note of the computer or MIDI keyboard on the selected track, transposed from middle C.
    virtual void playKeyboardNote (int note, float velocity, int offset) noexcept = 0;
    // A pad note on the track it is assigned to.
    virtual void playPadNote (int note, float velocity, int offset) noexcept = 0;
};

// MIDI input on the audio thread: the learned note and controller tables, the
// learning arms, the pad modes and the knob controllers. route() runs on the
// audio thread (no lock, no allocation); what it catches for the message thread
// leaves as atomics taken by exchange or through the learned-command queue.
// The tables are written by the message thread (learning, the mapping, profiles).
class MidiInput
{
public:
    static constexpr int kTracks = 16;
    static constexpr int kKnobs = 8;
    static constexpr int kQueueSize = 512;
    static constexpr int kPadBaseTop = 112;

    explicit MidiInput (Kit& kit);

    // Audio thread: one incoming message at a sample position; only 3-byte messages are routed.
    void route (const juce::uint8* data, int size, int position, LivePlayer& player) noexcept;

    // Message thread: calls f for each queued learned-command event, oldest first.
    template <typename F>
    void drainEvents (F&& f)
    {
        const auto scope = queue.read (queue.getNumReady());
        scope.forEach ([&] (int index) { f (events[(size_t) index]); });
    }
    int queuedEvents() const { return queue.getNumReady(); }

    // Learned tables: the command of each note and controller (-1 none), the knob controllers.
    std::array<std::atomic<int>, 128> noteCommand {};
    std::array<std::atomic<int>, 128> ccCommand {};
    std::array<std::atomic<int>, kKnobs> knobCc {};
    // Learning: the command armed for the next note or controller, and what it caught
    // (command x 256 + note, or + 128 + controller).
    std::atomic<int> learnArmed { -1 };
    std::atomic<int> learnedEvent { -1 };
    std::atomic<int> padNoteLearn { -1 };
    std::atomic<bool> padBaseLearn { false };
    std::atomic<int> knobCcLearn { -1 };
    std::atomic<int> learnFlags { 0 }; // bit 0: the next note becomes the reload note
    // Pad modes.
    std::atomic<bool> padBaseMode { false };
    std::atomic<int> padBase { -1 };
    std::atomic<bool> padsSelectPatterns { false };
    std::atomic<std::uint32_t> padsPressed { 0 };
    std::array<std::atomic<int>, kTracks> padVelocities {};
    std::atomic<int> padPatternSelect { -1 };
    std::atomic<bool> keyMode { false };
    std::atomic<bool> muteWindowOpen { false };
    std::atomic<std::uint32_t> muteByNoteMask { 0 };
    // Knob-controller values for the message thread (-1 none).
    std::array<std::atomic<int>, kKnobs> pendingKnobCc {};
    // The note that reloads the current preset, and how often it was played.
    std::atomic<int> reloadNote { -1 };
    std::atomic<int> reloadRequests { 0 };
    // Set when learning changed the mapping; the tick writes it.
    std::atomic<bool> mappingDirty { false };

private:
    void routeNoteOn (int note, int velocity, int position, LivePlayer& player) noexcept;
    bool learnReloadNote (int note) noexcept;
    bool learnPadNote (int note) noexcept;
    bool playPadBase (int note, float level) noexcept;
    void routeController (int controller, int value, int learnTaken) noexcept;
    void queueEvent (int command, MidiGesture gesture, int value) noexcept;

    Kit& kit;
    juce::AbstractFifo queue { kQueueSize };
    std::array<MidiCommandEvent, kQueueSize> events {};
};
} // namespace tarvo
