// Knob needles and control rectangles of the panel, in panel units.
#include "ui/editor/PanelDrawing.h"

#include "ui/editor/PanelControls.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
const juce::Colour kNeedle { 0xfff2f4f6 };
} // namespace

juce::Rectangle<float> controlBounds (const juce::String& id)
{
    const auto* c = p2::find (id);
    return (c != nullptr ? *c : p2::kControls[0]).bounds().toFloat();
}

juce::Rectangle<float> inset (juce::Rectangle<float> r)
{
    return { r.getX() + 1, r.getY() + 1, std::max (r.getWidth() - 2, 0.0f), std::max (r.getHeight() - 2, 0.0f) };
}

float needleAngle (float value)
{
    const float degrees = value < 0.0f ? -90.0f : (std::min (value, 1.0f) - 0.5f) * 270.0f - 90.0f;
    return juce::degreesToRadians (degrees);
}

juce::Point<float> needleTip (juce::Rectangle<float> cap, float value)
{
    const float a = needleAngle (value), m = cap.getWidth() / 2;
    return cap.getCentre() + juce::Point<float> (std::cos (a), std::sin (a)) * (0.86f * m);
}

void drawNeedle (juce::Graphics& g, juce::Rectangle<float> cap, float value)
{
    const float a = needleAngle (value), m = cap.getWidth() / 2;
    const juce::Point<float> u = cap.getCentre(), d (std::cos (a), std::sin (a));
    const juce::Line<float> line (u + d * (0.2f * m), u + d * (0.86f * m));
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawLine ({ line.getStart().translated (0, 1.2f), line.getEnd().translated (0, 1.2f) }, 0.15f * m);
    g.setColour (kNeedle);
    g.drawLine (line, 0.105f * m);
}
} // namespace tarvo::ui
