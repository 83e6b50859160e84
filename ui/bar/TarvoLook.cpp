/*
 * Paints buttons, popup menus, combo boxes and rotary sliders as flat shapes from a small fixed
 * palette. The constructor registers default colours under JUCE's ids, but much of the drawing
 * takes the palette directly, so changing a registered colour does not change everything on
 * screen. Menu rows are measured by getIdealPopupMenuItemSize and painted by drawPopupMenuItem,
 * and both must use getPopupMenuFont and the same margins. Combo boxes likewise divide their width
 * between positionComboBoxText and drawComboBox.
 */
#include "ui/bar/TarvoLook.h"

#include "editing/LetterCase.h"
#include "ui/TextFit.h"

#include <cmath>

namespace tarvo::ui
{
// The values are ARGB with full alpha. The order of static initialisation between source files is
// not defined, so a global elsewhere must not copy these; read them at run time, as the
// constructors' local tables do.
const juce::Colour TarvoLook::kBackground { 0xff17181a };
const juce::Colour TarvoLook::kFrame { 0xff2e3034 };
const juce::Colour TarvoLook::kInk { 0xffd8d4cb };
const juce::Colour TarvoLook::kAccent { 0xfffd4633 };
const juce::Colour TarvoLook::kBlack { 0xff050505 };
const juce::Colour TarvoLook::kCream { 0xfffffbd8 };

namespace
{
constexpr float kCorner = 4.0f;
constexpr int kItemHeight = 24;
// Covers the indent on both sides (2 x 12) and leaves 40 pixels for a tick, a submenu arrow or the
// gap before a shortcut.
constexpr int kItemExtraWidth = 64;
constexpr int kSeparatorWidth = 50;
constexpr int kSeparatorHeight = 9;
constexpr int kTextIndent = 12;
constexpr int kSubMenuRoom = 16;

// An open arrow head pointing right, with its tip at (cx, cy), 4 wide and 10 high.
juce::Path chevron (float cx, float cy)
{
    juce::Path p;
    p.startNewSubPath (cx - 4, cy - 5);
    p.lineTo (cx, cy);
    p.lineTo (cx - 4, cy + 5);
    return p;
}

// Angles are in radians, clockwise from the top, as JUCE gives them for rotary sliders. The last
// argument of addCentredArc starts a new sub-path, so no line leads into the arc.
void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

TarvoLook::TarvoLook()
{
    const ColourId kColours[] = {
        { juce::ResizableWindow::backgroundColourId, kBackground },
        { juce::Label::textColourId, kInk.withAlpha (0.85f) },
        { juce::ComboBox::textColourId, kInk.withAlpha (0.92f) },
        { juce::ComboBox::backgroundColourId, kBackground },
        { juce::ComboBox::arrowColourId, kInk.withAlpha (0.65f) },
        { juce::PopupMenu::backgroundColourId, kFrame },
        { juce::PopupMenu::textColourId, kInk },
        { juce::PopupMenu::highlightedBackgroundColourId, kAccent.withAlpha (0.35f) },
        { juce::PopupMenu::highlightedTextColourId, kInk },
        { juce::Slider::textBoxTextColourId, kInk.withAlpha (0.8f) },
        { juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack },
        { juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack },
        { juce::TextButton::buttonColourId, juce::Colours::transparentBlack },
        { juce::TextButton::textColourOffId, kInk.withAlpha (0.92f) },
        { juce::TextButton::textColourOnId, kAccent },
    };
    setColours (kColours);
}

juce::Font TarvoLook::menuFont (float size, bool bold)
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), size, bold ? juce::Font::bold : juce::Font::plain);
}

juce::Rectangle<float> TarvoLook::inset (juce::Rectangle<int> bounds)
{
    const auto b = bounds.toFloat();
    // The half pixel puts a line of thickness 1 on whole pixels, so it stays sharp: a width of 100
    // becomes 0.5 to 99.5.
    return { b.getX() + 0.5f, b.getY() + 0.5f, juce::jmax (0.0f, b.getWidth() - 1), juce::jmax (0.0f, b.getHeight() - 1) };
}

// Text buttons ----------------------------------------------------------------

void TarvoLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                      bool highlighted, bool down)
{
    // A disabled button gets no background at all; only its dimmed text remains.
    if (! button.isEnabled())
        return;
    const auto r = inset (button.getLocalBounds());
    // This branch must come first: withAlpha replaces the alpha, so the code below would turn a
    // transparent colour into a visible fill. Such a button shows a background only while pressed
    // or under the mouse.
    if (colour.isTransparent())
    {
        if (down)
            g.setColour (kAccent.withAlpha (0.3f));
        else if (highlighted)
            g.setColour (kInk.withAlpha (0.1f));
        else
            return;
        g.fillRoundedRectangle (r, kCorner);
        return;
    }
    // The alphas replace the colour's own, so a half transparent button colour paints the same as
    // a solid one.
    g.setColour (colour.withAlpha (down ? 0.55f : highlighted ? 0.42f : 0.3f));
    g.fillRoundedRectangle (r, kCorner);
    g.setColour (colour.withAlpha (0.75f));
    g.drawRoundedRectangle (r, kCorner, 1.0f);
}

juce::Font TarvoLook::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (11.5f, juce::Font::bold);
}

void TarvoLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (! button.isEnabled() ? kInk.withAlpha (0.28f)
                 : down               ? kAccent
                                      : button.findColour (juce::TextButton::textColourOffId));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}

// Popup menus -----------------------------------------------------------------

void TarvoLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (kBlack);
    g.setColour (kCream);
    g.drawRect (0, 0, width, height, 2);
}

void TarvoLook::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                   bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                   const juce::String& text, const juce::String& shortcutKeyText,
                                   const juce::Drawable*, const juce::Colour*)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // A separator is only a thin line across the middle of its row, so text, tick and arrow are
    // left out.
    if (isSeparator)
    {
        g.setColour (kCream.withAlpha (0.3f));
        g.fillRect (x + 10, y + h / 2, juce::jmax (0, w - 20), 1);
        return;
    }
    // An inactive row is never inverted, even under the mouse; it keeps its faint ink.
    const bool lit = isHighlighted && isActive;
    juce::Colour ink = kCream.withAlpha (isActive ? 1.0f : 0.32f);
    if (lit)
    {
        g.setColour (kCream);
        g.fillRect (x + 4, y + 1, juce::jmax (0, w - 8), juce::jmax (0, h - 2));
        ink = kBlack;
    }
    const juce::Rectangle<int> textArea (x + kTextIndent, y, juce::jmax (0, w - 2 * kTextIndent), h);
    // This ink also paints the tick and the submenu arrow below. The shortcut sets its own colour
    // and font, so it has to be drawn after them.
    g.setColour (ink);
    g.setFont (getPopupMenuFont());
    drawLine (g, text, textArea.toFloat(), juce::Justification::centredLeft);
    if (isTicked)
        g.fillRect (x + w - 18, y + h / 2 - 3, 6, 6);
    if (hasSubMenu)
        g.strokePath (chevron ((float) (x + w - 14), (float) (y + h / 2)),
                      juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
    if (shortcutKeyText.isNotEmpty())
    {
        // Keeps the shortcut clear of the tick or arrow: in a row 200 wide the text area ends at
        // 188, the shortcut at 172, and both marks start at 182.
        const int room = isTicked || hasSubMenu ? kSubMenuRoom : 0;
        g.setFont (menuFont (12.0f, false));
        g.setColour (lit ? kBlack.withAlpha (0.6f) : kCream.withAlpha (0.45f));
        g.drawText (shortcutKeyText, textArea.withTrimmedRight (room), juce::Justification::centredRight, true);
    }
}

void TarvoLook::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                            const juce::String& sectionName)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    g.setColour (kCream.withAlpha (0.55f));
    g.setFont (menuFont (12.0f, true));
    g.drawText (inCapitals (sectionName),
                juce::Rectangle<int> (x + kTextIndent, y + 4, juce::jmax (0, w - 2 * kTextIndent), juce::jmax (0, h - 4)),
                juce::Justification::centredLeft, true);
    // The rule lies 2 pixels above the bottom edge and marks off the entries that follow.
    g.fillRect (x + 10, y + h - 2, juce::jmax (0, w - 20), 1);
}

