/*
 * Adds settings-view controls to TarvoLook: scroll bars, tick boxes, toggle buttons, label fonts
 * and a level meter. The constructor lays a second colour table over the one the base constructor
 * has set. After that the methods keep no state and draw from their arguments, the component
 * passed in and the shared palette. A toggle button paints its box through drawTickBox, and the
 * meter gets its number of lit segments from litSegments.
 */
#include "ui/bar/SettingsLook.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
constexpr float kLabelFontLimit = 16.0f;
constexpr float kTextHeight = 12.5f;
} // namespace

SettingsLook::SettingsLook()
{
    // Built here, not at load time: the palette lives in another file.
    const ColourId kSettingsColours[] = {
        { juce::ResizableWindow::backgroundColourId, kBackground },
        { juce::Label::textColourId, kInk.withAlpha (0.88f) },
        { juce::ListBox::backgroundColourId, kFrame.withAlpha (0.55f) },
        { juce::ListBox::outlineColourId, kInk.withAlpha (0.22f) },
        { juce::ListBox::textColourId, kInk },
        { juce::ToggleButton::textColourId, kInk.withAlpha (0.92f) },
        { juce::ToggleButton::tickColourId, kAccent },
        { juce::ToggleButton::tickDisabledColourId, kInk.withAlpha (0.35f) },
        { juce::ScrollBar::thumbColourId, kInk.withAlpha (0.35f) },
        { juce::ScrollBar::trackColourId, juce::Colours::transparentBlack },
        { juce::TextEditor::backgroundColourId, kFrame.withAlpha (0.55f) },
        { juce::TextEditor::textColourId, kInk },
        { juce::TextEditor::outlineColourId, kInk.withAlpha (0.22f) },
        { juce::TextEditor::focusedOutlineColourId, kAccent },
        { juce::TextEditor::highlightColourId, kAccent.withAlpha (0.35f) },
        { juce::CaretComponent::caretColourId, kAccent },
        { juce::ComboBox::outlineColourId, kInk.withAlpha (0.28f) },
        { juce::AlertWindow::backgroundColourId, kBackground },
        { juce::AlertWindow::textColourId, kInk },
        { juce::AlertWindow::outlineColourId, kInk.withAlpha (0.22f) },
        { juce::TextButton::buttonColourId, kFrame },
    };
    // The base constructor has already run, so an id in both tables ends with the value given
    // here. TextButton::buttonColourId thus goes from transparent to kFrame, which takes
    // drawButtonBackground to its filled and outlined branch.
    setColours (kSettingsColours);
}

int SettingsLook::litSegments (float level)
{
    // The negated test also catches not-a-number, for which a plain level < 0 would be false and
    // let it through to the rounding.
    if (! (level >= 0.0f))
        return 0;
    // The fourth root spreads quiet levels over the meter: 0.01 gives 12 x 0.316 = 3.8, so 4
    // segments, and 0.0625 gives 6. The cap at 1 keeps the result within kMeterSegments.
    return juce::roundToInt ((float) kMeterSegments * std::pow (juce::jmin (level, 1.0f), 0.25f));
}

void SettingsLook::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                  bool vertical, int thumbStart, int thumbSize, bool isMouseOver, bool)
{
    // The thumb takes the middle 40 percent across the bar: in a vertical bar 10 wide it runs from
    // 3 to 7.
    const auto thumb = vertical ? juce::Rectangle<float> ((float) x + 0.3f * (float) width, (float) thumbStart,
                                                          0.4f * (float) width, (float) thumbSize)
                                : juce::Rectangle<float> ((float) thumbStart, (float) y + 0.3f * (float) height,
                                                          (float) thumbSize, 0.4f * (float) height);
    const float corner = juce::jmin (thumb.getWidth(), thumb.getHeight()) / 2;
    // The clamps turn a thumb of size 0 into an empty rectangle instead of one with a negative
    // size.
    const juce::Rectangle<float> shrunk (thumb.getX() + 0.5f, thumb.getY() + 0.5f, juce::jmax (0.0f, thumb.getWidth() - 1),
                                         juce::jmax (0.0f, thumb.getHeight() - 1));
    g.setColour (kInk.withAlpha (isMouseOver ? 0.55f : 0.32f));
    g.fillRoundedRectangle (shrunk, corner);
}

