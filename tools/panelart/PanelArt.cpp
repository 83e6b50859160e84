/*
 * Paints the whole front panel into one image, from back to front: the face, the grooves and
 * screws, the controls, then the printed text. The control and label tables say where things
 * stand, the theme gives the colours and the fonts the lettering. Coordinates are in panel units,
 * and one scale set in drawPanel turns them into pixels. Later layers cover earlier ones, so the
 * order of the calls is part of the picture.
 */
#include "PanelArt.h"

#include "PanelPrinting.h"
#include "ui/editor/PanelControls.h"

namespace panelart
{
namespace
{
using tarvo::ui::p2::Control;
using tarvo::ui::p2::Kind;
using R = juce::Rectangle<float>;

// The panel's size in units, not pixels, as floats for the drawing calls.
constexpr float kUnits = (float) tarvo::ui::p2::kPanelWidth, kRows = (float) tarvo::ui::p2::kPanelHeight;

R boxOf (const Control& c) { return c.bounds().toFloat(); }

// The caption style leaves the switch for the last return, so there is a font on every path. With
// no default case, a compiler can warn when a new style is not handled.
juce::Font fontFor (const Fonts& f, Style style)
{
    switch (style)
    {
        case Style::brand: return juce::Font (f.heavy).withHeight (66.0f).withExtraKerningFactor (0.08f);
        case Style::section: return juce::Font (f.heavy).withHeight (14.5f).withExtraKerningFactor (0.12f);
        case Style::small: return juce::Font (f.bold).withHeight (14.0f).withExtraKerningFactor (0.03f);
        case Style::caption: break;
    }
    return juce::Font (f.bold).withHeight (15.5f).withExtraKerningFactor (0.03f);
}

// The face: a vertical gradient with a fine horizontal brushing, uniform along each row.
void drawFace (juce::Graphics& g, const Theme& t)
{
    g.setGradientFill (juce::ColourGradient::vertical (t.panelTop, 0.0f, t.panelBottom, kRows));
    g.fillRect (R (0, 0, kUnits, kRows));
    // The fixed seed gives the same brushing on every run, so drawing the panel again does not
    // change its grain.
    juce::Random random (17);
    // Steps of half a unit are exact in a float, so the strips meet without gaps or drift.
    for (float y = 0; y < kRows; y += 0.5f)
    {
        // At most 4.5 % opaque. The strength is drawn before the choice of white or black;
        // swapping the two draws would change the whole pattern.
        const float a = random.nextFloat() * 0.045f;
        g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (a));
        g.fillRect (R (0, y, kUnits, 0.5f));
    }
    g.setColour (t.groove);
    g.drawRect (R (0, 0, kUnits, kRows), 3.0f);
    // The light line starts 3 units in, just where the dark frame ends.
    g.setColour (t.grooveLight.withAlpha (0.5f));
    g.drawRect (R (3, 3, kUnits - 6, kRows - 6), 1.0f);
}

void drawScrew (juce::Graphics& g, const Theme& t, juce::Point<float> c)
{
    const R head (c.x - 8, c.y - 8, 16, 16);
    // Light at the upper left and dark at the lower right, the slot tilted slightly upwards to the
    // right.
    g.setGradientFill (juce::ColourGradient (t.grooveLight, c.x - 6, c.y - 6, t.groove, c.x + 6, c.y + 6, false));
    g.fillEllipse (head);
    g.setColour (t.groove.darker (0.4f));
    g.drawEllipse (head, 1.0f);
    g.drawLine (c.x - 5, c.y + 2, c.x + 5, c.y - 2, 2.0f);
}

// A groove: a dark line with a light line under it.
void drawGroove (juce::Graphics& g, const Theme& t, R line)
{
    g.setColour (t.groove);
    g.fillRect (line);
    g.setColour (t.grooveLight.withAlpha (0.7f));
    // Starts where the dark line ends: a groove at y 441 that is 1.5 high gets its light from
    // 442.5 to 443.5.
    g.fillRect (line.translated (0, line.getHeight()).withHeight (1.0f));
}

void drawSections (juce::Graphics& g, const Theme& t)
{
    // Three grooves run across the panel, 14 units short of each side. The upright ones stop about
    // 10 units before them, so the lines never cross.
    drawGroove (g, t, R (14, 441, kUnits - 28, 1.5f));
    drawGroove (g, t, R (14, 703, kUnits - 28, 1.5f));
    drawGroove (g, t, R (14, 872, kUnits - 28, 1.5f));
    drawGroove (g, t, R (789, 452, 1.5f, 240));
    drawGroove (g, t, R (1163, 452, 1.5f, 240));
    drawGroove (g, t, R (789, 22, 1.5f, 408));
    drawGroove (g, t, R (950, 22, 1.5f, 408));
    for (auto p : { juce::Point<float> (18, 18), { kUnits - 18, 18 }, { 18, kRows - 18 }, { kUnits - 18, kRows - 18 } })
        drawScrew (g, t, p);
}

void drawShadow (juce::Graphics& g, const Theme& t, R box, float corner)
{
    // Two layers, the wider and lower one at half strength, make a soft edge. The shadow reaches 7
    // units below the box and 2 to each side, but starts below its top edge, as if lit from above.
    g.setColour (t.capShadow);
    g.fillRoundedRectangle (box.translated (0, 3).expanded (1), corner + 1);
    g.setColour (t.capShadow.withMultipliedAlpha (0.5f));
    g.fillRoundedRectangle (box.translated (0, 5).expanded (2), corner + 2);
}

void drawCap (juce::Graphics& g, const Theme& t, R box, juce::Colour top, juce::Colour bottom, float corner)
{
    drawShadow (g, t, box, corner);
    // The rim fills the whole box and the face then covers all but 1.5 units around it. The face's
    // radius is one less than `corner`, so `corner` has to be above 1.
    g.setColour (t.capRim);
    g.fillRoundedRectangle (box, corner);
    const auto face = box.reduced (1.5f);
    g.setGradientFill (juce::ColourGradient::vertical (top, face.getY(), bottom, face.getBottom()));
    g.fillRoundedRectangle (face, corner - 1);
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    // The highlight stops `corner` short of both ends, clear of the rounded corners. It is laid on
    // twice, nearly in the same place: for a box at y 100 the line covers 102 to 103 and the strip
    // 102.1 to 103.3.
    g.drawHorizontalLine ((int) face.getY() + 1, face.getX() + corner, face.getRight() - corner);
    g.fillRect (face.withTrimmedLeft (corner).withTrimmedRight (corner).withHeight (1.2f).translated (0, 0.6f));
}

juce::Path arrowPath (R box, float angle)
{
    juce::Path p;
    // The arrow is built around the origin pointing right, turned there and only then moved to the
    // box; moving it first would swing it around the origin. With y running down, a positive angle
    // turns clockwise, so -pi/2 points up.
    p.addTriangle (-6, -7, -6, 7, 7, 0);
    p.applyTransform (juce::AffineTransform::rotation (angle).translated (box.getCentreX(), box.getCentreY()));
    return p;
}

// Symbols on the navigation and transport caps.
void drawSymbol (juce::Graphics& g, const Theme& t, const juce::String& id, R box)
{
    const float pi = juce::MathConstants<float>::pi;
    const auto c = box.getCentre();
    g.setColour (t.capSymbol.withAlpha (0.85f));
    // An id that is not listed here gets a plain cap without a symbol.
    if (id == "upBtn") g.fillPath (arrowPath (box, -pi / 2));
    else if (id == "downBtn") g.fillPath (arrowPath (box, pi / 2));
    else if (id == "leftBtn") g.fillPath (arrowPath (box, pi));
    else if (id == "rightBtn") g.fillPath (arrowPath (box, 0));
    else if (id == "play") g.fillPath (arrowPath (box, 0));
    else if (id == "stop") g.fillRect (R (c.x - 6.5f, c.y - 6.5f, 13, 13));
    else if (id == "rec")
    {
        // Replaces the symbol colour set above, so the record dot alone has the accent.
        g.setColour (t.accent);
        g.fillEllipse (R (c.x - 7, c.y - 7, 14, 14));
    }
}

void drawButton (juce::Graphics& g, const Theme& t, const Control& c)
{
    const juce::String id (c.id);
    const bool accent = id == "functionBtn" || id == "play";
    drawCap (g, t, boxOf (c), accent ? t.accentCapTop : t.capTop, accent ? t.accentCapBottom : t.capBottom, 6.0f);
    drawSymbol (g, t, id, boxOf (c));
}

void drawPad (juce::Graphics& g, const Theme& t, const Control& c, int index)
{
    // The colours change every four pads: 0 to 3 plain, 4 to 7 alternate, 8 to 11 plain, 12 to 15
    // alternate.
    const bool alt = (index / 4) % 2 == 1;
    drawCap (g, t, boxOf (c), alt ? t.padAltTop : t.padTop, alt ? t.padAltBottom : t.padBottom, 9.0f);
    g.setColour (juce::Colours::black.withAlpha (0.06f));
    g.fillRoundedRectangle (boxOf (c).reduced (12), 6.0f);
}

void drawCell (juce::Graphics& g, const Theme& t, const Fonts& f, const Control& c, int cell)
{
    drawCap (g, t, boxOf (c), t.cellTop, t.cellBottom, 5.0f);
    g.setColour (t.capSymbol.withAlpha (0.45f));
    // Name, height and box come from the shared ui helpers, so the print follows them when they
    // change.
    g.setFont (juce::Font (f.bold).withHeight (tarvo::ui::kCellNameHeight));
    g.drawText (tarvo::ui::trackNameOfCell (cell), tarvo::ui::cellNameBox (boxOf (c)), juce::Justification::centred);
}

void drawLed (juce::Graphics& g, const Theme& t, const Control& c)
{
    const auto box = boxOf (c);
    // Three discs, each leaving a ring of the one before: the rim 3 units outside the box, the
    // socket 1.5 outside, the lens 1.5 inside.
    g.setColour (t.socketRim);
    g.fillEllipse (box.expanded (3.0f));
    g.setColour (t.socket);
    g.fillEllipse (box.expanded (1.5f));
    // A radial gradient centred 30 % in from the left and top, which puts the bright spot off
    // centre.
    g.setGradientFill (juce::ColourGradient (t.lens.brighter (0.4f), box.getX() + box.getWidth() * 0.3f,
                                             box.getY() + box.getHeight() * 0.3f, t.lens, box.getRight(),
                                             box.getBottom(), true));
    g.fillEllipse (box.reduced (1.5f));
}

void drawKnobScale (juce::Graphics& g, const Theme& t, juce::Point<float> c, float radius)
{
    const float pi = juce::MathConstants<float>::pi;
    g.setColour (t.scaleTick);
    for (int i = 0; i <= 10; ++i)
    {
        // Eleven ticks from -135 to +135 degrees. Angle 0 points up, hence sine for x and minus
        // cosine for y; tick 5 stands at the top, and 0, 5 and 10 are longer and thicker.
        const float a = -0.75f * pi + 1.5f * pi * (float) i / 10.0f;
        const float inner = radius + 4, outer = radius + (i % 5 == 0 ? 11.0f : 8.0f);
        g.drawLine (c.x + inner * std::sin (a), c.y - inner * std::cos (a), c.x + outer * std::sin (a),
                    c.y - outer * std::cos (a), i % 5 == 0 ? 2.2f : 1.4f);
    }
}

void drawKnob (juce::Graphics& g, const Theme& t, const Control& c)
{
    const auto box = boxOf (c);
    const auto centre = box.getCentre();
    // Taken from the width alone, so a knob's box is expected to be square.
    const float r = box.getWidth() / 2;
    // The extra 3 keeps the ticks clear of the skirt. For a box 60 wide the skirt ends at radius
    // 34, and the ticks run from 37 to 41, the long ones to 44.
    drawKnobScale (g, t, centre, r + 3);
    g.setColour (t.capShadow);
    g.fillEllipse (box.expanded (4).translated (0, 4));
    g.setColour (t.knobSkirt);
    g.fillEllipse (box.expanded (4));
    g.setColour (t.knobRim);
    // Ribs every 10 degrees, kept within the ring between the knob's radius and the skirt's edge.
    for (int i = 0; i < 36; ++i)
    {
        const float a = juce::MathConstants<float>::twoPi * (float) i / 36.0f;
        g.drawLine (centre.x + (r + 0.5f) * std::sin (a), centre.y - (r + 0.5f) * std::cos (a),
                    centre.x + (r + 3.5f) * std::sin (a), centre.y - (r + 3.5f) * std::cos (a), 1.2f);
    }
    const auto top = box.reduced (r * 0.12f);
    g.setGradientFill (juce::ColourGradient (t.knobTop, top.getX(), top.getY(), t.knobBottom, top.getRight(),
                                             top.getBottom(), false));
    g.fillEllipse (top);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.drawEllipse (top.reduced (1), 1.2f);
}

void drawDisplayBezel (juce::Graphics& g, const Theme& t, const Control& c)
{
    const auto box = boxOf (c);
    // From the outside in: a 2 unit edge, a 9 unit bezel, a 3 unit inner edge, then the glass on
    // exactly the control's own box.
    drawShadow (g, t, box.expanded (14), 10);
    g.setColour (t.bezelEdge);
    g.fillRoundedRectangle (box.expanded (14), 10);
    g.setGradientFill (juce::ColourGradient::vertical (t.bezel.brighter (0.15f), box.getY() - 12, t.bezel,
                                                       box.getBottom() + 12));
    g.fillRoundedRectangle (box.expanded (12), 9);
    g.setColour (t.bezelEdge);
    g.fillRoundedRectangle (box.expanded (3), 3);
    g.setColour (t.glass);
    g.fillRect (box);
}

// Cells 0..7 are "slot1".."slot8", 8..15 "mute1".."mute8".
int cellOf (const juce::String& id)
{
    // "slot3" gives 3 - 1 = 2 and "mute3" gives 2 + 8 = 10. The id has to end in its number,
    // counted from 1.
    return id.getTrailingIntValue() - 1 + (id.startsWith ("mute") ? 8 : 0);
}

void drawControls (juce::Graphics& g, const Theme& t, const Fonts& f)
{
    // Counts the pads drawn, in table order, so the order of the pads in the table decides their
    // colour groups.
    int pad = 0;
    for (const auto& c : tarvo::ui::p2::kControls)
    {
        // An entry without an area is passed over before the pad counter moves.
        if (c.w <= 0 || c.h <= 0)
            continue;
        const juce::String id (c.id);
        switch (c.kind)
        {
            case Kind::button: drawButton (g, t, c); break;
            case Kind::stepPad: drawPad (g, t, c, pad++); break;
            case Kind::trackCell: drawCell (g, t, f, c, cellOf (id)); break;
            case Kind::knob: drawKnob (g, t, c); break;
            case Kind::display: drawDisplayBezel (g, t, c); break;
            case Kind::led:
                // The LEDs of the slot and mute cells get no socket in this image.
                if (! id.startsWith ("slotLed") && ! id.startsWith ("muteLed"))
                    drawLed (g, t, c);
                break;
            case Kind::knobCap: break;
        }
    }
}

void printText (juce::Graphics& g, const juce::Font& font, juce::Colour colour, const juce::String& text, R box,
                bool centred)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, box, centred ? juce::Justification::centred : juce::Justification::centredLeft, false);
}

