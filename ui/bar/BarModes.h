#pragma once

#include "editing/PanelState.h"
#include "editing/Randomiser.h"
#include "ui/HeldHands.h"
#include "ui/bar/BarCommands.h"
#include "ui/bar/BarHooks.h"
#include "ui/bar/BarHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace tarvo::ui
{
// The processor's state the bar's mode buttons switch and act on.
struct ModeTargets
{
    PanelState& panel;
    Randomiser& randomiser;
    std::atomic<int>& selectedTrack;
    std::atomic<bool>& fill;
    juce::RangedAudioParameter* limit; // null: LIMIT does nothing
};

// The bar's mode buttons: FILL while held, ALL, FX, RANDOM/CLEAR, PAGE/TRACK, the
// random or clear of STEPS, PARAMS and SYNTH, and LIMIT. FILL is held until every
// hand on it has let go, the panel's hands with the bar's. Message thread.
class BarModes
{
public:
    // `hooks` is the editor's, read when a button needs one; `hands` the register shared with the panel.
    BarModes (ModeTargets targets, HeldHands& hands, BarCommands& commands, const BarHooks& hooks, BarHost& bar);

    // A hand holds or releases FILL; false for any other command.
    bool hold (const juce::String& id, const Hand& hand, bool down);
    // The captions and lamps of RANDOM/CLEAR, PAGE/TRACK, ALL, FX and LIMIT.
    void show();

private:
    void fillChanged();
    void holdFill (const Hand& hand);
    void letGoOfFill (const Hand& hand);
    void setFill (bool down);
    void randomOrClear (ShiftButton& b, int which);
    void toggleFlag (std::atomic<bool>& flag, const char* on, const char* off);
    void toggleLimit();

    ModeTargets targets;
    HeldHands& hands;
    BarCommands& commands;
    const BarHooks& hooks;
    BarHost& bar;

    JUCE_DECLARE_NON_COPYABLE (BarModes)
};
} // namespace tarvo::ui
