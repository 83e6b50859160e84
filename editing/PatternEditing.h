#pragma once

#include "editing/PanelState.h"
#include "engine/LiveRequests.h"
#include "engine/PatternBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <mutex>

namespace tarvo
{
// The edits of the current pattern: steps, Euclidean fills, speed, direction,
// length, shifts, pages, the per-step settings and the step and pattern locks,
// plus two track parameters set beside them (mute, envelope destination).
//
// Tracks are 0..15 and named 1..16 in the messages. A bad track or argument
// gives the empty message and changes nothing; values clamp, never wrap.
// Every pattern edit holds the bank's edit lock, marks the pattern when its
// content changed and hands it to the sequencer (toggleStep leaves the
// hand-over to its caller). Some operations first fold a pending pattern that
// has already started, so the edit lands on the pattern now playing.
//
// Threads: message thread only.
class PatternEditing
{
public:
    enum class StepSetting : int { probability = 0, condition, ratchet, accent, mute, micro };
    enum class LockResult : int { done = 0, noFreeLock = 2, invalid = 3 };

    PatternEditing (PatternBank& bank, LiveRequests& live, PanelState& panel, juce::AudioProcessorValueTreeState& parameters);

    // Called after edits of lengths and pages, to rewrite the stored patterns at once.
    std::function<void()> patternsChanged;

    // Steps ------------------------------------------------------------------
    // Toggles key `key` of the shown page (track and step clamped); velocity < 0
    // keeps the stored one. The caller hands the pattern over (PatternBank::push).
    void toggleStep (int track, int key, float velocity);
    // "TRACK 2: EUCLID 3/8".
    juce::String euclideanFill (int track, int pulses);
    // Switches step 0..63 on and changes one setting: "STEP 5 50 %", "S5 MICRO -7/24" ...
    juce::String setStepSetting (int track, int step, StepSetting setting, int value);

    // Tracks -----------------------------------------------------------------
    juce::String setSpeed (int track, int speed);
    juce::String setDirection (int track, int direction);
    int trackDirection (int track) const;
    // Length clamped to 1..64, speed to the first four; a track's own speed is kept.
    juce::String setLengthAndSpeed (int track, int length, int speed);
    // One step later (direction > 0) or earlier (< 0).
    juce::String shiftTrack (int track, int direction);

    // Pages ------------------------------------------------------------------
    // Track 0..15, or -1 for all tracks; 1..4 pages.
    juce::String setPages (int track, int pages);
    // Every track grows to page + 1 pages, each new page a copy of its last one.
    juce::String addPagesUpTo (int page);
    juce::String removeLastPage();
    // Shows page 0..3 of the step keys, adding pages first when needed.
    juce::String pageByLed (int page);

    // Locks ------------------------------------------------------------------
    // Locks target 0..33 on key `key` of the shown page and switches the step on.
    LockResult lockStep (int track, int key, int target, float value);
    bool setPatternLock (int track, int target, float value);
    bool clearPatternLock (int track, int target);

    // Track parameters -------------------------------------------------------
    void toggleTrackMute (int track);
    // 0 "VOL", 1 "CUTOFF", 2 "WIDTH".
    juce::String setEnvelopeDestination (int track, int destination);
    int envelopeDestination (int track) const;

private:
    enum class Fold { no, first };
    enum class Store { no, patterns };

    // One edit of the current pattern: holds the edit lock, folds first when
    // asked and keeps the content as it was; publish() marks the pattern when
    // it changed and hands it over.
    class Edit
    {
    public:
        Edit (PatternEditing& owner, Fold fold);
        seq::Track& track (int t) { return pattern().tracks[t]; }
        seq::Pattern& pattern() { return owner.bank.pattern (index); }
        // Marks the pattern edited when its content differs from before.
        void markIfChanged();
        // markIfChanged, the hand-over, and the stored patterns rewritten when asked.
        void publish (Store store = Store::no);

    private:
        PatternEditing& owner;
        std::lock_guard<std::recursive_mutex> hold;
        int index = 0;
    };

    static bool validTrack (int track) noexcept { return track >= 0 && track < seq::kTracks; }
    // "TRACK 1" .. "TRACK 16".
    static juce::String trackLabel (int track);
    int stepPage() const noexcept;
    int selectedPages() const;
    juce::AudioParameterChoice* choiceParameter (const juce::String& id) const;

    PatternBank& bank;
    LiveRequests& live;
    PanelState& panel;
    juce::AudioProcessorValueTreeState& parameters;
    seq::Pattern before {};
};
} // namespace tarvo
