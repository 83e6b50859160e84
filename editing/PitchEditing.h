#pragma once

#include "engine/PatternBank.h"
#include "machines/Machine.h"
#include "machines/ParamLayoutHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace tarvo
{
// Scales and pitch of the tracks: a track's scale and key, the note name of a
// sample track's pitch, transposing a track's pitch locks in the current
// pattern or its pitch in every pattern, and a pitch lock for a played note.
// (The audio thread's keyboard pitch for live recording is LiveRequests::catchKeyboardPitch.)
//
// Tracks are 0..15 and named 1..16 in the messages; a bad track or argument
// gives the empty message and changes nothing. The machine of a track is the
// one requested for it; its pitch parameter is its first parameter "pitch".
//
// Threads: message thread only.
class PitchEditing
{
public:
    PitchEditing (PatternBank& bank, juce::AudioProcessorValueTreeState& parameters, const RequestedMachines& machines);

    // The root note of the sample a track plays (-1 when none), wired by the owner.
    std::function<int (int track)> sampleRoot;
    // Called after edits of every pattern, to rewrite the stored patterns at once.
    std::function<void()> patternsChanged;

    // "TRACK 3 SCALE: HARMONIC MINOR IN C#", "TRACK 3 SCALE: OFF".
    juce::String setScale (int track, int scale);
    // "TRACK 3 KEY: F#".
    juce::String setKey (int track, int key);
    int trackScale (int track) const;
    int trackKey (int track) const;
    // True when the track's machine plays a sample in the scale ("rm_play", "rm_loop", "rm_bank").
    bool playsInScale (int track) const;
    // The note shown for a value of the track's pitch ("C3"); empty without a scale or a sample machine.
    juce::String noteOfPitch (int track, float value) const;

    // Shifts the track's pitch locks in the current pattern by n semitones, all
    // or nothing: "NOTES +2", "NOTES: LIMIT", "NOTES: NONE".
    bool transposeNotes (int track, int n, juce::String* message = nullptr);
    // Shifts the track's pitch and its pitch locks in all patterns, clamping: "T3 PITCH +12 ALL PATT".
    juce::String transposeAllPatterns (int track, int n);
    // Switches step 0..63 of the current pattern on with a pitch lock for a played note (60 = the track's pitch).
    bool lockStepPitch (int track, int step, int note);

    // The value moved by n semitones, when moving it back gives the value again
    // (within 1e-4); false when the shift ran into the end of the range.
    static bool transposeValue (const ParamSpec& spec, float value, int n, float& out);

private:
    // The pitch parameter of the track's machine: its spec (null when none) and index.
    struct Pitch
    {
        const ParamSpec* spec = nullptr;
        int index = -1;
    };
    Pitch pitchOf (int track) const;
    bool machineInCatalogue (int track) const;
    float pitchValue (int track, const Pitch& pitch) const;
    void publishAndStore();

    PatternBank& bank;
    juce::AudioProcessorValueTreeState& parameters;
    const RequestedMachines& machines;
};
} // namespace tarvo
