#pragma once

#include "editing/MidiLearn.h"
#include "editing/PanelState.h"
#include "engine/Kit.h"
#include "engine/LiveRequests.h"
#include "engine/PatternBank.h"
#include "engine/Sequencer.h"
#include "project/UndoHistory.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <array>
#include <cstdint>
#include <functional>

namespace tarvo::ui::panel
{
// The editor's 30 Hz tick: what it watches on the processor (triggers,
// transport, pattern, messages, blinks), the repaints of what changed and the
// repaint regime of the whole panel. The lit parts read what it saw. Message thread.
class EditorTick
{
public:
    // What the tick asks of the other parts; one left empty is not called.
    struct Links
    {
        std::function<void()> showNoteMutes, applyPreparedMutes;
        // Counts the flash of a context click down.
        std::function<void()> countFlash;
        // Gives the editor the keyboard focus when its window has it and no one else does
        // (every eighth tick: it may ask the window system).
        std::function<void()> keepFocus;
        // Follows the selected track in the kit window; true when it moved the cursor.
        std::function<bool()> followKitTrack;
        // The waveform's play position (0..1) when the LCD shows the waveform view.
        std::function<bool (float& position)> waveformPosition;
        // Whether a knob is dragged.
        std::function<bool()> knobDragged;
        // A hash of what the LCD's open window draws, 0 while none is open.
        std::function<std::uint64_t()> openWindowPrint;
        // A hash of what the panel shows besides the patterns and parameters.
        std::function<std::uint64_t()> viewSignature;
    };

    struct Sources
    {
        seq::Sequencer& sequencer;
        PatternBank& patterns;
        LiveRequests& live;
        PanelState& panel;
        Kit& kit;
        MidiLearn& midiLearn;
        UndoHistory& undo;
        juce::AudioProcessorValueTreeState& parameters;
    };

    EditorTick (const Sources& sources, PressState& presses, WindowState& windows, PanelView& view,
                PanelMessage& messageLine);

    void setLinks (Links l) { links = std::move (l); }

    // One tick at nowMs (the millisecond counter).
    void tick (juce::uint32 nowMs);
    // The panel was repainted whole: the quiet count starts again from what it shows now.
    void panelRepainted();

    // What the last tick saw, for the lit parts.
    juce::uint32 nowMs() const noexcept { return tickMs; }
    bool tempoLedOn() const noexcept { return tempoLedSeen; }
    bool recBlinkOn() const noexcept { return recBlinkSeen; }
    int playedStep() const noexcept { return playedStepSeen; }
    bool trackFlashing (int track) const noexcept { return trackFlash[(size_t) track] > 0; }

private:
    struct PlayState
    {
        int playedStep = -1;
        bool tempoLed = false;
        int playedPage = -1;
        bool pageBlink = false;
        bool patternBlink = false;
        bool muteBlink = false;
    };

    void tickMessages();
    void tickTriggerFlashes();
    PlayState readPlayState (juce::uint32 nowMs);
    void watchLeds (const PlayState& s);
    bool tickWatchedChanges (const PlayState& s);
    void tickRepaintRegime();
    void watchLcd();
    int waveformColumn();
    std::uint64_t signature() const;

    Sources in;
    PressState& presses;
    WindowState& windows;
    PanelView& view;
    PanelMessage& messageLine;
    Links links;

    juce::uint32 tickMs = 0; // the last tick's time: blinking parts paint by it
    bool fillSeen = false;
    int learnsSeen = 0, pickupsSeen = 0;
    int focusCountdown = 0;
    std::array<int, 16> triggersSeen {};
    std::array<int, 16> trackFlash {};
    bool triggersInit = false;
    bool recBlinkSeen = false, tempoLedSeen = false;
    int playedStepSeen = -1, waveColumnSeen = -2;
    int transportSeen = 0, patternSeen = 0;
    bool blinkSeen = false, muteBlinkSeen = false, pageBlinkSeen = false;
    int playedPageSeen = -1;
    int quietTicks = 0;
    juce::String messageSeen; // the message line's text at the last tick
    std::uint64_t lastSignature = 0, lastHash = 0;
    std::uint64_t windowPrintSeen = 0; // what the LCD's open window drew at the last tick
};
} // namespace tarvo::ui::panel
