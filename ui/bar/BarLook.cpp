/*
 * Draws the bar's buttons from their state alone: toggle, held and lamp properties, enabled, hover
 * and press. isLit joins the toggle state and the held property, so lasting modes and brief press
 * lights look the same. The background method draws the fill, frame and lamp, and the text method
 * leaves room for that lamp, so both ask hasLamp. Changing a property does not redraw a button;
 * whoever sets it must call repaint.
 */
#include "ui/bar/BarLook.h"

namespace tarvo::ui
{
namespace
{
constexpr float kCorner = 4.0f;
constexpr float kLampSize = 5.0f;
// Has to cover the lamp's offset and size in drawButtonBackground, or a long caption would run
// into the lamp.
constexpr int kLampRoom = 11;

bool hasLamp (const juce::Button& b) { return (bool) b.getProperties().getWithDefault (BarLook::kLamp, false); }
} // namespace

bool BarLook::isLit (const juce::Button& b)
{
    return b.getToggleState() || (bool) b.getProperties().getWithDefault (kHeld, false);
}

void BarLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                    bool down)
{
    const auto r = inset (button.getLocalBounds());
    const bool lit = isLit (button);
    const bool enabled = button.isEnabled();
    if (lit || down || highlighted)
    {
        // Lit or pressed wins over hover, so a lit button does not change its fill under the
        // pointer.
        g.setColour (lit || down ? kAccent.withAlpha (0.3f) : kInk.withAlpha (0.1f));
        g.fillRoundedRectangle (r, kCorner);
    }
    // Disabled is tested first: a lit but disabled button keeps the accent colour, only much
    // fainter.
    g.setColour (! enabled ? (lit ? kAccent : kInk).withAlpha (0.1f)
                 : lit     ? kAccent.withAlpha (0.85f)
                           : kInk.withAlpha (0.28f));
    g.drawRoundedRectangle (r, kCorner, 1.0f);

    if (! hasLamp (button))
        return;
    const juce::Rectangle<float> lamp (r.getX() + 6.0f, r.getY() + r.getHeight() / 2.0f - kLampSize / 2.0f, kLampSize,
                                       kLampSize);
    if (lit)
    {
        g.setColour (kAccent);
        g.fillRoundedRectangle (lamp, 1.0f);
        return;
    }
    g.setColour (kInk.withAlpha (enabled ? 0.45f : 0.12f));
    g.drawRoundedRectangle (lamp, 1.0f, 1.0f);
}

juce::Font BarLook::getTextButtonFont (juce::TextButton&, int) { return juce::Font (14.0f, juce::Font::bold); }

void BarLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (down || isLit (button) ? kAccent : kInk.withAlpha (button.isEnabled() ? 0.92f : 0.28f));
    auto area = button.getLocalBounds();
    // The caption is centred in what is left: a button 80 wide centres it in the 69 pixels from x
    // = 11.
    if (hasLamp (button))
        area.removeFromLeft (kLampRoom);
    g.drawText (button.getButtonText(), area, juce::Justification::centred, true);
}
} // namespace tarvo::ui
