#pragma once

#include "editing/KnobPages.h"
#include "editing/MidiLearn.h"
#include "editing/PanelState.h"
#include "editing/SongPlayback.h"
#include "engine/LiveRequests.h"
#include "engine/MidiInput.h"
#include "engine/Pattern.h"
#include "engine/PatternBank.h"
#include "engine/Sequencer.h"
#include "ui/editor/EditorTick.h"
#include "ui/editor/LcdRenderer.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace tarvo::ui::panel
{
// The lit parts of the panel, painted over its picture in panel units: knob
// needles and lock rings, lit track names, step pads and LEDs, veils of held
// and flashed controls, lamps, lit labels and the MIDI-learn outline. Message thread.
class LitParts
{
public:
    // A control flashed by a context click; an empty id for none.
    struct Flash
    {
        juce::String id;
        juce::Colour colour;
    };

    // What the lit parts read from the other parts.
    struct Links
    {
        std::function<float (int knob)> knobValue;
        std::function<float()> levelKnobValue;
        std::function<const seq::Step*()> heldStep;
        // The song window shows its mutes column, and its row.
        std::function<bool()> songMutesShown;
        std::function<int()> songRow;
        // The controls shown pressed, one per hand pressing, and the one under the pointer.
        std::function<juce::StringArray()> pressedIds;
        std::function<juce::String()> hoveredId;
        std::function<Flash()> flash;
    };

    struct Sources
    {
        seq::Sequencer& sequencer;
        PatternBank& patterns;
        LiveRequests& live;
        PanelState& panel;
        SongPlayback& song;
        KnobPages& knobs;
        MidiLearn& midiLearn;
        MidiInput& midiInput;
        juce::AudioProcessorValueTreeState& parameters;
    };

    LitParts (const Sources& sources, const PressState& presses, const WindowState& windows, const EditorTick& tick);

    void setLinks (Links l) { links = std::move (l); }

    // Paints every lit part; the theme's panel picture as drawn (at any size) gives the lit labels their background.
    void draw (juce::Graphics& g, bool dark, const juce::Image& panelPicture);

private:
    void drawKnobs (juce::Graphics& g);
    void drawTrackCells (juce::Graphics& g);
    void drawSteps (juce::Graphics& g);
    void drawStepPads (juce::Graphics& g);
    void drawVeils (juce::Graphics& g);
    void drawLamps (juce::Graphics& g);
    void drawLearnOutline (juce::Graphics& g);
    bool drawLitLabel (juce::Graphics& g, const char* id, juce::Colour c);
    void litButton (juce::Graphics& g, const char* id, juce::Colour c);

    Sources in;
    const PressState& presses;
    const WindowState& windows;
    const EditorTick& tick;
    Links links;
    bool darkTheme = false;
    const juce::Image* picture = nullptr;
    juce::SharedResourcePointer<LcdTypeface> nameFace; // the face the track names are printed in
};
} // namespace tarvo::ui::panel
