#pragma once

#include "editing/PanelState.h"
#include "editing/SongPlayback.h"
#include "engine/LiveRequests.h"
#include "engine/MidiInput.h"
#include "project/PresetLibrary.h"
#include "project/PresetLoading.h"
#include "project/StateDocument.h"
#include "ui/editor/PanelArrows.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>

namespace tarvo::ui::panel
{
// The mode and window buttons, each with and without FUNCTION: PAGE and the
// knob-page LEDs, FAMILY, TEMPO and the tap tempo, RELOAD, SAMPLE, KEY, ENTER
// and the arrows, FUNCTION, SONG, GLOBAL, LFO and ALT. Message thread.
class ModeButtons
{
public:
    // What the buttons ask of the editor: the waveform's switch, the top bar's
    // reload, the sample chooser, the kit and song windows, the project window
    // and the computer-keyboard piano.
    struct Links
    {
        std::function<bool (float& position)> waveformViewPossible;
        std::function<void()> reload;
        std::function<void (int track)> chooseTrackSample;
        std::function<void()> syncKitCursor, realignKitCursor, kitWindowOpened;
        std::function<void (int rows)> songMove;
        std::function<void()> closeProjectWindow;
        std::function<void()> dropPianoKeys;
    };

    ModeButtons (PanelState& panel, LiveRequests& live, StateDocument& state, PresetLibrary& presets,
                 PresetLoading& loading, MidiInput& midi, SongPlayback& song,
                 juce::AudioProcessorValueTreeState& parameters, PressState& presses, WindowState& windows,
                 PanelView& view, PanelArrows& arrows);
    void setLinks (Links l) { links = std::move (l); }
    // The clock of the tap tempo in milliseconds; the high-resolution counter by default.
    void setTapClock (std::function<double()> clock) { tapClock = std::move (clock); }

    // The press of a button of this table; false when the id is none of them.
    bool press (const juce::String& id);
    // Knob-page LED k (0..2): the synth page (or the waveform's switch), the effect pages or the routing page.
    void choosePageByLed (int k);
    // Closes the master-effects and LFO pages.
    void closeLcdPages();

private:
    void tapTempo();

    void pageButton (const juce::String& id);
    void familyButton (const juce::String& id);
    void tempoButton (const juce::String& id);
    void reloadButton (const juce::String& id);
    void sampleButton (const juce::String& id);
    void keyButton (const juce::String& id);
    void enterButton (const juce::String& id);
    void arrowButton (const juce::String& id);
    void functionButton (const juce::String& id);
    void songButton (const juce::String& id);
    void globalButton (const juce::String& id);
    void lfoButton (const juce::String& id);
    void altButton (const juce::String& id);

    PanelState& panel;
    LiveRequests& live;
    StateDocument& state;
    PresetLibrary& presets;
    PresetLoading& loading;
    MidiInput& midi;
    SongPlayback& song;
    juce::AudioProcessorValueTreeState& parameters;
    PressState& presses;
    WindowState& windows;
    PanelView& view;
    PanelArrows& arrows;
    Links links;
    std::array<double, 4> tapTimes {}; // the last tempo taps, a ring
    int tapCount = 0;                  // taps in the current series
    std::function<double()> tapClock = [] { return juce::Time::getMillisecondCounterHiRes(); };
};
} // namespace tarvo::ui::panel
