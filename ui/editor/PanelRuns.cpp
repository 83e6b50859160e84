/*
 * Packs an RGB picture into a byte stream of per-row ops and unpacks it, whole or scaled down on
 * the way. encode writes the magic and the size, then hands each row to encodeRow. Both decoders
 * wrap the bytes in a Reader, let readHeader check the size, then call decodeRow from the top row
 * down; rows carry no length or index, so a row is found only by reading the ones before it. A
 * failed read or bytes left over after the last row give an invalid image.
 */
#include "ui/editor/PanelRuns.h"

#include "ui/editor/AreaScaler.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tarvo::ui::runs
{
namespace
{
constexpr std::array<char, 4> kMagic { 'T', 'P', 'R', '1' };
// The largest side readHeader accepts, 32768. Sides up to this fit an int, and so do the doubled
// targets and rounded-up halves in decodeScaled.
constexpr int kMaxSide = 1 << 15;
using Rgb = std::array<std::uint8_t, 3>;

// writeInt stores the low byte first, the order Reader::word puts together again.
void putWord (juce::MemoryOutputStream& out, std::uint32_t v) { out.writeInt ((int) v); }

// Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC, 0x02.
void putVarint (juce::MemoryOutputStream& out, std::uint64_t v)
{
    for (; v >= 0x80; v >>= 7)
        out.writeByte ((char) (0x80 | (v & 0x7f)));
    out.writeByte ((char) v);
}

void putPixels (juce::MemoryOutputStream& out, const Rgb* pixels, int n)
{
    out.write (pixels, (size_t) n * sizeof (Rgb));
}

// The row's pixels as ops: runs of two or more equal pixels, literals between.
void encodeRow (juce::MemoryOutputStream& out, const std::vector<Rgb>& row)
{
    const int width = (int) row.size();
    // Pixels from here up to x are scanned but not yet written.
    int literalStart = 0;
    const auto flushLiterals = [&] (int end) {
        if (end > literalStart)
        {
            // The count is stored less one, above a zero low bit that marks literals: three pixels
            // give 2 << 1 = 4.
            putVarint (out, (std::uint64_t) (end - literalStart - 1) << 1);
            putPixels (out, row.data() + literalStart, end - literalStart);
        }
    };
    for (int x = 0; x < width;)
    {
        int end = x + 1;
        while (end < width && row[(size_t) end] == row[(size_t) x])
            ++end;
        // Two equal pixels already pay off: one op byte and one pixel take 4 bytes, against 6 as
        // literals.
        if (end - x >= 2)
        {
            // The waiting literals lie left of the run and must go out first, because the decoder
            // fills the row from left to right.
            flushLiterals (x);
            // The low bit 1 marks a run: five equal pixels give (4 << 1) | 1 = 9, followed by a
            // single pixel.
            putVarint (out, ((std::uint64_t) (end - x - 1) << 1) | 1);
            putPixels (out, &row[(size_t) x], 1);
            literalStart = end;
        }
        x = end;
    }
    // Literals that reach the row's end have no run after them to flush them.
    flushLiterals (width);
}

// Reads the encoded bytes with every bound checked.
class Reader
{
public:
    // The Reader keeps pointers into the caller's bytes and copies nothing, so the data must
    // outlive it.
    Reader (const void* data, size_t size) : at (static_cast<const std::uint8_t*> (data)), end (at + size) {}

    bool word (std::uint32_t& v)
    {
        if (end - at < 4)
            return false;
        // Each byte is widened before its shift, so a high top byte cannot run into the sign bit
        // of an int.
        v = (std::uint32_t) at[0] | (std::uint32_t) at[1] << 8 | (std::uint32_t) at[2] << 16 | (std::uint32_t) at[3] << 24;
        at += 4;
        return true;
    }

    bool varint (std::uint64_t& v)
    {
        v = 0;
        // At most five bytes, 35 bits, are read; a longer chain, or data that ends inside one, is
        // refused.
        for (int shift = 0; shift < 35 && at < end; shift += 7)
        {
            const auto b = *at++;
            v |= (std::uint64_t) (b & 0x7f) << shift;
            if ((b & 0x80) == 0)
                return true;
        }
        return false;
    }

    // Gives a pointer into the source and steps past n bytes; when fewer are left, gives null and
    // stays where it is.
    const std::uint8_t* take (size_t n)
    {
        if ((size_t) (end - at) < n)
            return nullptr;
        const auto* p = at;
        at += n;
        return p;
    }

    bool atEnd() const { return at == end; }

private:
    const std::uint8_t* at;
    const std::uint8_t* end;
};

juce::PixelRGB pixelOf (const std::uint8_t* rgb)
{
    juce::PixelRGB p;
    p.setARGB (0xff, rgb[0], rgb[1], rgb[2]);
    return p;
}

// Fills exactly width pixels or returns false, in which case the row may be partly written.
bool decodeRow (Reader& in, juce::PixelRGB* row, int width)
{
    for (int x = 0; x < width;)
    {
        std::uint64_t op = 0;
        if (! in.varint (op))
            return false;
        // The added one makes each op cover at least one pixel, so x moves on and the loop ends
        // even on broken data.
        const auto count = (op >> 1) + 1;
        // Compared in 64 bits before the cast to int, as a five-byte varint can hold a count
        // beyond an int. This also keeps an op from writing past the row.
        if (count > (std::uint64_t) (width - x))
            return false;
        const int n = (int) count;
        if ((op & 1) != 0)
        {
            const auto* rgb = in.take (3);
            if (rgb == nullptr)
                return false;
            std::fill (row + x, row + x + n, pixelOf (rgb));
        }
        else
        {
            const auto* rgb = in.take ((size_t) n * 3);
            if (rgb == nullptr)
                return false;
            for (int i = 0; i < n; ++i)
                row[x + i] = pixelOf (rgb + 3 * i);
        }
        x += n;
    }
    return true;
}
} // namespace

// Sides have to lie in 1..kMaxSide for the decoders to take the result back.
juce::MemoryBlock encode (const juce::Image& picture)
{
    juce::MemoryOutputStream out;
    out.write (kMagic.data(), kMagic.size());
    putWord (out, (std::uint32_t) picture.getWidth());
    putWord (out, (std::uint32_t) picture.getHeight());
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    std::vector<Rgb> row ((size_t) picture.getWidth());
    for (int y = 0; y < picture.getHeight(); ++y)
    {
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            row[(size_t) x] = { c.getRed(), c.getGreen(), c.getBlue() };
        }
        encodeRow (out, row);
    }
    return out.getMemoryBlock();
}

