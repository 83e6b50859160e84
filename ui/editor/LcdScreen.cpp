/*
 * Draws the LCD picture along one of two paths, fixed when the Screen is built. In raster mode the
 * shape and text calls write inks into the pixel array, text going glyph by glyph through the 3 x
 * 5 tables. In vector mode the same calls append one Trace each and leave the array alone. Call
 * order matters in both: later pixels overwrite earlier ones, and traces stay in the order they
 * were made. blit() then turns the pixel array into coloured rectangles, while traceSignature()
 * flattens the traces into a string that can be compared.
 */
#include "ui/editor/LcdScreen.h"

#include "editing/LetterCase.h"

#include <cmath>

namespace tarvo::lcd
{
// clang-format off
const std::array<Glyph, 35> kFont3x5 { {
    { '0', { 0b111, 0b101, 0b101, 0b101, 0b111 } },
    { '1', { 0b110, 0b010, 0b010, 0b010, 0b111 } },
    { '2', { 0b111, 0b001, 0b111, 0b100, 0b111 } },
    { '3', { 0b111, 0b001, 0b111, 0b001, 0b111 } },
    { '4', { 0b101, 0b101, 0b111, 0b001, 0b001 } },
    { '5', { 0b111, 0b100, 0b111, 0b001, 0b111 } },
    { '6', { 0b111, 0b100, 0b111, 0b101, 0b111 } },
    { '7', { 0b111, 0b001, 0b001, 0b001, 0b001 } },
    { '8', { 0b111, 0b101, 0b111, 0b101, 0b111 } },
    { '9', { 0b111, 0b101, 0b111, 0b001, 0b001 } },
    { 'A', { 0b111, 0b101, 0b111, 0b101, 0b101 } },
    { 'B', { 0b111, 0b101, 0b111, 0b101, 0b111 } },
    { 'C', { 0b111, 0b101, 0b100, 0b101, 0b111 } },
    { 'D', { 0b110, 0b101, 0b101, 0b101, 0b110 } },
    { 'E', { 0b111, 0b100, 0b111, 0b100, 0b111 } },
    { 'F', { 0b111, 0b100, 0b111, 0b100, 0b100 } },
    { 'G', { 0b011, 0b100, 0b101, 0b101, 0b011 } },
    { 'H', { 0b101, 0b101, 0b111, 0b101, 0b101 } },
    { 'I', { 0b111, 0b010, 0b010, 0b010, 0b111 } },
    { 'K', { 0b101, 0b101, 0b110, 0b101, 0b101 } },
    { 'L', { 0b100, 0b100, 0b100, 0b100, 0b111 } },
    { 'M', { 0b101, 0b111, 0b101, 0b101, 0b101 } },
    { 'N', { 0b110, 0b101, 0b101, 0b101, 0b101 } },
    { 'O', { 0b111, 0b101, 0b101, 0b101, 0b111 } },
    { 'P', { 0b110, 0b101, 0b110, 0b100, 0b100 } },
    { 'Q', { 0b010, 0b101, 0b101, 0b101, 0b011 } },
    { 'R', { 0b111, 0b101, 0b110, 0b101, 0b101 } },
    { 'S', { 0b111, 0b100, 0b111, 0b001, 0b111 } },
    { 'T', { 0b111, 0b010, 0b010, 0b010, 0b010 } },
    { 'U', { 0b101, 0b101, 0b101, 0b101, 0b111 } },
    { 'V', { 0b101, 0b101, 0b101, 0b101, 0b110 } },
    { 'W', { 0b101, 0b101, 0b101, 0b111, 0b101 } },
    { 'X', { 0b101, 0b101, 0b010, 0b101, 0b101 } },
    { 'Y', { 0b101, 0b101, 0b111, 0b001, 0b111 } },
    { '>', { 0b100, 0b110, 0b111, 0b110, 0b100 } },
} };

// Searched after kFont3x5, so a sign whose character is already in that table would never be found
// here.
const std::array<Glyph, 5> kSigns { {
    { '.', { 0b000, 0b000, 0b000, 0b000, 0b010 } },
    { '-', { 0b000, 0b000, 0b111, 0b000, 0b000 } },
    { '+', { 0b000, 0b010, 0b111, 0b010, 0b000 } },
    { ':', { 0b000, 0b010, 0b000, 0b010, 0b000 } },
    { '/', { 0b001, 0b001, 0b010, 0b100, 0b100 } },
} };

// The centre is row 5, column 5, so ring() covers cx - 5 to cx + 5 and the same span vertically.
// Each string must keep 11 characters because ring() indexes them without a length test.
const std::array<const char*, 11> kRing {
    "....###....",
    "..##...##..",
    ".#.......#.",
    ".#.......#.",
    "#.........#",
    "#.........#",
    "#.........#",
    ".#.......#.",
    ".#.......#.",
    "..##...##..",
    "....###....",
};
// clang-format on

namespace
{
// Guards the index y * kWidth + x. Without the test on x, the point (128, 0) would land on index
// 128, the first pixel of row 1.
bool onScreen (int x, int y) noexcept { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

// The width the raster font gives n characters.
int rasterWidth (int n, int scale) noexcept { return n > 0 ? scale * (4 * n - 1) : 0; }

// Text, scale and anchor keep the Trace defaults, so the text calls set them on the result before
// recording it.
Screen::Trace shape (Screen::Kind kind, float x, float y, float w, float h, std::uint8_t ink, int step = 1)
{
    Screen::Trace t;
    t.kind = kind;
    t.x = x;
    t.y = y;
    t.w = w;
    t.h = h;
    t.ink = ink;
    t.step = step;
    return t;
}

// The width the vector font is taken to give n characters.
int vectorWidth (int n, int scale)
{
    // Every scale from 2 up shares the value 7.4. Five characters at scale 1 give 5 * 0.6 * 3.3 /
    // 0.73 = 13.56, rounded to 14, where rasterWidth() gives 19.
    const double b = scale < 2 ? 3.3 : 7.4;
    return (int) std::round (n * 0.6 * b / 0.73);
}
} // namespace

const Glyph* glyphFor (juce::juce_wchar c) noexcept
{
    // The low byte alone decides the match, so U+0141, whose low byte is 0x41, finds 'A'.
    const auto code = (char) (c & 0xFF);
    for (const auto& g : kFont3x5)
        if (g.c == code)
            return &g;
    for (const auto& g : kSigns)
        if (g.c == code)
            return &g;
    // Lower-case letters, J, Z and the space end here. glyph() then draws nothing, but text()
    // still advances by a full cell, which is how a space leaves its gap.
    return nullptr;
}

// Clipping is done pixel by pixel here, which lets the raster loops run over shapes that are
// partly off screen.
void Screen::setPixel (int x, int y, std::uint8_t ink) noexcept
{
    if (onScreen (x, y))
        raster[(size_t) (y * kWidth + x)] = ink;
}

// Off screen reads as ink 0, the same as an unlit pixel.
std::uint8_t Screen::pixel (int x, int y) const noexcept
{
    return onScreen (x, y) ? raster[(size_t) (y * kWidth + x)] : 0;
}

void Screen::fill (int x, int y, int w, int h, std::uint8_t ink)
{
    // record() returns void, so this one statement stores the trace and skips the raster loop.
    if (vectorMode)
        return record (shape (Kind::fill, (float) x, (float) y, (float) w, (float) h, ink));
    // A width or height of zero or less leaves these loops empty.
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            setPixel (col, row, ink);
}

void Screen::frame (int x, int y, int w, int h, std::uint8_t ink)
{
    if (vectorMode)
        return record (shape (Kind::frame, (float) x, (float) y, (float) w, (float) h, ink));
    // The horizontal edges include the corners, and the vertical edges write them again with the
    // same ink. A 10 x 6 frame at (0, 0) lights rows 0 and 5 and columns 0 and 9.
    if (w >= 1)
        for (int col = x; col < x + w; ++col)
        {
            setPixel (col, y, ink);
            setPixel (col, y + h - 1, ink);
        }
    if (h >= 1)
        for (int row = y; row < y + h; ++row)
        {
            setPixel (x, row, ink);
            setPixel (x + w - 1, row, ink);
        }
}

void Screen::hLine (int x, int y, int length, std::uint8_t ink, int step)
{
    // With a step of 0 the product k * step would stay 0 and the loop below would never end. The
    // trace stores the raised step too.
    step = std::max (1, step);
    if (vectorMode)
        return record (shape (Kind::hLine, (float) x, (float) y, (float) length, 1.0f, ink, step));
    if (y < 0 || y >= kHeight)
        return;
    // Steps count from x, so length 5 with step 2 lights x, x + 2 and x + 4.
    for (int k = 0; k * step < length; ++k)
        setPixel (x + k * step, y, ink);
}

void Screen::vLine (int x, int y, int length, std::uint8_t ink, int step)
{
    step = std::max (1, step);
    if (vectorMode)
        return record (shape (Kind::vLine, (float) x, (float) y, 1.0f, (float) length, ink, step));
    // The mirror of hLine(): a column off screen ends the call at once, while rows off screen are
    // dropped by setPixel().
    if (x < 0 || x >= kWidth)
        return;
    for (int k = 0; k * step < length; ++k)
        setPixel (x, y + k * step, ink);
}

// Writes pixels in either mode; text() calls it on the raster path only.
void Screen::glyph (int x, int y, juce::juce_wchar c, std::uint8_t ink, int scale)
{
    const auto* g = glyphFor (c);
    if (g == nullptr)
        return;
    // Bit 2 is the left column, hence the shift by 2 - k. At scale 2 the font pixel in row 1,
    // column 2 fills a 2 x 2 block starting at (x + 4, y + 2).
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k)
            if ((g->rows[r] >> (2 - k)) & 1)
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        setPixel (x + k * scale + dx, y + r * scale + dy, ink);
}

int Screen::text (int x, int y, const juce::String& s, std::uint8_t ink, int scale, float size)
{
    // The tables hold capitals only, and the length is taken from the capitalised string because
    // that is the one drawn.
    const auto upper = inCapitals (s);
    const int n = upper.length();
    if (vectorMode)
    {
        if (n > 0)
        {
            auto t = shape (Kind::text, (float) x, (float) y, 0.0f, size == 1.0f ? 0.0f : size, ink);
            t.text = upper;
            t.scale = scale;
            record (std::move (t));
        }
        return vectorWidth (n, scale);
    }
    // A character advances by three font pixels of glyph and one of gap. The returned width leaves
    // out the last gap, so three characters at scale 2 take 2 * 11 = 22.
    for (int i = 0; i < n; ++i)
        glyph (x + i * 4 * scale, y, upper[i], ink, scale);
    return rasterWidth (n, scale);
}

void Screen::textIn (int x, int y, const juce::String& s, std::uint8_t ink, int zoneX, int zoneWidth, Anchor anchor,
                     int scale)
{
    // The zone and the anchor are ignored here, so x must already hold the final position;
    // inverse() works it out for that reason.
    if (! vectorMode)
    {
        text (x, y, s, ink, scale, 1.0f);
        return;
    }
    const auto upper = inCapitals (s);
    if (upper.isEmpty())
        return;
    // The trace's x is the anchor point, not the text's left edge. A zone at 10 with width 21
    // gives 10 for left, 20.5 for centre and 31 for right.
    const float left = anchor == Anchor::left     ? (float) zoneX
                       : anchor == Anchor::centre ? (float) zoneX + (float) zoneWidth / 2.0f
                                                  : (float) (zoneX + zoneWidth);
    auto t = shape (Kind::text, left, (float) y, (float) zoneWidth, 0.0f, ink);
    t.text = upper;
    t.scale = scale;
    t.anchor = anchor;
    record (std::move (t));
}

void Screen::inverse (int x, int y, int w, int h, const juce::String& s, bool centred, int scale)
{
    // The box goes first, since text in ink 0 shows only where it cuts into bright pixels.
    fill (x, y, w, h, 2);
    const int tw = rasterWidth (s.length(), scale);
    // With w 30, four characters at scale 1 are 15 wide and start at x + 7. A text wider than the
    // box starts at x + 1 and runs past the right edge.
    const int textX = centred ? x + std::max (1, (w - tw) / 2) : x + 2;
    const int textY = y + (h - 5 * scale) / 2;
    if (centred)
        textIn (textX, textY, s, 0, x, w, Anchor::centre, scale);
    else
        textIn (textX, textY, s, 0, x + 2, w - 2, Anchor::left, scale);
}

void Screen::ring (int cx, int cy, std::uint8_t ink)
{
    if (vectorMode)
        return record (shape (Kind::ring, (float) cx, (float) cy, 0.0f, 0.0f, ink));
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 11; ++col)
            if (kRing[(size_t) row][col] == '#')
                setPixel (cx - 5 + col, cy - 5 + row, ink);
}

