#include "ui/editor/PanelRuns.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tarvo::ui::runs
{
namespace
{
constexpr std::array<char, 4> kMagic { 'T', 'P', 'R', '1' };
constexpr int kMaxSide = 1 << 15;
using Rgb = std::array<std::uint8_t, 3>;

void putWord (juce::MemoryOutputStream& out, std::uint32_t v) { out.writeInt ((int) v); }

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
    int literalStart = 0;
    const auto flushLiterals = [&] (int end) {
        if (end > literalStart)
        {
            putVarint (out, (std::uint64_t) (end - literalStart - 1) << 1);
            putPixels (out, row.data() + literalStart, end - literalStart);
        }
    };
    for (int x = 0; x < width;)
    {
        int end = x + 1;
        while (end < width && row[(size_t) end] == row[(size_t) x])
            ++end;
        if (end - x >= 2)
        {
            flushLiterals (x);
            putVarint (out, ((std::uint64_t) (end - x - 1) << 1) | 1);
            putPixels (out, &row[(size_t) x], 1);
            literalStart = end;
        }
        x = end;
    }
    flushLiterals (width);
}

// Reads the encoded bytes with every bound checked.
class Reader
{
public:
    Reader (const void* data, size_t size) : at (static_cast<const std::uint8_t*> (data)), end (at + size) {}

    bool word (std::uint32_t& v)
    {
        if (end - at < 4)
            return false;
        v = (std::uint32_t) at[0] | (std::uint32_t) at[1] << 8 | (std::uint32_t) at[2] << 16 | (std::uint32_t) at[3] << 24;
        at += 4;
        return true;
    }

    bool varint (std::uint64_t& v)
    {
        v = 0;
        for (int shift = 0; shift < 35 && at < end; shift += 7)
        {
            const auto b = *at++;
            v |= (std::uint64_t) (b & 0x7f) << shift;
            if ((b & 0x80) == 0)
                return true;
        }
        return false;
    }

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

bool decodeRow (Reader& in, juce::PixelRGB* row, int width)
{
    for (int x = 0; x < width;)
    {
        std::uint64_t op = 0;
        if (! in.varint (op))
            return false;
        const auto count = (op >> 1) + 1;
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

juce::Image decode (const void* data, size_t size)
{
    Reader in (data, size);
    const auto* magic = in.take (kMagic.size());
    std::uint32_t width = 0, height = 0;
    if (magic == nullptr || std::memcmp (magic, kMagic.data(), kMagic.size()) != 0 || ! in.word (width)
        || ! in.word (height) || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return {};
    juce::Image picture (juce::Image::RGB, (int) width, (int) height, false, juce::SoftwareImageType());
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < (int) height; ++y)
            if (! decodeRow (in, reinterpret_cast<juce::PixelRGB*> (pixels.getLinePointer (y)), (int) width))
                return {};
    }
    return in.atEnd() ? picture : juce::Image();
}
} // namespace tarvo::ui::runs
