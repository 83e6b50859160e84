/*
 * Gives the bar's dialogs a two-colour look and builds the alert windows that wear it. The
 * constructor sets the window and text field colours, and the overrides draw the buttons, the
 * double frame and the message. All windows share the one look from dialogLook(), which
 * makeDialog() attaches; makeNameDialog() builds on that with a name field and two buttons.
 * Neither shows the window: the caller does that and takes care of its lifetime.
 */
#include "ui/bar/DialogLook.h"

namespace tarvo::ui
{
namespace
{
constexpr float kTitleHeight = 14.0f;
constexpr float kTextHeight = 13.0f;
constexpr int kButtonHeight = 26;
// A lower explicit order gets the focus first, so the field comes before the buttons.
constexpr int kFieldFocusOrder = 1;
constexpr int kButtonFocusOrder = 2;
} // namespace

DialogLook::DialogLook()
{
    // Built here, not at load time: the palette lives in another file.
    const ColourId kDialogColours[] = {
        { juce::AlertWindow::backgroundColourId, kBlack },
        { juce::AlertWindow::textColourId, kCream },
        { juce::AlertWindow::outlineColourId, kCream },
        { juce::TextEditor::backgroundColourId, kBlack },
        { juce::TextEditor::textColourId, kCream },
        { juce::TextEditor::outlineColourId, kCream.withAlpha (0.6f) },
        { juce::TextEditor::focusedOutlineColourId, kCream },
    };
    setColours (kDialogColours);
}

void DialogLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                       bool down)
{
    const auto r = inset (button.getLocalBounds());
    if (down || highlighted)
    {
        // A pressed button is filled solid and a hovered one only tinted; pressed wins when both
        // hold.
        g.setColour (down ? kCream : kCream.withAlpha (0.12f));
        g.fillRect (r);
    }
    g.setColour (kCream.withAlpha (button.isEnabled() ? 0.85f : 0.25f));
    g.drawRect (r, 1.0f);
}

juce::Font DialogLook::getTextButtonFont (juce::TextButton&, int)
{
    return font (kTextHeight, true);
}

void DialogLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    // The text turns black while pressed, because the background is then filled with the cream the
    // text normally has. The two methods must change together.
    g.setColour (down ? kBlack : kCream.withAlpha (button.isEnabled() ? 1.0f : 0.32f));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

void DialogLook::drawFrame (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    g.setColour (kBlack);
    g.fillRect (bounds);
    g.setColour (kCream);
    g.drawRect (inset (bounds), 1.0f);
    g.setColour (kCream.withAlpha (0.25f));
    // The second, fainter frame sits 4.5 pixels in from each edge: a 200 pixel width leaves 191,
    // from 4.5 to 195.5. The lower limit of 0 keeps a tiny window from giving a negative size.
    g.drawRect (juce::Rectangle<float> ((float) bounds.getX() + 4.5f, (float) bounds.getY() + 4.5f,
                                        juce::jmax (0.0f, (float) bounds.getWidth() - 9),
                                        juce::jmax (0.0f, (float) bounds.getHeight() - 9)),
                1.0f);
}

void DialogLook::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                               juce::TextLayout& layout)
{
    drawFrame (g, alert.getLocalBounds());
    layout.draw (g, textArea.toFloat());
}

int DialogLook::getAlertWindowButtonHeight()
{
    return kButtonHeight;
}

juce::Font DialogLook::getAlertWindowTitleFont()
{
    return font (kTitleHeight, true);
}

juce::Font DialogLook::getAlertWindowMessageFont()
{
    return font (kTextHeight, true);
}

juce::Font DialogLook::getAlertWindowFont()
{
    return font (kTextHeight, true);
}

DialogLook& dialogLook()
{
    // Built on the first call and kept until the program ends, since a window only refers to its
    // look and must not outlive it.
    static DialogLook look;
    return look;
}

// The window is allocated here and handed over as a raw pointer, so the caller must delete it or
// have it delete itself when its modal state ends.
juce::AlertWindow* makeDialog (const juce::String& title, const juce::String& message, juce::Component* parent)
{
    auto* window = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon, parent);
    window->setLookAndFeel (&dialogLook());
    return window;
}

juce::AlertWindow* makeNameDialog (const juce::String& title, const juce::String& prompt, const juce::String& name,
                                   const juce::String& confirm, juce::Component* parent)
{
    auto* dialog = makeDialog (title, prompt, parent);
    // Callers read the typed text back under the key "name", and get 1 for the confirm button and
    // 0 for Cancel.
    dialog->addTextEditor ("name", name, {}, false);
    dialog->addButton (confirm, 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // The window's buttons come first in the focus order unless told otherwise.
    for (auto* child : dialog->getChildren())
        if (dynamic_cast<juce::Button*> (child) != nullptr)
            child->setExplicitFocusOrder (kButtonFocusOrder);
    dialog->getTextEditor ("name")->setExplicitFocusOrder (kFieldFocusOrder);
    return dialog;
}
} // namespace tarvo::ui
