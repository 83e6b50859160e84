/*
 * Records a paint as a list of marks instead of pixels. Calls that change the transform, clip,
 * fill or font fold a step into a running state hash; drawing calls hand their user-space box and
 * an operation hash to mark(), which stores the clipped device area with a hash of both. printOf()
 * runs a component's paint through such a context, and changes() then compares two prints mark by
 * mark. Marks are paired by their position in the list, so the comparison is tight only when both
 * paints issue their operations in the same order.
 */
#include "ui/bar/DrawingPrint.h"

#include <cstring>

namespace tarvo::ui
{
namespace
{
// Operations, folded into the hash of each mark.
enum Operation : std::uint64_t
{
    // The values seed or feed the hashes, so they have to differ: a fill and an image over the
    // same box must not come out alike.
    kFillRect = 1,
    kFillArea,
    kFillList,
    kFillPath,
    kImage,
    kLine,
    kGlyph,
    kText,
    kTransform,
    kClip,
    kExclude,
    kClipPath,
    kClipImage,
    kLayer,
    kLayerEnd,
    kFill,
    kOpacity,
    kQuality,
    kFont
};

// A glyph's box around its origin, in font heights: generous on every side.
const juce::Rectangle<float> kGlyphBox { -0.25f, -1.1f, 1.5f, 1.5f };

// A running hash in which order counts: each add() works on the result of the ones before. The
// argument's type picks the overload, so flags and enums are passed as int.
struct Hash
{
    std::uint64_t h;
    explicit Hash (std::uint64_t seed) : h (0xcbf29ce484222325ull ^ (seed * 0x9E3779B97F4A7C15ull)) {}
    Hash& add (std::uint64_t v)
    {
        // The multiplication carries bits upwards only; the shift brings the high ones back down,
        // so that they also affect the low bits.
        h = (h ^ v) * 0x100000001B3ull;
        h ^= h >> 29;
        return *this;
    }
    Hash& add (float v)
    {
        // The exact bit pattern is hashed, so the smallest change of a coordinate counts, and 0.0f
        // and -0.0f differ.
        std::uint32_t bits;
        std::memcpy (&bits, &v, sizeof bits);
        return add ((std::uint64_t) bits);
    }
    Hash& add (int v) { return add ((std::uint64_t) (std::uint32_t) v); }
    Hash& add (juce::Rectangle<int> r) { return add (r.getX()).add (r.getY()).add (r.getWidth()).add (r.getHeight()); }
    Hash& add (juce::Rectangle<float> r) { return add (r.getX()).add (r.getY()).add (r.getWidth()).add (r.getHeight()); }
    Hash& add (const juce::AffineTransform& t)
    {
        return add (t.mat00).add (t.mat01).add (t.mat02).add (t.mat10).add (t.mat11).add (t.mat12);
    }
    Hash& add (juce::Colour c) { return add ((std::uint64_t) c.getARGB()); }
    Hash& add (const juce::String& s) { return add ((std::uint64_t) s.hashCode64()).add (s.length()); }
    Hash& add (const juce::Image& image)
    {
        // The address of the shared pixel data stands for the contents: two Image handles on the
        // same data hash alike, and so does an image redrawn in place.
        return add ((std::uint64_t) (std::uintptr_t) image.getPixelData()).add (image.getWidth()).add (image.getHeight());
    }
    Hash& add (const juce::Path& path)
    {
        add (path.isUsingNonZeroWinding() ? 1 : 0);
        for (juce::Path::Iterator i (path); i.next();)
            add ((int) i.elementType).add (i.x1).add (i.y1).add (i.x2).add (i.y2).add (i.x3).add (i.y3);
        return *this;
    }
    Hash& add (const juce::Font& f)
    {
        return add (f.getTypefaceName())
            .add (f.getTypefaceStyle())
            .add (f.getHeight())
            .add (f.getHorizontalScale())
            .add (f.getExtraKerningFactor())
            .add (f.getStyleFlags());
    }
    Hash& add (const juce::ColourGradient& c)
    {
        add (c.point1.x).add (c.point1.y).add (c.point2.x).add (c.point2.y).add (c.isRadial ? 1 : 0);
        for (int i = 0; i < c.getNumColours(); ++i)
            add ((float) c.getColourPosition (i)).add (c.getColour (i));
        return *this;
    }
};
} // namespace

DrawingPrint::DrawingPrint (juce::Rectangle<int> area, float pixelScale) : pixels (pixelScale)
{
    // The transform starts as identity, so user space is at first the space of `area`. The pixel
    // scale is only reported to the paint, never applied to an area.
    state.clip = area;
}

juce::RectangleList<int> DrawingPrint::changes (const DrawingPrint& before, const DrawingPrint& after)
{
    juce::RectangleList<int> changed;
    const auto& a = before.drawn;
    const auto& b = after.drawn;
    // Example: before A B C, after A X B C. The pairs at 1 and 2 differ; the sizes differ too, so
    // B C of the old print and X B C of the new one are all added.
    const size_t common = std::min (a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
        if (! (a[i] == b[i]))
        {
            // Both areas are needed: the old one to clear what was there, the new one to show what
            // is there now.
            changed.add (a[i].area);
            changed.add (b[i].area);
        }
    if (a.size() == b.size())
        return changed;
    // A mark more or less: the marks after the first difference may all have moved.
    size_t first = 0;
    while (first < common && a[first] == b[first])
        ++first;
    for (size_t k = first; k < a.size(); ++k)
        changed.add (a[k].area);
    for (size_t k = first; k < b.size(); ++k)
        changed.add (b[k].area);
    return changed;
}

std::uint64_t DrawingPrint::wholeHash() const noexcept
{
    // Seeded with the number of marks, so prints of different length start apart.
    Hash h (drawn.size());
    for (const auto& m : drawn)
        h.add (m.area).add (m.hash);
    return h.h;
}

// The old hash seeds the new one, so it stands for the whole history of steps: setting the same
// fill twice differs from setting it once.
void DrawingPrint::stateStep (std::uint64_t step) { state.hash = Hash (state.hash).add (step).h; }

// A rotated or sheared rectangle becomes its upright bounding box, rounded outwards.
juce::Rectangle<int> DrawingPrint::toDevice (juce::Rectangle<float> r) const
{
    return r.transformedBy (state.transform).getSmallestIntegerContainer();
}

void DrawingPrint::addTransform (const juce::AffineTransform& t)
{
    // The new transform applies before those already set: an origin of 10 followed by one of 5
    // puts user x = 0 at device x = 15.
    state.transform = t.followedBy (state.transform);
    stateStep (Hash (kTransform).add (t).h);
}

bool DrawingPrint::clipToRectangle (const juce::Rectangle<int>& r)
{
    state.clip = state.clip.getIntersection (toDevice (r.toFloat()));
    stateStep (Hash (kClip).add (r).h);
    return ! state.clip.isEmpty();
}

bool DrawingPrint::clipToRectangleList (const juce::RectangleList<int>& list)
{
    Hash h (kClip);
    for (const auto& r : list)
        h.add (r);
    // The clip is kept as one rectangle, here the bounds of the list. It may be larger than the
    // true clip, which makes marks too big but never too small; the exact shape goes into the
    // hash.
    state.clip = state.clip.getIntersection (toDevice (list.getBounds().toFloat()));
    stateStep (h.h);
    return ! state.clip.isEmpty();
}

// What remains after an exclusion need not be a rectangle, so the clip stays as it is and only the
// hash records the step.
void DrawingPrint::excludeClipRectangle (const juce::Rectangle<int>& r) { stateStep (Hash (kExclude).add (r).h); }

void DrawingPrint::clipToPath (const juce::Path& path, const juce::AffineTransform& t)
{
    state.clip = state.clip.getIntersection (toDevice (path.getBoundsTransformed (t)));
    stateStep (Hash (kClipPath).add (path).add (t).h);
}

void DrawingPrint::clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t)
{
    state.clip = state.clip.getIntersection (toDevice (image.getBounds().toFloat().transformedBy (t)));
    stateStep (Hash (kClipImage).add (image).add (t).h);
}

bool DrawingPrint::clipRegionIntersects (const juce::Rectangle<int>& r)
{
    return toDevice (r.toFloat()).intersects (state.clip);
}

juce::Rectangle<int> DrawingPrint::getClipBounds() const
{
    return state.clip.toFloat().transformedBy (state.transform.inverted()).getSmallestIntegerContainer();
}

void DrawingPrint::restoreState()
{
    // A restore without a matching save is ignored, as back() on an empty vector is undefined.
    if (saved.empty())
        return;
    state = saved.back();
    saved.pop_back();
}

void DrawingPrint::beginTransparencyLayer (float opacity)
{
    saveState();
    stateStep (Hash (kLayer).add (opacity).h);
}

void DrawingPrint::endTransparencyLayer()
{
    // The end step comes after the restore, which would otherwise discard it with the layer's
    // state.
    restoreState();
    stateStep (kLayerEnd);
}

void DrawingPrint::setFill (const juce::FillType& fill)
{
    Hash h (kFill);
    h.add (fill.colour).add (fill.getOpacity()).add (fill.transform);
    if (fill.gradient != nullptr)
        h.add (*fill.gradient);
    if (fill.isTiledImage())
        h.add (fill.image);
    stateStep (h.h);
}

void DrawingPrint::setOpacity (float opacity) { stateStep (Hash (kOpacity).add (opacity).h); }

void DrawingPrint::setInterpolationQuality (juce::Graphics::ResamplingQuality quality)
{
    stateStep (Hash (kQuality).add ((int) quality).h);
}

void DrawingPrint::setFont (const juce::Font& f)
{
    // Kept besides being hashed, because drawGlyph() sizes its box by it and getFont() returns it.
    state.font = f;
    stateStep (Hash (kFont).add (f).h);
}

// An operation wholly outside the clip leaves no mark. The extra pixel also gives flat shapes an
// area: a line along y = 5 has a box of no height and becomes rows 4 and 5.
void DrawingPrint::mark (juce::Rectangle<float> userArea, std::uint64_t operation)
{
    // One pixel more on every side: edges are smoothed into their neighbours.
    const auto area = toDevice (userArea).expanded (1).getIntersection (state.clip);
    if (! area.isEmpty())
        drawn.push_back ({ area, Hash (state.hash).add (operation).h });
}

void DrawingPrint::fillRect (const juce::Rectangle<int>& r, bool replace)
{
    mark (r.toFloat(), Hash (kFillRect).add (r).add (replace ? 1 : 0).h);
}

void DrawingPrint::fillRect (const juce::Rectangle<float>& r) { mark (r, Hash (kFillArea).add (r).h); }

void DrawingPrint::fillRectList (const juce::RectangleList<float>& list)
{
    Hash h (kFillList);
    for (const auto& r : list)
        h.add (r);
    // The whole list is one mark, so a change to one rectangle reports the bounds of all.
    mark (list.getBounds(), h.h);
}

void DrawingPrint::fillPath (const juce::Path& path, const juce::AffineTransform& t)
{
    mark (path.getBoundsTransformed (t), Hash (kFillPath).add (path).add (t).h);
}

void DrawingPrint::drawImage (const juce::Image& image, const juce::AffineTransform& t)
{
    mark (image.getBounds().toFloat().transformedBy (t), Hash (kImage).add (image).add (t).h);
}

void DrawingPrint::drawLine (const juce::Line<float>& line)
{
    const juce::Rectangle<float> box (line.getStart(), line.getEnd());
    mark (box, Hash (kLine).add (box).h);
}

void DrawingPrint::drawGlyph (int glyph, const juce::AffineTransform& t)
{
    const float height = state.font.getHeight();
    // At font height 20 and horizontal scale 1 the box runs from 5 left to 25 right of the origin
    // and from 22 above to 8 below it, before `t` places it.
    const auto size = juce::AffineTransform::scale (height * state.font.getHorizontalScale(), height);
    const auto box = kGlyphBox.transformedBy (size.followedBy (t));
    mark (box, Hash (kGlyph).add (glyph).add (t).h);
}

bool DrawingPrint::drawTextLayout (const juce::AttributedString& text, const juce::Rectangle<float>& box)
{
    Hash h (kText);
    h.add (text.getText()).add (box).add (text.getJustification().getFlags()).add ((int) text.getWordWrap());
    h.add ((int) text.getReadingDirection()).add (text.getLineSpacing());
    for (int i = 0; i < text.getNumAttributes(); ++i)
    {
        const auto& a = text.getAttribute (i);
        h.add (a.range.getStart()).add (a.range.getEnd()).add (a.font).add (a.colour);
    }
    mark (box, h.h);
    // True tells JUCE the text has been handled; false would make it lay the text out and draw it
    // piece by piece.
    return true;
}

DrawingPrint printOf (juce::Component& component)
{
    DrawingPrint print (component.getLocalBounds());
    {
        // The inner scope ends the Graphics, which refers to the print, before the print is
        // returned.
        juce::Graphics g (print);
        // `true` leaves out the component's own alpha.
        component.paintEntireComponent (g, true);
    }
    return print;
}
} // namespace tarvo::ui
