#pragma once

#include "editing/PanelState.h"
#include "engine/LiveRequests.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"

#include <functional>

namespace tarvo
{
// Applies on the tick what the audio thread caught: live-recorded steps (with
// their pitch lock) in the pattern they were played from, and pad presses in
// the pad-base mode, which toggle steps of the shown page on the selected track
// or select a pattern. Each holds the bank's edit lock while it edits, marks
// the patterns it changed, hands them over and rewrites the stored patterns.
//
// Threads: message thread (the tick).
class LiveCapture
{
public:
    LiveCapture (PatternBank& bank, LiveRequests& live, MidiInput& midi, const PanelState& panel);

    // Called after a live edit, to rewrite the stored patterns at once.
    std::function<void()> patternsChanged;

    void applyRecordedSteps();
    void applyPads();

    // A step packed as (pattern + 2) x 256 + step, as the audio thread publishes it.
    static constexpr int kPackBase = 256;
    static int stepOfPacked (int packed) noexcept { return packed % kPackBase; }
    // The pattern a packed step belongs to: the playing pattern it names, else
    // (caught past the switch to the queued one) the pending pattern, else the current one.
    static int targetPattern (const PatternBank& bank, int packed);

private:
    // Writes one caught step into its pattern; true when it was within the track's length.
    bool recordStep (int track, const LiveRequests::Caught& caught);
    void finishEdit();

    PatternBank& bank;
    LiveRequests& live;
    MidiInput& midi;
    const PanelState& panel;
};
} // namespace tarvo
