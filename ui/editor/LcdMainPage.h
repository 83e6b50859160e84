#pragma once

#include "ui/editor/LcdDrawings.h"
#include "ui/editor/LcdRenderer.h"
#include "ui/editor/PanelPalette.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// Pieces of the LCD's main page that need no editor.
namespace tarvo::lcd
{
// The tempo as the main page shows it: whole beats (at most 999) and the tenth.
// The value is rounded to a tenth before it is split, so 99.95 shows 100.0.
struct TempoDigits
{
    int whole = 0;
    int tenth = 0;
};
TempoDigits tempoDigits (double bpm);

// A parameter's value text shortened to at most n characters for a knob cell:
// a trailing unit word is dropped ("250 ms" 250), a long number keeps its
// integer part, a "." left at the end goes; upper case.
juce::String shortValue (const juce::String& text, int n);

// An LCD rectangle (in LCD pixels) in panel units, for an LCD drawn in `display` less 1 unit on every side.
juce::Rectangle<float> lcdToPanel (juce::Rectangle<int> display, float x, float y, float w, float h);
} // namespace tarvo::lcd

namespace tarvo
{
class LiveRequests;
struct PanelState;
class PresetLibrary;
class UndoHistory;
class PatternBank;
class MachineChoice;
class KnobPages;
class MidiLearn;
class TrackSamples;
class Kit;
class PitchEditing;
namespace seq
{
class Sequencer;
struct Step;
} // namespace seq
} // namespace tarvo

namespace tarvo::ui::panel
{
// The LCD: its frame, then the first open window, else the main page (the
// track, master-effects or LFO column, the eight knob cells or the sample's
// waveform), painted by its renderer. The main page records its click zones
// while it draws and hit-tests them. Message thread.
class LcdMainPage
{
public:
    // The processor's parts the page reads.
    struct Sources
    {
        juce::AudioProcessorValueTreeState& tree;
        LiveRequests& live;
        PanelState& panel;
        seq::Sequencer& sequencer;
        PresetLibrary& presets;
        UndoHistory& undo;
        PatternBank& patterns;
        MachineChoice& machines;
        KnobPages& knobs;
        MidiLearn& midiLearn;
        TrackSamples& samples;
        Kit& kit;
        PitchEditing& pitch;
    };

    // What the page asks of the rest of the editor.
    struct Links
    {
        // The values data knob 0..7 and the level knob show.
        std::function<float (int)> knobValue;
        std::function<float()> levelKnobValue;
        // The id of the panel knob dragged, empty for none.
        std::function<juce::String()> draggedPanelKnob;
        // The windows' drawings into a zone: tempo, song, kit, mute and scale.
        std::function<void (juce::Graphics&, juce::Rectangle<float>)> drawTempo, drawSong, drawKit, drawMute, drawScale;
        // Forgets the windows' click zones before the LCD is drawn afresh.
        std::function<void()> forgetWindowZones;
    };

    // The main page's click zones in panel units; empty ones take nothing.
    struct Zones
    {
        std::array<juce::Rectangle<float>, 8> knobs {};
        juce::Rectangle<float> machine;
        juce::Rectangle<float> tempo;
        std::array<juce::Rectangle<float>, 4> fxPages {};
    };

    LcdMainPage (Sources sources, const PressState& presses, const WindowState& windows, const PanelView& view,
                 const palette::LcdColours& colours);

    void setLinks (Links links);

    // The frame, then the first open window, else the main page; g is in panel units.
    void drawScreen (juce::Graphics& g);
    // The open window in its order of precedence; false when none is open.
    bool drawOpenWindow (juce::Graphics& g, juce::Rectangle<float> zone);
    // A hash of what the open window draws (as drawScreen draws it, its click zones
    // recorded again), 0 while none is open: the tick repaints the LCD when it changes.
    std::uint64_t openWindowPrint();
    // Draws the main page (no window open) into a vector screen, recording its click zones.
    void drawMainPage (lcd::Screen& screen);

    // The value text of knob k at normalised value v, at most n characters; empty when it drives no parameter.
    juce::String screenValue (int knob, float v, int n) const;
    // While the level or master knob is dragged, "LEV " or "MAST " and its value; else empty.
    juce::String dragLegend() const;
    // The waveform view of the selected track's sample, when the page can show it.
    std::optional<lcd::WaveView> waveformView() const;
    // Whether the page can show the waveform; position gets its play position (-1 none).
    bool waveformViewPossible (float& position) const;
    // The held step of the selected track in the current pattern, null when none.
    const seq::Step* heldStep() const;

    // The zones of the last drawing; tests put their own.
    const Zones& zones() const noexcept { return recorded; }
    void setZones (const Zones& z) noexcept { recorded = z; }
    // The knob zone (0..7) under a panel point, each zone grown by 3 units; -1 for none.
    int knobZoneAt (juce::Point<float> panelPoint) const;
    // The master-effects page zone (0..3) under a panel point, -1 for none.
    int fxPageAt (juce::Point<float> panelPoint) const;
    bool onTempo (juce::Point<float> panelPoint) const { return recorded.tempo.contains (panelPoint); }
    bool onMachine (juce::Point<float> panelPoint) const { return recorded.machine.contains (panelPoint); }

    // The LCD's renderer: its font and its cache.
    const LcdRenderer& renderer() const noexcept { return lcd; }

private:
    int selectedTrack() const;
    void drawTrackColumn (lcd::Screen& screen);
    void drawTempo (lcd::Screen& screen);
    void drawTransport (lcd::Screen& screen);
    void drawPresetAndPattern (lcd::Screen& screen, int track);
    void drawMachineLine (lcd::Screen& screen, int track);
    void drawLevel (lcd::Screen& screen, int track);
    void drawStatusLine (lcd::Screen& screen);
    void drawFxColumn (lcd::Screen& screen);
    void drawLfoColumn (lcd::Screen& screen);
    void drawKnobCells (lcd::Screen& screen);
    void drawKnobCell (lcd::Screen& screen, int knob);
    // The part of the message the line shows now, while it shows; else empty.
    juce::String shownMessage() const;

    Sources parts;
    const PressState& presses;
    const WindowState& windows;
    const PanelView& view;
    const palette::LcdColours& colours;
    Links links;
    Zones recorded;
    LcdRenderer lcd;
};
} // namespace tarvo::ui::panel