void drawPrinting (juce::Graphics& g, const Theme& t, const Fonts& f)
{
    const auto caption = fontFor (f, Style::caption);
    // The lit labels' printed form, sized to their boxes.
    for (const auto& l : tarvo::ui::p2::kLabels)
        printText (g, juce::Font (f.bold).withHeight ((float) l.h * 1.3f), t.ink, l.text,
                   R ((float) l.x - 6, (float) l.y - 2, (float) l.w + 12, (float) l.h + 4), true);
    // Each caption's id has to name a control in the table, since the result of find is used
    // without a test.
    for (const auto& c : kCaptions)
    {
        const auto box = boxOf (*tarvo::ui::p2::find (c.id));
        // The caption starts 16 units below a control at least 60 high and 8 below a smaller one;
        // its box is 20 wider on each side, so the text may be wider than the control.
        const float below = box.getBottom() + (box.getHeight() >= 60 ? 16.0f : 8.0f);
        printText (g, caption, t.ink, c.text, R (box.getX() - 20, below, box.getWidth() + 40, 14), true);
    }
    for (int k = 1; k <= 4; ++k)
    {
        const auto box = boxOf (*tarvo::ui::p2::find ("barLed" + juce::String (k)));
        // Placed from the LED's top, not its bottom: the digit's box starts 25 units below that
        // top.
        printText (g, fontFor (f, Style::small), t.inkDim, juce::String (k), box.translated (0, 25).withHeight (11), true);
    }
    for (int k = 1; k <= 16; ++k)
    {
        const auto box = boxOf (*tarvo::ui::p2::find ("step" + juce::String (k)));
        // Steps 1, 5, 9 and 13 are printed in the full ink, the others dimmed, which marks the
        // groups of four.
        printText (g, fontFor (f, Style::small), k % 4 == 1 ? t.ink : t.inkDim, juce::String (k),
                   R (box.getX(), box.getBottom() + 10, box.getWidth(), 12), true);
    }
    // Section titles take the accent and small print the dim ink; brand and caption share the full
    // ink.
    for (const auto& p : kPrints)
        printText (g, fontFor (f, p.style), p.style == Style::section ? t.accent : p.style == Style::small ? t.inkDim : t.ink,
                   p.text, R ((float) p.x, (float) p.y, (float) p.w, (float) p.h), p.centred);
}
} // namespace

juce::Image drawPanel (const Theme& theme, const Fonts& fonts)
{
    const int s = tarvo::ui::p2::kImagePixelsPerUnit;
    // The pixels are not cleared, which works because drawFace fills the whole panel first. The
    // software image type keeps them in ordinary memory.
    juce::Image image (juce::Image::RGB, tarvo::ui::p2::kPanelWidth * s, tarvo::ui::p2::kPanelHeight * s, false,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    // Set before any drawing, so the code above can work in units at whatever resolution the image
    // has.
    g.addTransform (juce::AffineTransform::scale ((float) s));
    drawFace (g, theme);
    drawSections (g, theme);
    drawControls (g, theme, fonts);
    // Last, so that no cap or shadow covers the text.
    drawPrinting (g, theme, fonts);
    return image;
}
} // namespace panelart
