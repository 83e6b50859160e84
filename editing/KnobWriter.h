#pragma once

#include "editing/KnobPages.h"
#include "editing/PanelState.h"
#include "editing/PatternEditing.h"
#include "engine/LiveRequests.h"
#include "engine/PatternBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace tarvo
{
// The one road of every knob change, whatever moves the knob (pointer, wheel,
// MIDI controller with or without an editor): what a knob shows and where a
// new value goes: the parameter, a step lock, a pattern lock, the same knob
// of every following track, or the scale window's length and speed. The
// caller describes its press state in a Context and shows the answer's text.
//
// Threads: message thread only.
class KnobWriter
{
public:
    static constexpr int kLevelLock = 11;
    using TrackValues = KnobPages::TrackValues;

    // The editor-side state a knob change depends on; a default Context is
    // "no editor": no window, no key, no pad held.
    struct Context
    {
        bool scaleWindow = false;       // the scale window is open (knob 1 length, knob 2 speed)
        bool commandHeld = false;       // the command key is held
        int heldPad = -1;               // the held step pad 0..15 of the shown page, -1 none
        std::uint16_t selectedPads = 0; // the multi-step selection, 0 when none is active
        bool shiftHeld = false;         // a controller move then moves all tracks
        bool functionOn = false;        // likewise

        // Pattern locks are addressed: the command key held and no pad held.
        bool patternLocks() const noexcept { return commandHeld && heldPad < 0; }
    };

    // What a write did: the text to show (empty for none) for so many 30 Hz
    // ticks, and whether a lock was written on the held step (or a selection).
    struct Answer
    {
        juce::String message;
        int ticks = 0;
        bool lockWritten = false;

        void show (const juce::String& text, int forTicks)
        {
            message = text;
            ticks = forTicks;
        }
    };

    struct Parts
    {
        KnobPages& knobs;
        PatternEditing& editing;
        PatternBank& bank;
        LiveRequests& live;
        PanelState& panel;
        juce::AudioProcessorValueTreeState& parameters;
    };

    explicit KnobWriter (Parts parts);

    // Reading ------------------------------------------------------------------
    // The normalised value knob 0..7 shows, -1 when it drives nothing.
    float value (int knob, const Context& c) const;
    // The value the level knob shows.
    float levelValue (const Context& c) const;
    float masterValue() const;
    // The default value of the knob's parameter, -1 when it drives nothing.
    float defaultValue (int knob) const;
    // The number of pads in a pad mask.
    static int padCount (std::uint16_t pads) noexcept;

    // Writing ------------------------------------------------------------------
    // A data knob's new value (clamped to 0..1); onHeldStep: the caller acts on the held step.
    Answer write (int knob, float value, bool onHeldStep, const Context& c);
    // The level knob: the pattern lock in pattern-lock mode, else the selected track's level.
    void writeLevel (float value, const Context& c);
    // The master knob: "master_gain".
    void writeMaster (float value);
    // Resets the level or master knob to its parameter's default.
    void resetLevel();
    void resetMaster();

    // All tracks -----------------------------------------------------------------
    // "ALL: 9/16 TRACKS (SAME MACHINE)  CUT": the text of an all-tracks gesture from start values.
    juce::String allTracksMessage (int knob, const TrackValues& start) const;
    // A knob controller's move (after pickup) is an all-tracks move.
    bool controllerMovesAllTracks (const Context& c) const;
    // A knob controller's value: the all-tracks move when it is one, else write().
    Answer controllerMove (int knob, float value, const Context& c);

    // The warning for a lock of a switched-off section (master effects, LFOs); empty when on.
    juce::String sectionOffMessage (int lockIndex) const;

private:
    int selected() const noexcept;
    float scaleWindowValue (int knob) const;
    Answer writeScaleWindow (int knob, float value);
    Answer writeUnlockable (const KnobDef& def, float value, bool onHeldStep, const Context& c);
    Answer writeLocks (int lockIndex, float value, const Context& c);
    float parameterValue (const juce::String& id) const;
    // Sets a normalised value inside a change gesture; nothing when the parameter does not exist.
    void setParameter (const juce::String& id, float value);
    void resetParameter (const juce::String& id);

    Parts parts;
};
} // namespace tarvo
