#pragma once

#include "ui/bar/SettingsLook.h"

namespace tarvo::ui
{
// The look of dialog windows: black alert windows with cream frames, text and
// square outline buttons. One instance per process (dialogLook()). Message thread.
class DialogLook : public SettingsLook
{
public:
    DialogLook();

    // The default monospaced typeface at a height, bold or plain.
    static juce::Font font (float size, bool bold) { return menuFont (size, bold); }
    // The alert box's black ground, its cream outline and the faint inner frame.
    static void drawFrame (juce::Graphics& g, juce::Rectangle<int> bounds);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
};

// The process-wide dialog look, built on first use, destroyed at exit.
DialogLook& dialogLook();

// A new modal alert window in the dialog look, without icon, associated with
// `parent`. The caller adds buttons and fields, shows it and deletes it.
juce::AlertWindow* makeDialog (const juce::String& title, const juce::String& message, juce::Component* parent);

// A dialog asking for a name: the text field "name" holding `name`, then `confirm`
// (Return) and Cancel (Escape). The field comes first in the focus order, so it has the
// keyboard focus whenever the dialog takes it: on opening and when its window gets the
// focus from the system.
juce::AlertWindow* makeNameDialog (const juce::String& title, const juce::String& prompt, const juce::String& name,
                                   const juce::String& confirm, juce::Component* parent);
} // namespace tarvo::ui
