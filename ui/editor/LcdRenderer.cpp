/*
 * Renders an LCD screen into an image at device resolution and draws that image into the editor.
 * paint compares the size, colours, pixels and trace signature with those of the cached image and,
 * on a difference, blits the raster and lays the traces over it through drawVectors and drawText.
 * The typeface comes from embedded bytes, and its missing-glyph outline is kept so that draws can
 * tell real characters from the box.
 */
#include "ui/editor/LcdRenderer.h"

#include "TarvoResources.h"
#include "editing/KeyNames.h"
#include "ui/editor/MemoryTypeface.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
using Kind = lcd::Screen::Kind;

// The floor of 0.25 keeps the scale above zero, since paint divides by it.
float physicalScale (const juce::Graphics& g)
{
    return std::max (0.25f, g.getInternalContext().getPhysicalPixelScaleFactor());
}

juce::Colour inkColour (int ink, juce::Colour bright, juce::Colour dim, juce::Colour glass)
{
    return ink == 1 ? dim : ink == 2 ? bright : glass;
}

// A noncharacter no font maps: it gets the missing-glyph box.
constexpr juce::juce_wchar kSurelyMissing = 0xffff;

// The outline the typeface draws for c (the framework's typeface gives every character a
// glyph, the missing-glyph box where the font has none).
juce::Path outlineOf (juce::Typeface& typeface, juce::juce_wchar c)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
    juce::Path outline;
    // Anything but exactly one glyph leaves the path empty, which draws takes as not drawn.
    if (glyphs.size() == 1)
        typeface.getOutlineForGlyph (glyphs.getFirst(), outline);
    return outline;
}

// The embedded font, read without the system's font list (the framework's reading of
// the same bytes, should that fail).
juce::Typeface::Ptr embeddedFace()
{
    const auto* data = TarvoResources::JetBrainsMonoBold_ttf;
    const auto size = (size_t) TarvoResources::JetBrainsMonoBold_ttfSize;
    if (auto face = MemoryTypeface::create (data, size))
        return face;
    return juce::Typeface::createSystemTypefaceFor (data, size);
}
} // namespace

LcdTypeface::LcdTypeface()
    : typeface (embeddedFace()),
      missing (outlineOf (*typeface, kSurelyMissing))
{
    // Set in the body because draws needs both typeface and missing.
    setScreenFont ([this] (juce::juce_wchar c) { return draws (c); });
}

juce::Font LcdTypeface::font (float height) const { return juce::Font (typeface).withHeight (height); }

bool LcdTypeface::draws (juce::juce_wchar c) const
{
    const auto outline = outlineOf (*typeface, c);
    return ! outline.isEmpty() && outline != missing;
}

void LcdRenderer::paint (juce::Graphics& g, const lcd::Screen& screen, juce::Rectangle<float> zone, juce::Colour bright,
                         juce::Colour dim, juce::Colour glow, juce::Colour glass)
{
    const float s = physicalScale (g);
    // The cache is sized in device pixels: a zone 200.3 wide at scale 2 gives 401. The minimum of
    // 1 keeps the image valid for an empty zone.
    const int w = std::max (1, (int) std::round (zone.getWidth() * s));
    const int h = std::max (1, (int) std::round (zone.getHeight() * s));
    const juce::Colour colours[4] { bright, dim, glow, glass };
    auto signature = screen.traceSignature();
    // The zone's position is not compared, as the image is drawn from its own origin: a moved zone
    // reuses it. Any new input that alters the drawing must be compared here, or a stale image
    // stays on show.
    const bool valid = cache.isValid() && cache.getWidth() == w && cache.getHeight() == h
                       && std::equal (colours, colours + 4, cacheColours) && cachePixels == screen.pixels()
                       && cacheSignature == signature;
    if (! valid)
    {
        cache = juce::Image (juce::Image::ARGB, w, h, true);
        juce::Graphics ig (cache);
        ig.addTransform (juce::AffineTransform::scale (s));
        const juce::Rectangle<float> r (0.0f, 0.0f, zone.getWidth(), zone.getHeight());
        screen.blit (ig, r, bright, dim, glow);
        drawVectors (ig, screen, r, bright, dim, glass);
        cachePixels = screen.pixels();
        cacheSignature = std::move (signature);
        std::copy (colours, colours + 4, cacheColours);
        ++renders;
    }
    // Undoes the device scale, so at scale 2 a 400 pixel image covers 200 units.
    g.drawImageTransformed (cache, juce::AffineTransform::scale (1.0f / s).translated (zone.getX(), zone.getY()));
}

