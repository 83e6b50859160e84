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
    // Refers to the bar's own list, so the positions outlive this Strip, which exists only during
    // one layout.
    std::vector<int>& separators;

    void left (juce::Component& c, int width) { c.setBounds (rest.removeFromLeft (width)); }
    void left (BarButton& b) { left (b, b.getBarWidth()); }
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
        // Takes 13 pixels in all and records the line's x between the two gaps: with the rest
        // starting at 200, the line is at 206 and the next button at 213.
        gap (6);
        separators.push_back (rest.getX());
        gap (7);
    }
};
} // namespace

// Sets visibility along with bounds, and BarCommands::pressButton refuses hidden buttons, so the
// choice of layout also decides which commands can be pressed by id. Each cut shortens what the
// next one gets, so the order of the calls is the order on screen.
void TopBar::resized()
{
    // A layout runs again at each size change; without this the old separator positions would pile
    // up.
    separators.clear();
    // Read only here, so a hook installed after a layout changes the bar at the next call of
    // resized.
    const bool panelBar = hooks.onDark != nullptr;
    const auto b = [this] (BarSlot slot) -> BarButton& { return table.button (slot); };
    Strip s { getLocalBounds().reduced (kMarginX, kMarginY), separators };
    // The right side is cut before the left, so the window controls and DARK keep their room in a
    // narrow bar and the last buttons on the left run short.
    if (withWindow)
    {
        s.right (controls, korvel::WindowControls::kWidth);
        s.rest.removeFromRight (6);
    }
    s.left (title, 70);
    s.gap (6);
    b (BarSlot::dark).setVisible (panelBar);
    if (panelBar)
    {
        s.right (b (BarSlot::dark), b (BarSlot::dark).getBarWidth());
        s.rest.removeFromRight (8);
    }

    s.browser (fields.presetCaption(), 64, b (BarSlot::presetPrev), fields.presetField(), 100, b (BarSlot::presetNext));
    s.left (b (BarSlot::save));
    s.gap (3);
    s.left (b (BarSlot::saveAs));
    s.separator();

    s.browser (fields.patternCaption(), 73, b (BarSlot::patPrev), fields.patternField(), 48, b (BarSlot::patNext));
    s.left (b (BarSlot::seq));
    s.gap (3);
    b (BarSlot::song).setVisible (! panelBar);
    if (! panelBar)
    {
        s.left (b (BarSlot::song));
        s.gap (3);
    }
    for (const auto slot : { BarSlot::reload, BarSlot::steps, BarSlot::params, BarSlot::synth })
        b (slot).setVisible (! panelBar);
    b (BarSlot::all).setVisible (panelBar);
    b (BarSlot::fx).setVisible (panelBar);
    // FILL is hidden only when both hold; hideFill has no effect on the bar without the DARK hook.
    b (BarSlot::fill).setVisible (! (panelBar && hideFill));

    s.left (b (BarSlot::link));
    s.gap (3);
    // The hidden FILL takes no room in the strip and gets bounds outside the bar, so ALL follows
    // LINK after a single gap.
    if (panelBar && hideFill)
        b (BarSlot::fill).setBounds (-100, -100, 40, 20);
    else
    {
        s.left (b (BarSlot::fill));
        s.gap (3);
    }
    if (panelBar)
    {
        s.left (b (BarSlot::all));
        s.gap (3);
        s.left (b (BarSlot::fx));
    }
    else
        s.left (b (BarSlot::reload));

    s.separator();
    s.left (b (BarSlot::rnd));
    s.gap (3);
    s.left (b (BarSlot::page));
    if (! panelBar)
    {
        s.gap (5);
        s.left (b (BarSlot::steps));
        s.gap (3);
        s.left (b (BarSlot::params));
        s.gap (3);
        s.left (b (BarSlot::synth));
    }

    s.separator();
    s.left (b (BarSlot::undo));
    s.gap (3);
    s.left (b (BarSlot::redo));
    s.separator();
    s.left (b (BarSlot::project));
    s.gap (3);
    s.left (b (BarSlot::limit));

    auto& messageLine = fields.messageLine();
    messageLine.setVisible (! panelBar);
    // The panel's bar shows no message line, so its bounds are left as they were.
    if (panelBar)
        return;
    s.gap (8);
    const int h = getHeight();
    // Takes all the width that is left and centres the line in the height: a bar 40 high gives 4 +
    // (40 - 8 - 18) / 2 = 11, which leaves 11 pixels above and below.
    messageLine.setBounds (s.rest.getX(), kMarginY + (h - 2 * kMarginY - kMessageHeight) / 2, s.rest.getWidth(),
                           kMessageHeight);
}
} // namespace tarvo::ui
