/*
 * Lays out a window by cutting bands off a shrinking rectangle, and records what is put in them.
 * The drawing methods store a mark first and paint only if there is a graphics context, so the
 * marks come out the same either way.
 */
#include "ui/editor/WindowPen.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr float kTextScale = 1.12f;
constexpr float kBodyGap = 3.36f, kBottomLine = 10.08f, kAboveBottomLine = 2.24f;
constexpr float kHighlightInset = 3.0f;

juce::Justification justification (WindowPen::Place place)
{
    switch (place)
    {
        case WindowPen::Place::right: return juce::Justification::centredRight;
        case WindowPen::Place::centre: return juce::Justification::centred;
        case WindowPen::Place::left: break;
    }
    return juce::Justification::centredLeft;
}
} // namespace

WindowPen::WindowPen (juce::Graphics* graphics, juce::Rectangle<float> window, const palette::LcdColours& colours,
                      const LcdRenderer& fontSource)
    : g (graphics), whole (window), rest (window), ink (colours), fonts (fontSource)
{
}

juce::Rectangle<float> WindowPen::take (float k)
{
    // Clamped, so a negative height takes nothing and a band of 10 from a remaining 5 gets 5.
    return rest.removeFromTop (juce::jlimit (0.0f, rest.getHeight(), k));
}

juce::Rectangle<float> WindowPen::takeBottom (float k)
{
    return rest.removeFromBottom (juce::jlimit (0.0f, rest.getHeight(), k));
}

WindowPen::Body WindowPen::body()
{
    // With 100 units left, 3.36 go at the top and 10.08 plus 2.24 at the bottom, which leaves an
    // area of 84.32. That area is still rest, so later takes cut into it.
    gap (kBodyGap);
    Body b;
    b.bottomLine = takeBottom (kBottomLine);
    takeBottom (kAboveBottomLine);
    b.area = rest;
    return b;
}

void WindowPen::fill (juce::Rectangle<float> band, juce::Colour colour)
{
    recorded.push_back ({ Mark::Kind::fill, band, {}, 0.0f, colour, Place::left });
    if (g != nullptr)
    {
        g->setColour (colour);
        g->fillRect (band);
    }
}

void WindowPen::outline (juce::Rectangle<float> box, juce::Colour colour, float thickness)
{
    recorded.push_back ({ Mark::Kind::outline, box, {}, thickness, colour, Place::left });
    if (g != nullptr)
    {
        g->setColour (colour);
        g->drawRect (box, thickness);
    }
}

void WindowPen::text (juce::Rectangle<float> band, const juce::String& s, float size, juce::Colour colour, Place place)
{
    // The scale is applied only here: size 10 becomes a height of 11.2, while write() takes its
    // height as given.
    write (band, s, kTextScale * size, colour, place);
}

void WindowPen::write (juce::Rectangle<float> band, const juce::String& s, float fontHeight, juce::Colour colour,
                       Place place)
{
    recorded.push_back ({ Mark::Kind::text, band, s, fontHeight, colour, place });
    if (g != nullptr)
    {
        g->setColour (colour);
        g->setFont (fonts.font (fontHeight));
        g->drawText (s, band, justification (place), true);
    }
}

void WindowPen::highlight (juce::Rectangle<float> band, const juce::String& s, float size, Place place)
{
    // The fill must come before the text or it would cover it. A band 50 wide leaves 44 for the
    // text, and one under 6 leaves none.
    fill (band, ink.bright);
    const float w = std::max (0.0f, band.getWidth() - 2.0f * kHighlightInset);
    text ({ band.getX() + kHighlightInset, band.getY(), w, band.getHeight() }, s, size, ink.glass, place);
}
} // namespace tarvo::ui::panel