namespace
{
// The header's width and height, or false when the data is no picture.
bool readHeader (Reader& in, int& width, int& height)
{
    const auto* magic = in.take (kMagic.size());
    std::uint32_t w = 0, h = 0;
    // The null test must come before memcmp. width and height are set only once all checks have
    // passed.
    if (magic == nullptr || std::memcmp (magic, kMagic.data(), kMagic.size()) != 0 || ! in.word (w) || ! in.word (h)
        || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        return false;
    width = (int) w;
    height = (int) h;
    return true;
}

juce::Image rgbImage (int width, int height)
{
    // The pixels are not cleared, so the callers have to write each one. The software type keeps
    // rows in plain memory as packed PixelRGB, which the cast in decode relies on.
    return juce::Image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
}

// The added 2 rounds halves up: 0, 0, 1, 1 gives 4 >> 2 = 1.
int meanOf4 (int a, int b, int c, int d) { return (a + b + c + d + 2) >> 2; }

// The means of two rows' two-by-two blocks (a lone last column: of its two pixels).
void putBlockMeans (const juce::PixelRGB* a, const juce::PixelRGB* b, int width, juce::PixelRGB* out)
{
    for (int x = 0; x + 1 < width; x += 2, ++out)
        out->setARGB (0xff, (juce::uint8) meanOf4 (a[x].getRed(), a[x + 1].getRed(), b[x].getRed(), b[x + 1].getRed()),
                      (juce::uint8) meanOf4 (a[x].getGreen(), a[x + 1].getGreen(), b[x].getGreen(), b[x + 1].getGreen()),
                      (juce::uint8) meanOf4 (a[x].getBlue(), a[x + 1].getBlue(), b[x].getBlue(), b[x + 1].getBlue()));
    // Width 5 gives two full blocks and this lone column, three pixels in all, matching halfWidth.
    if (width % 2 != 0)
    {
        const auto& p = a[width - 1];
        const auto& q = b[width - 1];
        out->setARGB (0xff, (juce::uint8) ((p.getRed() + q.getRed() + 1) >> 1),
                      (juce::uint8) ((p.getGreen() + q.getGreen() + 1) >> 1),
                      (juce::uint8) ((p.getBlue() + q.getBlue() + 1) >> 1));
    }
}
} // namespace

juce::Image decode (const void* data, size_t size)
{
    Reader in (data, size);
    int width = 0, height = 0;
    if (! readHeader (in, width, height))
        return {};
    auto picture = rgbImage (width, height);
    {
        // The inner scope ends the pixel access before the picture is returned.
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            if (! decodeRow (in, reinterpret_cast<juce::PixelRGB*> (pixels.getLinePointer (y)), width))
                return {};
    }
    return in.atEnd() ? picture : juce::Image();
}

juce::Image decodeScaled (const void* data, size_t size, int targetWidth, int targetHeight)
{
    Reader in (data, size);
    int width = 0, height = 0;
    if (! readHeader (in, width, height) || targetWidth < 1 || targetHeight < 1 || targetWidth > width
        || targetHeight > height)
        return {};
    // Two by two blocks are averaged first where the target is at most half the size:
    // the scaler then reads a quarter of the pixels.
    const bool halve = 2 * targetWidth <= width && 2 * targetHeight <= height;
    // Rounded up so that an odd last column or row keeps a block of its own: 5 becomes 3. Halving
    // happens only when the target fits twice, so the scaler still never has to enlarge.
    const int halfWidth = (width + 1) / 2;
    auto picture = rgbImage (targetWidth, targetHeight);
    {
        // The scaler is told the source size it will be fed: with height 5 halved, the loop runs
        // for y = 0, 2 and 4, the three rows announced here.
        AreaScaler scaler (halve ? halfWidth : width, halve ? (height + 1) / 2 : height, picture);
        std::vector<juce::PixelRGB> upper ((size_t) width), lower ((size_t) width), halved ((size_t) halfWidth);
        for (int y = 0; y < height; y += halve ? 2 : 1)
        {
            if (! decodeRow (in, upper.data(), width))
                return {};
            if (! halve)
            {
                scaler.addRow (upper.data());
                continue;
            }
            if (y + 1 < height && ! decodeRow (in, lower.data(), width))
                return {};
            // A lone last row stands for its block alone.
            putBlockMeans (upper.data(), y + 1 < height ? lower.data() : upper.data(), width, halved.data());
            scaler.addRow (halved.data());
        }
    }
    return in.atEnd() ? picture : juce::Image();
}
} // namespace tarvo::ui::runs