juce::Font TarvoLook::getPopupMenuFont()
{
    return menuFont (14.0f, true);
}

void TarvoLook::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth,
                                           int& idealHeight)
{
    // Separators have their own small size, and the standard item height is ignored for every row.
    if (isSeparator)
    {
        idealWidth = kSeparatorWidth;
        idealHeight = kSeparatorHeight;
        return;
    }
    idealHeight = kItemHeight;
    // Rounded up so that a fraction of a pixel does not cut the text: 80.2 gives 81 + 64 = 145.
    idealWidth = (int) std::ceil (getPopupMenuFont().getStringWidthFloat (text)) + kItemExtraWidth;
}

// Combo boxes -----------------------------------------------------------------

void TarvoLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // The argument counts child components too. The label covers most of the box, and without it
    // the highlight would go out over the text.
    if (box.isMouseOver (true))
    {
        g.setColour (kInk.withAlpha (0.08f));
        g.fillRoundedRectangle (0.5f, 0.5f, (float) width - 1, (float) height - 1, kCorner);
    }
    g.setColour (box.isPopupActive() ? kAccent : kInk.withAlpha (0.28f));
    // The underline doubles as the open sign: it is accented as long as the box's menu shows.
    g.fillRect (2, height - 2, juce::jmax (0, width - 4), 1);

    const float cx = (float) width - 12, cy = (float) height / 2 - 1;
    juce::Path arrow;
    arrow.startNewSubPath (cx - 3.5f, cy - 1.75f);
    arrow.lineTo (cx, cy + 1.75f);
    arrow.lineTo (cx + 3.5f, cy - 1.75f);
    g.setColour (kInk.withAlpha (0.65f));
    g.strokePath (arrow, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font TarvoLook::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (11.5f);
}

void TarvoLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Leaves room for what drawComboBox paints: in a box 100 wide the text ends at 84 and the
    // arrow starts at 84.5. The two lowest pixels stay free for the underline.
    label.setBounds (4, 0, juce::jmax (0, box.getWidth() - 20), juce::jmax (0, box.getHeight() - 2));
    label.setFont (getComboBoxFont (box));
}

// Rotary sliders --------------------------------------------------------------

void TarvoLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float p, float start,
                                  float end, juce::Slider& slider)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (3.0f);
    const float r = juce::jmin (area.getWidth(), area.getHeight()) / 2;
    const auto centre = area.getCentre();
    // The arc is 14 percent of the radius thick, but at least 1.6 so small knobs stay readable: r
    // = 20 gives 2.8, r = 10 gives 1.6.
    const float t = juce::jmax (0.14f * r, 1.6f);
    // A stroke spreads to both sides of its path, so half the thickness is taken off to keep the
    // outer edge at r.
    const float arcRadius = r - t / 2;

    g.setColour (kInk.withAlpha (0.16f));
    strokeArc (g, centre, arcRadius, start, end, t);

    const float a = start + p * (end - start);
    // At the start position the value arc is left out, since its rounded ends could show as a dot.
    if (p > 0.001f)
    {
        const bool active = slider.isMouseOverOrDragging();
        g.setColour (! slider.isEnabled() ? kInk.withAlpha (0.25f) : kAccent.withAlpha (active ? 1.0f : 0.8f));
        strokeArc (g, centre, arcRadius, start, a, t);
    }

    // A point at distance d from the centre in the direction of the value. Angle 0 is up and y
    // grows downwards, hence sine for x and minus cosine for y.
    const auto along = [&] (float d) { return juce::Point<float> (centre.x + d * std::sin (a), centre.y - d * std::cos (a)); };
    juce::Path pointer;
    pointer.startNewSubPath (along (0.3f * r));
    // Stops short of the arc: with r = 20 and t = 2.8 the pointer runs from 6 to 16.2, and the
    // arc's inner edge is at 17.2.
    pointer.lineTo (along (r - 1.35f * t));
    g.setColour (kInk.withAlpha (0.88f));
    g.strokePath (pointer, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Label* TarvoLook::createSliderTextBox (juce::Slider& slider)
{
    // The base class builds the label with its editing behaviour and colours; only the font
    // differs. The slider that asked for it takes ownership.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (juce::Font (10.5f));
    return label;
}
} // namespace tarvo::ui
