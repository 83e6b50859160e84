#pragma once

#include "ui/editor/LcdRenderer.h"
#include "ui/editor/PanelPalette.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace tarvo::ui::panel
{
// Draws the LCD's song and kit windows in panel units: bands cut from the top
// and the bottom of the window, texts in the LCD font, inverted bands and
// outlines. Every mark is also recorded, so what a window shows can be read
// back without a graphics context (then nothing is drawn). Message thread.
class WindowPen
{
public:
    enum class Place { left, right, centre };

    struct Mark
    {
        enum class Kind { fill, text, outline };
        Kind kind = Kind::fill;
        juce::Rectangle<float> box;
        juce::String text;
        float fontHeight = 0.0f; // texts; an outline's thickness
        juce::Colour colour;
        Place place = Place::left;
    };

    // The body of a window under its top band, and its bottom line.
    struct Body
    {
        juce::Rectangle<float> area, bottomLine;
    };

    WindowPen (juce::Graphics* g, juce::Rectangle<float> window, const palette::LcdColours& colours,
               const LcdRenderer& fonts);

    const palette::LcdColours& colours() const noexcept { return ink; }
    juce::Rectangle<float> window() const noexcept { return whole; }

    // The next band of height k from the top of what remains (at most what remains).
    juce::Rectangle<float> take (float k);
    void gap (float k) { take (k); }
    // A band of height k from the bottom of what remains.
    juce::Rectangle<float> takeBottom (float k);
    // Below a top band: a gap, the bottom line, an empty strip above it; the body is the rest.
    Body body();

    void fill (juce::Rectangle<float> band, juce::Colour colour);
    void outline (juce::Rectangle<float> box, juce::Colour colour, float thickness);
    // s in the LCD font at 1.12 x size, shortened with an ellipsis when too wide.
    void text (juce::Rectangle<float> band, const juce::String& s, float size, juce::Colour colour, Place place);
    // s in the LCD font at a font height.
    void write (juce::Rectangle<float> band, const juce::String& s, float fontHeight, juce::Colour colour, Place place);
    // The band in the ink colour, s in the glass colour inside it less 3 units each side.
    void highlight (juce::Rectangle<float> band, const juce::String& s, float size, Place place);

    const std::vector<Mark>& marks() const noexcept { return recorded; }

private:
    juce::Graphics* g;
    juce::Rectangle<float> whole, rest;
    const palette::LcdColours& ink;
    const LcdRenderer& fonts;
    std::vector<Mark> recorded;
};
} // namespace tarvo::ui::panel
