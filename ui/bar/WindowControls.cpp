/*
 * Draws the three controls by hand and turns a mouse release into a call on the standalone host.
 * Hover and release both ask zoneAt which control an x belongs to, while paint draws at fixed
 * coordinates of its own that have to stay inside the same zones. Mouse movement reaches paint
 * through the hover state, which setHover changes.
 */
#include "ui/bar/WindowControls.h"

#include "engine/StandaloneHost.h"

namespace korvel
{
namespace
{
constexpr int kMinimiseFrom = 64;
constexpr int kCloseFrom = 92;
constexpr float kStroke = 1.4f;
const juce::Colour kHoverInk = juce::Colours::white.withAlpha (0.92f);
} // namespace

WindowControls::WindowControls() { setWantsKeyboardFocus (false); }

void WindowControls::setColours (juce::Colour inkColour, juce::Colour accentColour)
{
    ink = inkColour;
    accent = accentColour;
}

WindowControls::Zone WindowControls::zoneAt (int x) noexcept
{
    // Has no outer limits: 63 gives options, 64 minimise, 92 close, but -5 also gives options and
    // 500 close. Callers that may get a point outside the component check the bounds first.
    return x < kMinimiseFrom ? options : x < kCloseFrom ? minimise : close;
}

void WindowControls::setHover (Zone z)
{
    // Mouse moves come in far more often than the zone changes, so this keeps repaints to real
    // changes.
    if (z == hover)
        return;
    hover = z;
    repaint();
}

void WindowControls::mouseMove (const juce::MouseEvent& e) { setHover (zoneAt (e.x)); }

void WindowControls::mouseExit (const juce::MouseEvent&) { setHover (none); }

void WindowControls::mouseUp (const juce::MouseEvent& e)
{
    // JUCE sends the release to the component that got the press, wherever the pointer is by then,
    // so dragging off the component cancels the click.
    if (! getLocalBounds().contains (e.getPosition()))
        return;
    auto& host = standaloneHost();
    switch (zoneAt (e.x))
    {
        case options:
            if (host.options)
                host.options (this);
            break;
        case minimise:
            if (host.minimise)
                host.minimise();
            break;
        case close:
            if (host.close)
                host.close();
            break;
        case none:
            break;
    }
}

void WindowControls::paint (juce::Graphics& g)
{
    const float h = (float) getHeight();
    // Spans x 2 to 60, inside the options zone that ends at 64. The jmax keeps the height at 0
    // when the component is under 10 pixels tall.
    const juce::Rectangle<float> box (2.0f, 5.0f, 58.0f, juce::jmax (0.0f, h - 10.0f));
    if (hover == options)
    {
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        g.fillRoundedRectangle (box, 4.0f);
    }
    g.setColour (ink.withAlpha (hover == options ? 0.9f : 0.45f));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
    g.setFont (juce::Font (11.5f, juce::Font::bold));
    g.setColour (hover == options ? kHoverInk : ink);
    g.drawText ("OPTIONS", box.toNearestInt(), juce::Justification::centred, true);

    g.setColour (hover == minimise ? kHoverInk : ink);
    g.drawLine (73.0f, h / 2 + 3, 83.0f, h / 2 + 3, kStroke);

    juce::Path cross;
    cross.startNewSubPath (101.5f, h / 2 - 4.5f);
    cross.lineTo (110.5f, h / 2 + 4.5f);
    cross.startNewSubPath (110.5f, h / 2 - 4.5f);
    cross.lineTo (101.5f, h / 2 + 4.5f);
    g.setColour (hover == close ? accent : ink);
    g.strokePath (cross, juce::PathStrokeType (kStroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace korvel
