#pragma once

#include "editing/Clipboard.h"
#include "editing/KnobPages.h"
#include "editing/PanelState.h"
#include "engine/LiveRequests.h"
#include "engine/MachineChoice.h"
#include "engine/PatternBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace tarvo
{
// Copy, paste, duplicate and clear by target (a track, pattern, step or page of
// the current pattern, a track's machine or whole sound, or the knobs of the
// shown track page), and the clearing of parameter locks. Step and page targets
// lie in the selected track. Each operation returns the message for the LCD.
//
// Pattern edits hold the bank's edit lock, mark a pattern only when its content
// changed and hand the current pattern over; parameter writes notify the host.
//
// Threads: message thread only.
class ClipboardEditing
{
public:
    struct Parts
    {
        Clipboard& clipboard;
        PatternBank& bank;
        LiveRequests& live;
        PanelState& panel;
        KnobPages& knobs;
        MachineChoice& machines;
        juce::AudioProcessorValueTreeState& parameters;
    };

    // A track's sample file and decoded sample, read together.
    struct TrackSample
    {
        juce::File file;
        SampleRef sample;
    };

    explicit ClipboardEditing (Parts parts);

    // Hooks wired by the owner: the track's sample file and sample (read under
    // the sample lock), putting a sample and its file on a track, an undo
    // snapshot, and the stored patterns rewritten after a track or pattern paste.
    std::function<TrackSample (int track)> trackSample;
    std::function<void (int track, const juce::File& file, SampleRef sample)> placeSample;
    std::function<void()> snapshot;
    std::function<void()> patternsChanged;

    juce::String copy (ClipKind kind, int index);
    juce::String paste (ClipKind kind, int index);
    // Copies target n onto n + 1; the clipboard stays as it was.
    juce::String duplicate (ClipKind kind, int index);
    juce::String clear (ClipKind kind, int index);
    // Removes every step lock of a track, pattern, step or page target.
    juce::String clearLocks (ClipKind kind, int index);
    // Removes the lock of the knob (0..7) of the shown page from one step, or
    // from every step of the track when step is below 0.
    juce::String clearKnobLock (int track, int knob, int step);

    // The index when it names a pattern (0..127), else the current pattern.
    int targetPattern (int index) const noexcept;

private:
    enum class Store { no, patterns };

    ClipboardContent& content() noexcept { return parts.clipboard.content; }
    int selected() const noexcept;

    juce::String copyMachine (ClipKind kind, int track);
    juce::String copyKnobPage (int track);
    juce::String pasteMachine (int track);
    juce::String pasteKnobPage (int track);
    juce::String clearKnobPage (int track);
    // Writes a normalised value inside a gesture; false when the parameter does not exist.
    bool write (const juce::String& id, float value);
    // One edit of pattern p under the edit lock: marks it when it changed, hands
    // the current pattern over, and rewrites the stored patterns when asked.
    void editPattern (int p, const std::function<void (seq::Pattern&)>& edit, Store store = Store::no);
    // The same on the selected track of the current pattern.
    void editSelectedTrack (const std::function<void (seq::Track&)>& edit);

    Parts parts;
};
} // namespace tarvo
