/*
 * Turns a font held in memory into a JUCE typeface whose glyphs are converted one at a time, as
 * they are asked for. create opens the bytes with FreeType and hands the open face to the
 * typeface, which keeps it for its whole life. loadGlyphIfPossible then reads a character's
 * outline in font units, glyphShape and addContour rebuild it as a path, and the path is stored
 * with its advance and kerning. Lengths are divided by ascender minus descender, so a glyph is
 * kept at a font height of 1.
 */
#include "ui/editor/MemoryTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tarvo::ui
{
struct MemoryTypeface::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // The face goes before the library that made it, as closing the library also destroys its
    // faces. The null checks let create drop a Face that was only partly opened.
    ~Face()
    {
        if (face != nullptr)
            FT_Done_Face (face);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }
};

namespace
{
juce::Point<float> pointAt (const FT_Outline& outline, int p, float scale)
{
    // FreeType's y axis points up and JUCE's down, hence the minus sign.
    return { scale * (float) outline.points[p].x, -scale * (float) outline.points[p].y };
}

char tagAt (const FT_Outline& outline, int p) { return FT_CURVE_TAG (outline.tags[p]); }

// One closed contour of a glyph outline as path segments: on-curve points joined by
// lines, conic control points by quadratics (an implied on-curve point midway between
// two of them), cubic control point pairs by cubics.
bool addContour (juce::Path& path, const FT_Outline& outline, int first, int last, float scale)
{
    // The body also advances p when a curve uses up later points, so a pass may consume up to
    // three of them.
    for (int p = first; p <= last; ++p)
    {
        const auto here = pointAt (outline, p, scale);
        if (p == first)
        {
            auto start = here;
            // A contour may begin on a control point, which the path must not pass through. It
            // then starts at the last point if that is on the curve, otherwise midway between the
            // two, which is where the closing curve ends.
            if (tagAt (outline, p) == FT_CURVE_TAG_CONIC)
            {
                start = pointAt (outline, last, scale);
                if (tagAt (outline, last) != FT_CURVE_TAG_ON)
                    start = (here + start) * 0.5f;
            }
            path.startNewSubPath (start);
        }
        const auto tag = tagAt (outline, p);
        if (tag == FT_CURVE_TAG_ON)
        {
            if (p != first)
                path.lineTo (here);
        }
        else if (tag == FT_CURVE_TAG_CONIC)
        {
            // The last point's curve wraps round to the first. An on-curve end point is consumed
            // here: with points on, conic, on, the pass at 1 draws to 2 and skips it, so no extra
            // line follows.
            const int next = p == last ? first : p + 1;
            auto to = pointAt (outline, next, scale);
            if (tagAt (outline, next) == FT_CURVE_TAG_CONIC)
                to = (here + to) * 0.5f;
            else
                ++p;
            path.quadraticTo (here, to);
        }
        else if (tag == FT_CURVE_TAG_CUBIC)
        {
            const int next1 = p + 1, next2 = p == last - 1 ? first : p + 2;
            // The test of p comes first, so that tags past the contour's end are not read. A cubic
            // needs two control points and then an on-curve point, which may be the contour's
            // first.
            if (p >= last || tagAt (outline, next1) != FT_CURVE_TAG_CUBIC || tagAt (outline, next2) != FT_CURVE_TAG_ON)
                return false;
            path.cubicTo (here, pointAt (outline, next1, scale), pointAt (outline, next2, scale));
            p += 2;
        }
    }
    path.closeSubPath();
    return true;
}

bool glyphShape (juce::Path& path, const FT_Outline& outline, float scale)
{
    // FreeType stores only each contour's last point index: ends 3 and 7 mean points 0 to 3 and 4
    // to 7.
    for (int c = 0; c < outline.n_contours; ++c)
        if (! addContour (path, outline, c == 0 ? 0 : outline.contours[c - 1] + 1, outline.contours[c], scale))
            return false;
    return true;
}
} // namespace

juce::Typeface::Ptr MemoryTypeface::create (const void* data, size_t size)
{
    auto face = std::make_unique<Face>();
    // On either failure the unique_ptr releases whatever was opened so far.
    if (FT_Init_FreeType (&face->library) != 0)
        return nullptr;
    if (FT_New_Memory_Face (face->library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face->face) != 0)
        return nullptr;
    // A font without a Unicode map, such as a symbol font, falls back to its first map.
    if (FT_Select_Charmap (face->face, FT_ENCODING_UNICODE) != 0 && face->face->num_charmaps > 0)
        FT_Set_Charmap (face->face, face->face->charmaps[0]);
    return new MemoryTypeface (std::move (face));
}

MemoryTypeface::MemoryTypeface (std::unique_ptr<Face> f) : face (std::move (f))
{
    const auto& ft = *face->face;
    // FreeType's descender is normally negative, so 800 and -200 give a height of 1000 and an
    // ascent of 0.8.
    setCharacteristics (ft.family_name, ft.style_name, (float) ft.ascender / (float) (ft.ascender - ft.descender), L' ');
}

MemoryTypeface::~MemoryTypeface() = default;

bool MemoryTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    auto* ft = face->face;
    const auto glyph = FT_Get_Char_Index (ft, (FT_ULong) character);
    // Unscaled loading keeps the outline and advance in font units, the same units as the height
    // below.
    if (FT_Load_Glyph (ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
        || ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    const auto height = (float) (ft->ascender - ft->descender);
    const float scale = 1.0f / height;
    juce::Path shape;
    if (! glyphShape (shape, ft->glyph->outline, scale))
        return false;
    addGlyph (character, shape, (float) ft->glyph->metrics.horiAdvance * scale);
    // The pairs come after addGlyph because they are attached to the stored glyph. FreeType sets
    // right to 0 when the map is exhausted, which ends the loop.
    if (FT_HAS_KERNING (ft))
    {
        FT_UInt right = 0;
        for (auto code = FT_Get_First_Char (ft, &right); right != 0; code = FT_Get_Next_Char (ft, code, &right))
        {
            FT_Vector kerning {};
            if (FT_Get_Kerning (ft, glyph, right, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
                addKerningPair (character, (juce::juce_wchar) code, (float) kerning.x / height);
        }
    }
    return true;
}
} // namespace tarvo::ui
