/*
 * Styles the bar's five labels and adds them to the bar as children, without giving them positions
 * or the fields any text. TopBar::resized places them later through the accessors, and BarMessage
 * writes the message line. The labels stay members of BarLabels, so the bar only refers to them.
 */
#include "ui/bar/BarLabels.h"

#include "ui/bar/TarvoLook.h"

namespace tarvo::ui
{
void BarLabels::addTo (juce::Component& bar)
{
    for (auto [caption, text] : { std::pair { &presetCap, "PRESET" }, { &patternCap, "PATTERN" } })
    {
        caption->setText (text, juce::dontSendNotification);
        caption->setJustificationType (juce::Justification::centred);
        caption->setFont (juce::Font (14.0f, juce::Font::bold));
        caption->setColour (juce::Label::textColourId, TarvoLook::kBackground);
        caption->setColour (juce::Label::backgroundColourId, TarvoLook::kInk);
        caption->setInterceptsMouseClicks (false, false);
        bar.addAndMakeVisible (*caption);
    }
    for (auto [field, ink] : { std::pair { &preset, TarvoLook::kInk }, { &pattern, TarvoLook::kAccent } })
    {
        field->setColour (juce::Label::textColourId, ink);
        field->setJustificationType (juce::Justification::centred);
        field->setFont (juce::Font (14.5f, juce::Font::bold));
        field->setColour (juce::Label::backgroundColourId, juce::Colours::black);
        // A long name is squeezed to 60% of its width before it is cut with an ellipsis.
        field->setMinimumHorizontalScale (0.6f);
        bar.addAndMakeVisible (*field);
    }
    pattern.setInterceptsMouseClicks (false, false);
    // The only label of the five that takes the mouse itself; clicks on the others fall through to
    // the bar behind them.
    preset.setInterceptsMouseClicks (true, false);
    preset.setEditable (false, false);
    // A label does not pass its mouse events to its parent, so the bar has to listen to it; false
    // leaves out events of the label's children.
    preset.addMouseListener (&bar, false);

    message.setColour (juce::Label::textColourId, TarvoLook::kInk.withAlpha (0.45f));
    message.setJustificationType (juce::Justification::centredRight);
    message.setMinimumHorizontalScale (0.75f);
    message.setFont (juce::Font (13.5f));
    message.setInterceptsMouseClicks (false, false);
    bar.addAndMakeVisible (message);
}
} // namespace tarvo::ui
