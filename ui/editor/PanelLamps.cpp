// LEDs, lit labels and lit buttons of the panel.
#include "ui/editor/PanelDrawing.h"

namespace tarvo::ui
{
namespace
{
// A lit lens runs from bright to middle with core at its heart; an unlit one runs from dark to
// darker.
struct LensColours
{
    juce::Colour core, bright, middle, dark, darker;
};
const LensColours kGreenLens { juce::Colour (0xffb8ffcc), juce::Colour (0xff38e070), juce::Colour (0xff0f8a3a),
                               juce::Colour (0xff1e5a30), juce::Colour (0xff06200e) };
const LensColours kRedLens { juce::Colour (0xffffc070), juce::Colour (0xffff3418), juce::Colour (0xffb01206),
                             juce::Colour (0xff6e140c), juce::Colour (0xff260403) };

void fillCircle (juce::Graphics& g, juce::Point<float> c, float radius)
{
    g.fillEllipse (c.x - radius, c.y - radius, 2 * radius, 2 * radius);
}

// Only sets the fill: the caller has to paint straight after. The distance from centre to edge is
// the gradient's radius.
void radialFill (juce::Graphics& g, juce::Colour from, juce::Point<float> centre, juce::Colour to,
                 juce::Point<float> edge)
{
    g.setGradientFill (juce::ColourGradient (from, centre, to, edge, true));
}
} // namespace

void drawLed (juce::Graphics& g, juce::Rectangle<float> r, bool lit, juce::Colour c)
{
    if (r.getWidth() <= 0 || r.getHeight() <= 0)
        return;
    const auto centre = r.getCentre();
    // Only the width sets the size. A width of 20 gives radius 9.5 and lens 6.65.
    const float radius = r.getWidth() / 2 - 0.5f, lens = 0.7f * radius;
    if (lit)
    {
        // The halo goes first, so bezel and lens cover its middle and only a rim can remain.
        radialFill (g, c.withAlpha (0.45f), centre, c.withAlpha (0.0f), centre.translated (radius, 0));
        fillCircle (g, centre, radius);
    }
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a5a5e), centre.translated (0, -radius),
                                             juce::Colour (0xff0e0e10), centre.translated (0, radius), false));
    // The fixed 2.2 can pass the edge of a small LED: at width 10 the bezel's radius is 5.35, so
    // callers grow their clip test by one.
    fillCircle (g, centre, 2.2f + lens);
    g.setColour (juce::Colour (0xff141416));
    fillCircle (g, centre, 1.0f + lens);

    const auto& p = c.getGreen() > c.getRed() ? kGreenLens : kRedLens;
    // The gradient starts up and left of the centre, so the lens looks lit from there.
    radialFill (g, lit ? p.bright : p.dark, centre.translated (-0.2f * lens, -0.25f * lens), lit ? p.middle : p.darker,
                centre.translated (0.9f * lens, 0.9f * lens));
    fillCircle (g, centre, lens);
    if (lit)
    {
        radialFill (g, p.core, centre, p.core.withAlpha (0.0f), centre.translated (0.6f * lens, 0));
        fillCircle (g, centre, 0.6f * lens);
    }
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.45f : 0.22f));
    g.fillEllipse (centre.x - 0.55f * lens, centre.y - 0.72f * lens, 0.55f * lens, 0.36f * lens);
}
} // namespace tarvo::ui
