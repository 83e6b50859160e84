/*
 * Draws a button as a rounded outline with a centred bold label, both in the ink colour. Hovering
 * adds a faint white ground, a stronger outline and near-white text; the pressed state and the
 * button's own background colour have no effect.
 */
#include "ui/bar/OptionLook.h"

namespace tarvo::ui
{
namespace
{
constexpr float kCorner = 4.0f;
}

void OptionLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                       bool)
{
    // The inset keeps the outline's stroke inside the button's bounds.
    const auto r = button.getLocalBounds().toFloat().reduced (1.0f, 2.0f);
    if (highlighted)
    {
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        g.fillRoundedRectangle (r, kCorner);
    }
    g.setColour (ink.withAlpha (highlighted ? 0.9f : 0.45f));
    g.drawRoundedRectangle (r, kCorner, 1.0f);
}

void OptionLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    g.setFont (juce::Font (11.5f, juce::Font::bold));
    g.setColour (highlighted ? juce::Colours::white.withAlpha (0.92f) : ink);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}
} // namespace tarvo::ui