void Screen::needle (int cx, int cy, float angle, std::uint8_t ink)
{
    if (vectorMode)
        return record (shape (Kind::needle, (float) cx, (float) cy, angle, 0.0f, ink));
    const double c = std::cos (angle), s = std::sin (angle);
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx)
        {
            // Turns the pixel's offset into the needle's own axes: the distance along it and the
            // distance to its side. At angle 0 these are dx and dy, so the test keeps dx 1 to 4 on
            // the centre row.
            const double along = dx * c + dy * s, across = dy * c - dx * s;
            if (along >= 1.0 && along <= 4.2 && std::abs (across) <= 0.8)
                setPixel (cx + dx, cy + dy, ink);
        }
}

juce::String Screen::traceSignature() const
{
    // The length written before each text keeps entries apart even when the text itself holds
    // commas or semicolons.
    juce::String sig;
    for (const auto& t : recorded)
        sig << (int) t.kind << ',' << t.x << ',' << t.y << ',' << t.w << ',' << t.h << ',' << (int) t.ink << ','
            << t.step << ',' << t.scale << ',' << (int) t.anchor << ',' << t.text.length() << ':' << t.text << ';';
    return sig;
}

// Merges neighbouring matching pixels of a row into one rectangle. A negative ink matches every
// lit pixel, whichever ink it has.
void Screen::fillRuns (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, int ink, float dy) const
{
    const float cw = r.getWidth() / (float) kWidth, ch = r.getHeight() / (float) kHeight;
    g.setColour (colour);
    const auto matches = [&] (int x, int y) { return ink < 0 ? pixel (x, y) != 0 : pixel (x, y) == ink; };
    for (int i = 0; i < kHeight; ++i)
        for (int j = 0; j < kWidth;)
        {
            if (! matches (j, i))
            {
                ++j;
                continue;
            }
            int b = j + 1;
            while (b < kWidth && matches (b, i))
                ++b;
            // The extra 0.2 makes neighbouring cells overlap, so fractional cell sizes leave no
            // hairline between rows. Pixels 3 to 5 of a row become one rectangle three cells wide,
            // and the scan resumes at 6.
            g.fillRect (r.getX() + (float) j * cw, r.getY() + (float) i * ch + dy, (float) (b - j) * cw + 0.2f, ch + 0.2f);
            j = b;
        }
}

void Screen::blit (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour bright, juce::Colour dim,
                   juce::Colour glow) const
{
    // The glow takes both inks and is painted first, so the two sharp passes go over it and it
    // shows mainly below each run.
    fillRuns (g, r, glow, -1, 0.8f);
    fillRuns (g, r, dim, 1, 0.0f);
    fillRuns (g, r, bright, 2, 0.0f);
}
} // namespace tarvo::lcd
