#pragma once

#include "editing/MidiLearn.h"
#include "editing/SongPlayback.h"
#include "engine/InstanceLinks.h"
#include "engine/Kit.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"
#include "project/PresetLibrary.h"
#include "project/PresetMatch.h"
#include "project/PresetSaving.h"
#include "project/StateDocument.h"
#include "project/TrackSamples.h"
#include "project/UndoHistory.h"
#include "project/UnreadSamples.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tarvo
{
// Reading presets back: whole, the kit only (everything but the patterns and the song)
// or the patterns only (with the song); browsing the preset list; a new preset from the
// current state; reloading the current preset; the last preset at start; the reload
// assignment. Every load keeps the MIDI set-up (unless the global "MidiLearn.xml"
// governs), the pattern mode and the instance-link switch, never starts or stops the
// sequencer and is framed by undo snapshots; a patch audition under way ends first, the
// track's own sound put back. Message thread.
class PresetLoading
{
public:
    struct Parts
    {
        juce::AudioProcessorValueTreeState& parameters;
        PresetLibrary& presets;
        PresetMatch& match;
        PresetSaving& saving;
        StateDocument& state;
        UndoHistory& undo;
        TrackSamples& samples;
        PatternBank& bank;
        SongPlayback& song;
        InstanceLinks& links;
        Kit& kit;
        MidiInput& midi;
        MidiLearn& midiLearn;
    };

    explicit PresetLoading (Parts parts);

    // Why a load failed.
    enum class LoadFault { none, unreadable, notXml, tooDeep, tooManyNames, notPreset, notApplied };

    // False when the file does not parse or its root is not the state's; nothing changes
    // then. `fault`, when given, tells why.
    bool load (const juce::File& preset, PresetPart part, LoadFault* fault = nullptr);
    // Applies a parsed preset; `preset` (possibly empty) becomes current for a whole load.
    // Holds the state lock from the first change to the last thing put back.
    bool apply (std::unique_ptr<juce::XmlElement> document, const juce::File& preset, PresetPart part);
    // Loads the entry `delta` places from the browse position of the part, wrapping
    // around the list (`wrapped` tells). The position moves to that entry even when it
    // failed to load (`fault` tells why), so the next browse goes on past it.
    bool browse (PresetPart part, int delta, const juce::Array<juce::File>& list, bool* wrapped = nullptr,
                 LoadFault* fault = nullptr);
    // The current state with default parameters (tempo and run state kept), one machine
    // of its role per track, default patterns, no samples and no current preset.
    bool newPreset();
    // Reloads the current preset's reload part, keeping the current pattern and
    // queuing again a pattern change that was pending.
    bool reloadCurrent();
    // The preset named by ".dernier", loaded whole.
    bool loadLast();
    // The standalone app's window opens: the first time, loadLast, unless the app
    // restored a state of its own, which stays. True when the last preset was loaded now.
    bool opening (bool stateRestored);

    void setReloadKey (int keyCode);
    void clearReloadAssignment();
    void setReloadPart (PresetPart part);

    // The track samples of the last load (whole or kit) that could not be read, in
    // track order; none after a pattern load or a load that failed.
    const UnreadSamples& unreadSamples() const noexcept { return unread; }

    int reloads() const noexcept { return reloadCount; }
    int kitPosition() const noexcept { return browseKit; }
    int patternPosition() const noexcept { return browsePattern; }
    // Sets both browse positions (-1 for none), as a caller keeps them between browses.
    void setBrowsePositions (int kit, int pattern) noexcept
    {
        browseKit = kit;
        browsePattern = pattern;
    }

private:
    std::unique_ptr<juce::XmlElement> partDocument (const juce::XmlElement& loaded, PresetPart part);
    void chooseMachines (juce::XmlElement& document) const;

    Parts parts;
    UnreadSamples unread;
    int reloadKeptPattern = -1;
    int reloadCount = 0;
    int browseKit = 0, browsePattern = 0;
    bool opened = false;
};
} // namespace tarvo