void LcdRenderer::drawVectors (juce::Graphics& g, const lcd::Screen& screen, juce::Rectangle<float> r,
                               juce::Colour bright, juce::Colour dim, juce::Colour glass) const
{
    const float cw = r.getWidth() / (float) lcd::kWidth, ch = r.getHeight() / (float) lcd::kHeight;
    // Strokes follow the cell width: with cw 2, t is 0.84 and lw 1.47.
    const float t = 0.42f * cw, lw = 1.75f * t;
    for (const auto& tr : screen.traces())
    {
        const auto colour = inkColour (tr.ink, bright, dim, glass);
        g.setColour (colour);
        // The middle of the trace's first cell; fills start from the cell's corner instead.
        const float cx = r.getX() + (tr.x + 0.5f) * cw, cy = r.getY() + (tr.y + 0.5f) * ch;
        switch (tr.kind)
        {
            case Kind::fill:
                g.fillRect (r.getX() + tr.x * cw, r.getY() + tr.y * ch, tr.w * cw, tr.h * ch);
                break;
            case Kind::frame:
                // drawRect strokes inwards, so growing the box by half a line puts the stroke
                // through the centres of the edge cells. A w of 0 would give 0.735 cw less cw,
                // hence the clamp.
                g.drawRect (juce::Rectangle<float> (cx - lw / 2, cy - lw / 2, std::max (0.0f, lw + (tr.w - 1) * cw),
                                                    std::max (0.0f, lw + (tr.h - 1) * ch)),
                            lw);
                break;
            case Kind::hLine:
            case Kind::vLine:
            {
                // A step of 2 or more is drawn as one unbroken line, thinner (0.385 cw against
                // 0.735) and fainter, not as separate dots.
                const bool dotted = tr.step >= 2;
                const float width = dotted ? 0.22f * 1.75f * cw : lw;
                if (dotted)
                    g.setColour (colour.withMultipliedAlpha (0.75f));
                if (tr.kind == Kind::hLine)
                    g.fillRect (r.getX() + tr.x * cw, cy - width / 2, tr.w * cw, width);
                else
                    g.fillRect (cx - width / 2, r.getY() + tr.y * ch, width, tr.h * ch);
                break;
            }
            case Kind::ring:
                // Both axes use cw, so the ring stays round when cells are not square.
                g.drawEllipse (cx - 4.6f * cw, cy - 4.6f * cw, 9.2f * cw, 9.2f * cw, t);
                break;
            case Kind::needle:
            {
                juce::Path p;
                // For a needle, w carries the angle in radians: 0 points right and, with y running
                // down, positive angles turn clockwise. It ends at 3.9 cells, inside the ring's
                // 4.6.
                p.startNewSubPath (cx + 0.6f * cw * std::cos (tr.w), cy + 0.6f * ch * std::sin (tr.w));
                p.lineTo (cx + 3.9f * cw * std::cos (tr.w), cy + 3.9f * ch * std::sin (tr.w));
                g.strokePath (p, juce::PathStrokeType (1.15f * lw, juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded));
                break;
            }
            case Kind::text:
                drawText (g, tr, r);
                break;
        }
    }
}

void LcdRenderer::drawText (juce::Graphics& g, const lcd::Screen::Trace& t, juce::Rectangle<float> r) const
{
    const float cw = r.getWidth() / (float) lcd::kWidth, ch = r.getHeight() / (float) lcd::kHeight;
    // The letter size, taken as 0.73 of the font height: at scale 1 with h 0 it is 4.95 cells. A
    // positive h multiplies it.
    float size = (t.scale < 2 ? 3.3f : 7.4f) * 1.5f * ch * (t.h > 0 ? t.h : 1.0f);
    auto f = font (size / 0.73f);
    float width = f.getStringWidthFloat (t.text);
    const float room = (t.w - 1) * cw;
    // A w of 0 sets no limit. Otherwise text wider than w less one cell shrinks to fit: room 40
    // and width 50 give 0.8 of the size.
    if (t.w > 0 && width > room && width > 0)
    {
        size *= room / width;
        f = font (size / 0.73f);
        // Measured again because the anchoring below shifts x by the final width.
        width = f.getStringWidthFloat (t.text);
    }
    float x = r.getX() + t.x * cw;
    if (t.anchor == lcd::Screen::Anchor::centre)
        x -= width / 2;
    else if (t.anchor == lcd::Screen::Anchor::right)
        x -= width;
    // Centres the letters 2.5 cells times the scale below y, so shrunken text keeps its middle
    // line.
    const float baseline = r.getY() + (t.y + 2.5f * (float) t.scale) * ch + size / 2;
    g.setFont (f);
    g.drawSingleLineText (t.text, juce::roundToInt (x), juce::roundToInt (baseline));
}
} // namespace tarvo::ui
