#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The panel's controls and printed labels, in panel units (1688 x 932; two
// image pixels per unit). Rectangles are half-open. Constant data, any thread.
namespace tarvo::ui::p2
{
constexpr int kPanelWidth = 1688;
constexpr int kPanelHeight = 932;
constexpr int kImagePixelsPerUnit = 2;

enum class Kind : int { button, knobCap, display, knob, led, trackCell, stepPad };

struct Control
{
    const char* id;
    const char* label;
    Kind kind;
    int x, y, w, h;

    juce::Rectangle<int> bounds() const noexcept { return { x, y, w, h }; }
    bool contains (juce::Point<float> p) const noexcept
    {
        return (float) x <= p.x && p.x < (float) (x + w) && (float) y <= p.y && p.y < (float) (y + h);
    }
};

// A printed label that lights up, and the horizontal offset to a plain piece
// of panel that erases it before the lit one is drawn.
struct Label
{
    const char* id;
    const char* text;
    int x, y, w, h;
    int eraseOffset;
};

constexpr int kControlCount = 141;
constexpr int kLabelCount = 14;
extern const std::array<Control, kControlCount> kControls;
extern const std::array<Label, kLabelCount> kLabels;

// The first row with that id; null when none has it (an unknown id names nothing).
const Control* find (const juce::String& id) noexcept;
// The first row under a panel point, skipping the display and the LEDs; null when none.
const Control* hit (juce::Point<float> panelPoint) noexcept;
// The same, skipping only the display, so LEDs are found too.
const Control* hitAll (juce::Point<float> panelPoint) noexcept;
// The label row of a control, null when it has none.
const Label* labelFor (const juce::String& id) noexcept;
} // namespace tarvo::ui::p2

namespace tarvo::ui
{
constexpr int kCells = 16;
// What track cell c shows: cells 0..7 are "slot1".."slot8", 8..15 "mute1".."mute8".
struct TrackCell
{
    int track;
    const char* name;
};
extern const std::array<TrackCell, kCells> kTracks;
// The track a cell shows, -1 outside 0..15.
int trackForCell (int cell) noexcept;
// The name of the track a cell shows, empty outside 0..15.
const char* trackNameOfCell (int cell) noexcept;
// "slot" + (cell + 1) for cells 0..7, "mute" + (cell - 7) for 8..15, empty outside.
juce::String trackCellId (int cell);
// A cell's name, printed on the panel and lit over the print: JetBrains Mono
// Bold of this height, centred in the cell less a strip on its right.
constexpr float kCellNameHeight = 19.0f;
juce::Rectangle<float> cellNameBox (juce::Rectangle<float> cell) noexcept;
// The click zone of knob-page LED k (0..2) in panel units; empty for another k.
juce::Rectangle<float> pageLedZone (int k);
// The first knob-page LED zone holding the panel point, -1 none.
int pageLedUnder (juce::Point<float> panelPoint);
} // namespace tarvo::ui
