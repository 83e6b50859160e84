#pragma once

#include "engine/Sequencer.h"
#include "machines/ParamIds.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace tarvo
{
class MachineChoice;

// What the user interface asks of the audio thread while it plays, and what the
// audio thread catches for the message thread: trigger requests, the
// computer-keyboard note ring, the selected track, the engine switches, the
// shown steps and the live-recorded steps and pitches. Atomics only.
class LiveRequests
{
public:
    static constexpr int kTracks = ParamIds::kTracks;
    static constexpr int kNoteRing = 32;

    enum class Source { editor, project };

    // Any thread: a track to trigger in the next block.
    void requestTrigger (int track, Source source) noexcept;
    // Audio thread: the requested tracks as a mask, cleared.
    std::uint32_t takeTriggers (Source source) noexcept;

    // Message thread (the one producer): a note for the selected track. False when the ring is full.
    bool pushKeyboardNote (int note, int velocity) noexcept;
    // Audio thread: each queued note as (note, velocity 0..1), oldest first.
    template <typename Play>
    void drainKeyboardNotes (Play&& play) noexcept
    {
        for (auto read = ringRead.load(); read != ringWrite.load(); read = ringRead.load())
        {
            const int entry = ring[read % kNoteRing];
            play (entry / 256, (float) (entry % 256) / 127.0f);
            ringRead.store (read + 1);
        }
    }

    // Audio thread: the caught step of a track packed for the message thread
    // (bank index x 256 + step + 512), or -1 when the track plays no step.
    static int packCaughtStep (const seq::Sequencer& sequencer, int track) noexcept;
    // Audio thread: records the pitch lock a keyboard note at `semitones` gives the track's "pitch".
    void catchKeyboardPitch (const MachineChoice& machines, int track, float semitones) noexcept;
    // Audio thread: the step a live trigger of the track lands on, for recording.
    void catchStep (const seq::Sequencer& sequencer, int track) noexcept;
    // Audio thread: hands a packed step to the message thread; a lock caught
    // with it must be stored first (value, then target, then the step).
    void catchPackedStep (int track, int packedStep) noexcept;
    void catchLock (int track, int param, float value) noexcept;

    // Message thread: a caught step (packed, -1 when none) and its parameter lock
    // (-1 when none), cleared. The lock is taken only with a step, so one still
    // being written with its step stays for the next call.
    struct Caught
    {
        int packedStep = -1;
        int param = -1;
        float value = 0.0f;
    };
    Caught takeCaught (int track) noexcept;

    std::atomic<int> selectedTrack { 0 };
    std::atomic<bool> locksOn { true };   // "extended": step and pattern locks play
    std::atomic<bool> lfoOn { true };
    std::atomic<bool> fxOn { true };
    std::atomic<std::uint32_t> soloMask { 0 };
    std::atomic<bool> recordOn { false };
    std::atomic<bool> recordArm { true };
    // Display: the step each track plays (packed as above).
    std::array<std::atomic<int>, kTracks> playingStep {};
    // The machine-parameter values of each track, bound at construction (for the pitch of a caught note).
    std::array<std::array<std::atomic<float>*, ParamIds::kMachineParams>, kTracks> machineParams {};

    LiveRequests();

private:
    std::atomic<std::uint32_t> editorTriggers { 0 }, projectTriggers { 0 };
    std::array<int, kNoteRing> ring {};
    std::atomic<std::uint32_t> ringWrite { 0 }, ringRead { 0 };
    std::array<std::atomic<int>, kTracks> caughtStep {}, caughtParam {};
    std::array<std::atomic<float>, kTracks> caughtValue {};
};
} // namespace tarvo