void SettingsLook::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h, bool ticked,
                                bool isEnabled, bool highlighted, bool)
{
    const juce::Rectangle<float> box (x + 1.5f, y + 1.5f, juce::jmax (0.0f, w - 3), juce::jmax (0.0f, h - 3));
    g.setColour (kBackground);
    g.fillRoundedRectangle (box, 2.5f);
    g.setColour (kInk.withAlpha (! isEnabled ? 0.2f : highlighted ? 0.7f : 0.45f));
    g.drawRoundedRectangle (box, 2.5f, 1.0f);
    if (! ticked)
        return;
    g.setColour (isEnabled ? kAccent : kInk.withAlpha (0.35f));
    // The mark is a smaller square inside the box: a 15 wide tick box has a 12 wide frame and a 6
    // wide mark.
    g.fillRoundedRectangle (box.getX() + 3, box.getY() + 3, juce::jmax (0.0f, box.getWidth() - 6),
                            juce::jmax (0.0f, box.getHeight() - 6), 1.5f);
}

void SettingsLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const float h = (float) button.getHeight();
    // The box is 80 percent of the button's height, at most 15: a height of 16 gives 12.8, a
    // height of 24 gives 15. The text then starts 6 pixels right of the box, at about s + 10.
    const float s = juce::jmin (0.8f * h, 15.0f);
    drawTickBox (g, button, 4.0f, (h - s) / 2, s, s, button.getToggleState(), button.isEnabled(), highlighted, down);

    auto colour = button.findColour (juce::ToggleButton::textColourId);
    if (! button.isEnabled())
        colour = colour.withMultipliedAlpha (0.4f);
    g.setColour (colour);
    g.setFont (juce::Font (kTextHeight));
    g.drawFittedText (button.getButtonText(),
                      button.getLocalBounds().withTrimmedLeft (juce::roundToInt (s) + 10).withTrimmedRight (2),
                      juce::Justification::centredLeft, 2);
}

juce::Font SettingsLook::getLabelFont (juce::Label& label)
{
    // A font of height 16 or less is replaced whole, so a small label also loses its own typeface
    // and style; larger ones, such as titles, keep theirs.
    return label.getFont().getHeight() > kLabelFontLimit ? label.getFont() : juce::Font (kTextHeight);
}

void SettingsLook::drawLevelMeter (juce::Graphics& g, int width, int height, float level)
{
    const auto frame = inset ({ 0, 0, width, height });
    g.setColour (kFrame.withAlpha (0.55f));
    g.fillRoundedRectangle (frame, 3.0f);
    g.setColour (kInk.withAlpha (0.22f));
    g.drawRoundedRectangle (frame, 3.0f, 1.0f);

    const int lit = litSegments (level);
    // The pitch of one segment, after the frame's margins: a width of 125 gives 10, of which 8.5
    // is painted and 1.5 stays as the gap.
    const float sw = (float) (width - 1 - 4) / (float) kMeterSegments;
    for (int i = 0; i < kMeterSegments; ++i)
    {
        // Unlit is tested first, so the accent shows only on lit segments from index 9 on. The
        // first of them needs ten lit segments, a level of about 0.39.
        g.setColour (i >= lit ? kInk.withAlpha (0.1f) : i < kMeterAccentFrom ? kInk.withAlpha (0.85f) : kAccent);
        g.fillRoundedRectangle (2.5f + (float) i * sw, 3.5f, juce::jmax (0.0f, sw - 1.5f),
                                juce::jmax (0.0f, (float) height - 1 - 6), 1.0f);
    }
}
} // namespace tarvo::ui
