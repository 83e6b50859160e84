#pragma once

#include "ui/editor/LcdRenderer.h"
#include "ui/editor/PanelMessage.h"
#include "ui/editor/PanelPalette.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// The layout of the LCD's windows: bands cut off the top and the bottom of
// the window's rectangle (each cut clamped to what is left), and the fills,
// outlines and texts drawn in them, recorded as marks in panel units and
// then painted in the LCD's colours and font. Message thread.
namespace tarvo::ui::lcdwindow
{
enum class Ink : std::uint8_t { glass, bright, dim };
enum class Place : std::uint8_t { left, right, centre };

// One recorded drawing. A text keeps its font height and placement; an outline its thickness.
// The ink is painted at the mark's opacity.
struct Mark
{
    enum class Kind : std::uint8_t { fill, outline, text };
    Kind kind = Kind::fill;
    juce::Rectangle<float> box;
    Ink ink = Ink::bright;
    juce::String text;
    float fontHeight = 0.0f;
    Place place = Place::left;
    float thickness = 1.0f;
    float alpha = 1.0f;
};

// The font height of a text of nominal size s.
constexpr float fontHeightOf (float size) noexcept { return 1.12f * size; }

class Layout
{
public:
    explicit Layout (juce::Rectangle<float> window) : whole (window), left (window) {}

    // The next band from the top of what is left, at most k high.
    juce::Rectangle<float> take (float k);
    // The same, left empty.
    void gap (float k) { take (k); }
    // A band at most k high from the bottom of what is left.
    juce::Rectangle<float> takeBottom (float k);
    // What is left.
    juce::Rectangle<float> rest() const noexcept { return left; }
    juce::Rectangle<float> window() const noexcept { return whole; }

    // The body of a window below its top band, with its bottom line.
    struct Body
    {
        juce::Rectangle<float> body, bottomLine;
    };
    Body body();

    // The title bar: a bright band 14.56 high with the title in glass, centred in
    // a box of the band's width and of titleHeight whose bottom is the band's.
    juce::Rectangle<float> titleBar (const juce::String& title, float titleHeight);

    void fill (juce::Rectangle<float> box, Ink ink);
    void outline (juce::Rectangle<float> box, Ink ink, float thickness);
    // s at nominal size, shortened with an ellipsis when too wide, at an opacity.
    void text (juce::Rectangle<float> box, const juce::String& s, float size, Ink ink, Place place, float alpha = 1.0f);
    // A panel message on a window's line, scrolled when longer than the line; else the hint.
    void message (juce::Rectangle<float> box, const panel::PanelMessage& message, const juce::String& hint);
    // The same at a font height.
    void textWithHeight (juce::Rectangle<float> box, const juce::String& s, float fontHeight, Ink ink, Place place,
                         float alpha = 1.0f);
    // A bright band with s in glass inside it, narrowed by 3 on each side.
    void highlight (juce::Rectangle<float> box, const juce::String& s, float size, Place place);

    const std::vector<Mark>& marks() const noexcept { return recorded; }
    // Paints the marks in order with the LCD's colours and font.
    void paint (juce::Graphics& g, const palette::LcdColours& colours, const LcdRenderer& fonts) const;

private:
    juce::Rectangle<float> whole, left;
    std::vector<Mark> recorded;
};

// n in decimal, padded with zeros to at least two digits.
juce::String pad2 (int n);

// The tempo, mute and scale windows: the title's box height (mute, scale), the
// gap below the title bar and the height of a hint line.
constexpr float kTitleText = 14.56f, kGapBelowTitle = 6.72f, kHintBand = 13.44f;
} // namespace tarvo::ui::lcdwindow
