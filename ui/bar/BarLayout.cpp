// The bar's two strip layouts: with the editor's DARK hook (the panel's bar)
// and without it (SONG, FILL, RELOAD, STEPS, PARAMS, SYNTH and the message line).
#include "ui/bar/TopBar.h"

namespace tarvo::ui
{
namespace
{
constexpr int kMarginX = 6, kMarginY = 4;
constexpr int kMessageHeight = 18;

// Strips cut from the sides of what remains, each clamped to it.
struct Strip
{
    juce::Rectangle<int> rest;
    std::vector<int>& separators;

    void left (juce::Component& c, int width) { c.setBounds (rest.removeFromLeft (width)); }
    void left (BarButton& b) { left (b, b.barWidth); }
    void right (juce::Component& c, int width) { c.setBounds (rest.removeFromRight (width)); }
    void gap (int width) { rest.removeFromLeft (width); }
    // A caption, < , a field and >, as the preset and pattern groups have them.
    void browser (juce::Component& caption, int captionWidth, BarButton& previous, juce::Component& field,
                  int fieldWidth, BarButton& next)
    {
        left (caption, captionWidth);
        gap (3);
        left (previous);
        gap (3);
        left (field, fieldWidth);
        gap (3);
        left (next);
        gap (7);
    }
    void separator()
    {
        gap (6);
        separators.push_back (rest.getX());
        gap (7);
    }
};
} // namespace

void TopBar::resized()
{
    separators.clear();
    const bool panelBar = onDark != nullptr;
    Strip s { getLocalBounds().reduced (kMarginX, kMarginY), separators };
    if (withWindow)
    {
        s.right (controls, korvel::WindowControls::kWidth);
        s.rest.removeFromRight (6);
    }
    s.left (title, 70);
    s.gap (6);
    darkButton.setVisible (panelBar);
    if (panelBar)
    {
        s.right (darkButton, darkButton.barWidth);
        s.rest.removeFromRight (8);
    }

    s.browser (presetCaption, 64, presetPrevButton, presetField, 100, presetNextButton);
    s.left (saveButton);
    s.gap (3);
    s.left (saveAsButton);
    s.separator();

    s.browser (patternCaption, 73, patPrevButton, patternField, 48, patNextButton);
    s.left (seqButton);
    s.gap (3);
    songButton.setVisible (! panelBar);
    if (! panelBar)
    {
        s.left (songButton);
        s.gap (3);
    }
    for (BarButton* b : { &reloadButton, static_cast<BarButton*> (&stepsButton), static_cast<BarButton*> (&paramsButton),
                          static_cast<BarButton*> (&synthButton) })
        b->setVisible (! panelBar);
    allButton.setVisible (panelBar);
    fxButton.setVisible (panelBar);
    fillButton.setVisible (! (panelBar && hideFill));

    s.left (linkButton);
    s.gap (3);
    if (panelBar && hideFill)
        fillButton.setBounds (-100, -100, 40, 20);
    else
    {
        s.left (fillButton);
        s.gap (3);
    }
    if (panelBar)
    {
        s.left (allButton);
        s.gap (3);
        s.left (fxButton);
    }
    else
        s.left (reloadButton);

    s.separator();
    s.left (rndButton);
    s.gap (3);
    s.left (pageButton);
    if (! panelBar)
    {
        s.gap (5);
        s.left (stepsButton);
        s.gap (3);
        s.left (paramsButton);
        s.gap (3);
        s.left (synthButton);
    }

    s.separator();
    s.left (undoButton);
    s.gap (3);
    s.left (redoButton);
    s.separator();
    s.left (projectButton);
    s.gap (3);
    s.left (limitButton);

    messageLine.setVisible (! panelBar);
    if (panelBar)
        return;
    s.gap (8);
    const int h = getHeight();
    messageLine.setBounds (s.rest.getX(), kMarginY + (h - 2 * kMarginY - kMessageHeight) / 2, s.rest.getWidth(),
                           kMessageHeight);
}
} // namespace tarvo::ui
