#pragma once

#include "ui/editor/LcdScreen.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Paints an LCD screen: the raster as glowing pixel blocks and the traces as
// vector shapes and text in the embedded LCD font, kept in a cached image
// until the content, the colours or the device size change. Message thread.
namespace tarvo::ui
{
// The LCD font (JetBrains Mono Bold, embedded; the panel prints its track names
// in it too), shared by every editor in the process and released with the last of them.
// Made, it tells key naming which characters it draws.
class LcdTypeface
{
public:
    LcdTypeface();
    juce::Font font (float height) const;
    // True when the font draws c: its outline is neither empty nor the missing-glyph box.
    bool draws (juce::juce_wchar c) const;

private:
    juce::Typeface::Ptr typeface;
    juce::Path missing;
};

class LcdRenderer
{
public:
    // Paints the screen into zone (in g's coordinates); glass is ink 0 of the traces.
    void paint (juce::Graphics& g, const lcd::Screen& screen, juce::Rectangle<float> zone, juce::Colour bright,
                juce::Colour dim, juce::Colour glow, juce::Colour glass);
    // The trace pass on its own.
    void drawVectors (juce::Graphics& g, const lcd::Screen& screen, juce::Rectangle<float> r, juce::Colour bright,
                      juce::Colour dim, juce::Colour glass) const;
    // The LCD font at a height.
    juce::Font font (float height) const { return typeface->font (height); }
    // True when the LCD font draws c.
    bool draws (juce::juce_wchar c) const { return typeface->draws (c); }
    // How many times the cached image was drawn afresh.
    int renderCount() const noexcept { return renders; }

private:
    void drawText (juce::Graphics& g, const lcd::Screen::Trace& t, juce::Rectangle<float> r) const;

    juce::SharedResourcePointer<LcdTypeface> typeface;
    juce::Image cache;
    lcd::Screen::Pixels cachePixels {};
    juce::Colour cacheColours[4];
    juce::String cacheSignature;
    int renders = 0;
};
} // namespace tarvo::ui
