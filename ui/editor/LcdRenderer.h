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
class LcdTypeface
{
public:
    LcdTypeface();
    juce::Font font (float height) const;

private:
    juce::Typeface::Ptr typeface;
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
