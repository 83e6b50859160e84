#pragma once

#include "editing/PanelState.h"
#include "engine/LiveRequests.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"

namespace tarvo
{
// Applies on the tick what the audio thread caught, in its minimal form: a
// live-recorded step is switched on (with its pitch lock) in the pattern it was
// played from; pad presses in pad-base mode toggle steps of the selected track
// or select a pattern. Message thread.
class LiveCapture
{
public:
    LiveCapture (PatternBank& bank, LiveRequests& live, MidiInput& midi, const PanelState& panel);

    void applyRecordedSteps();
    void applyPads();

private:
    PatternBank& bank;
    LiveRequests& live;
    MidiInput& midi;
    const PanelState& panel;
};
} // namespace tarvo
