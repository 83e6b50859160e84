// The LCD windows' bands, marks and their painting.
#include "ui/editor/LcdWindowLayout.h"
#include "ui/TextFit.h"

#include <algorithm>

namespace tarvo::ui::lcdwindow
{
namespace
{
constexpr float kTitleBand = 14.56f;
// A final font height: titleBar() hands it to textWithHeight(), so the 1.12 factor of text() does
// not apply.
constexpr float kTitleFont = 11.0f;
constexpr float kHighlightInset = 3.0f;
constexpr float kBodyGap = 3.36f;
constexpr float kBottomLine = 10.08f;
constexpr float kAboveBottomLine = 2.24f;

juce::Justification justificationOf (Place place)
{
    // Left leaves the switch for the shared return, which also catches a value outside the
    // enumeration.
    switch (place)
    {
        case Place::right: return juce::Justification::centredRight;
        case Place::centre: return juce::Justification::centred;
        case Place::left: break;
    }
    return juce::Justification::centredLeft;
}

juce::Colour colourOf (Ink ink, const palette::LcdColours& c)
{
    switch (ink)
    {
        case Ink::glass: return c.glass;
        case Ink::dim: return c.dim;
        case Ink::bright: break;
    }
    return c.bright;
}
} // namespace

juce::Rectangle<float> Layout::take (float k)
{
    // A negative k gives an empty band, and one larger than the rest gives what remains: with 5
    // left, take (8) returns a band 5 high.
    return left.removeFromTop (std::clamp (k, 0.0f, left.getHeight()));
}

juce::Rectangle<float> Layout::takeBottom (float k)
{
    return left.removeFromBottom (std::clamp (k, 0.0f, left.getHeight()));
}

Layout::Body Layout::body()
{
    // Call this after the top band has been cut, since it works on what is left. From 100 units
    // the cuts leave 100 - 3.36 - 10.08 - 2.24 = 84.32 for the body, and rest() returns that same
    // rectangle afterwards.
    gap (kBodyGap);
    Body b;
    b.bottomLine = takeBottom (kBottomLine);
    takeBottom (kAboveBottomLine);
    b.body = left;
    return b;
}

juce::Rectangle<float> Layout::titleBar (const juce::String& title, float titleHeight)
{
    const auto band = take (kTitleBand);
    fill (band, Ink::bright);
    // A titleHeight below the band's moves the title down: with 10, its centre lies 9.56 below the
    // band's top instead of 7.28. A larger one makes the box start above the band.
    const juce::Rectangle<float> box (band.getX(), band.getBottom() - titleHeight, band.getWidth(), titleHeight);
    textWithHeight (box, title, kTitleFont, Ink::glass, Place::centre);
    return band;
}

void Layout::fill (juce::Rectangle<float> box, Ink ink)
{
    Mark m;
    m.box = box;
    m.ink = ink;
    recorded.push_back (m);
}

void Layout::outline (juce::Rectangle<float> box, Ink ink, float thickness)
{
    Mark m;
    m.kind = Mark::Kind::outline;
    m.box = box;
    m.ink = ink;
    m.thickness = thickness;
    recorded.push_back (m);
}

void Layout::text (juce::Rectangle<float> box, const juce::String& s, float size, Ink ink, Place place, float alpha)
{
    textWithHeight (box, s, fontHeightOf (size), ink, place, alpha);
}

void Layout::message (juce::Rectangle<float> box, const panel::PanelMessage& shown, const juce::String& hint)
{
    constexpr float kSize = 8.0f;
    // This must be the height text() will use, 1.12 * 8 = 8.96, or the character count would not
    // fit the line drawn. A box 100 wide with digits 5 wide gives 20 characters, and a partial one
    // is dropped.
    const auto font = juce::SharedResourcePointer<LcdTypeface>()->font (fontHeightOf (kSize));
    const int lineChars = (int) (box.getWidth() / font.getStringWidthFloat ("0")); // the font is monospaced
    text (box, shown.showing() ? shown.onLine (lineChars) : hint, kSize, Ink::dim, Place::left);
}

void Layout::highlight (juce::Rectangle<float> box, const juce::String& s, float size, Place place)
{
    // Marks are painted in recorded order, so the band has to come before its text.
    fill (box, Ink::bright);
    text (box.reduced (kHighlightInset, 0.0f), s, size, Ink::glass, place); // the width stops at 0
}

void Layout::textWithHeight (juce::Rectangle<float> box, const juce::String& s, float fontHeight, Ink ink,
                             Place place, float alpha)
{
    // The values follow the field order of Mark; the 1.0f is the thickness, which a text does not
    // use. A field added in the middle of Mark would shift them.
    recorded.push_back ({ Mark::Kind::text, box, ink, s, fontHeight, place, 1.0f, alpha });
}

void Layout::paint (juce::Graphics& g, const palette::LcdColours& colours, const LcdRenderer& fonts) const
{
    for (const auto& m : recorded)
    {
        const auto colour = colourOf (m.ink, colours);
        // withAlpha() replaces the colour's own alpha, so a mark at full opacity skips it and
        // keeps whatever alpha the palette colour has.
        g.setColour (m.alpha < 1.0f ? colour.withAlpha (m.alpha) : colour);
        switch (m.kind)
        {
            case Mark::Kind::fill: g.fillRect (m.box); break;
            case Mark::Kind::outline: g.drawRect (m.box, m.thickness); break;
            case Mark::Kind::text:
                g.setFont (fonts.font (m.fontHeight));
                drawLine (g, m.text, m.box, justificationOf (m.place));
                break;
        }
    }
}

juce::String pad2 (int n) { return juce::String (n).paddedLeft ('0', 2); }
} // namespace tarvo::ui::lcdwindow
