#pragma once

#include "editing/KnobTables.h"
#include "editing/PanelState.h"
#include "engine/LiveRequests.h"
#include "engine/PatternBank.h"
#include "machines/ParamLayoutHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace tarvo
{
// What the eight panel knobs control now: the master-effect page first, then
// the LFO editor, then the selected track's page (its machine page or a fixed
// table). Gives each knob's parameter on any track and the value it stands at,
// moves one knob on several tracks at once (all-tracks mode, relative to the
// values and locks held when the gesture began) and writes a knob moved while
// recording as a lock into the step being played.
//
// Knobs are 0..7. Values are normalised (0..1); -1 where a knob drives nothing.
//
// Threads: message thread only.
class KnobPages
{
public:
    static constexpr int kTracks = seq::kTracks;
    using TrackValues = std::array<float, kTracks>;

    enum class RecordResult : int { done = 0, nothing = 1, noFreeLock = 2, stepOff = 4 };

    struct Parts
    {
        PanelState& panel;
        LiveRequests& live;
        PatternBank& bank;
        const seq::Sequencer& sequencer;
        const RequestedMachines& machines;
        juce::AudioProcessorValueTreeState& parameters;
    };

    explicit KnobPages (Parts parts);

    KnobDef definition (int knob) const;
    juce::String label (int knob) const;
    // True when the machine page shows "RTRG" alone on the eighth knob.
    bool showsRetrigAlone() const;
    // The parameter id a knob definition addresses on a track, or the empty text.
    static juce::String paramIdOf (const KnobDef& def, int track);
    // True when the knob addresses something: a lock target, a full id or an id suffix.
    static bool hasTarget (const KnobDef& def) noexcept;
    // The parameter id the knob drives on a track, or the empty text.
    juce::String paramIdFor (int knob, int track) const;
    juce::String paramId (int knob) const;
    // The knob's parameter value on each track.
    TrackValues values (int knob) const;
    // The value the knob stands at: the held step key's lock (key 0..15, -1 none),
    // else the selected track's pattern lock when asked, else the parameter.
    float currentValue (int knob, int key, bool patternLock) const;
    // The absolute step of key 0..15 on the shown page.
    int targetStep (int key) const;
    // The pattern lock of a lock target on a track of the current pattern, or -1.
    float patternLock (int track, int lockIndex) const;

    // All-tracks mode ---------------------------------------------------------
    // Keeps a copy of the current pattern as the gesture's start.
    void keepAllTracksStart();
    void releaseAllTracksStart();
    int countAllTracks (int knob, const TrackValues& start) const;
    // Sets each following track's parameter to start + delta (and moves its step
    // locks likewise); the number of parameters written.
    int moveAllTracks (int knob, const TrackValues& start, float delta);
    // The same move from a MIDI controller value, with its own start copy.
    int setAllTracksFromMidi (int knob, float value);

    // A knob lock recorded live into the step the track plays now.
    RecordResult recordLock (int track, int lockIndex, float value);

private:
    int selected() const noexcept;
    KnobDef machinePageKnob (int knob) const;
    bool follows (const KnobDef& def, int track, const TrackValues& start) const;
    bool recordingLive() const;
    // Moves the step locks of the following tracks from their start copy; true when any was written.
    bool moveStepLocks (const KnobDef& def, const TrackValues& start, float delta);
    // Writes a normalised value (clamped) notifying the host; false when the parameter does not exist.
    bool writeParameter (const juce::String& id, float value);

    Parts parts;
};
} // namespace tarvo
