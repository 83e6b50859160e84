// The panel pictures' embedded form: pictures come back pixel for pixel or scaled
// down to area means, and data that is not whole and exact gives no picture.
#include "ui/editor/PanelImages.h"
#include "ui/editor/PanelRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace
{
using Paint = std::function<juce::Colour (int x, int y)>;

// Calls paint once for each pixel, row by row from the left, so a paint that draws from a seeded
// generator gives the same picture on every run. A paint is expected to return opaque colours, as
// the RGB format keeps no alpha.
juce::Image picture (int w, int h, const Paint& paint)
{
    // The false leaves the pixel memory uncleared, which holds only because the loops below write
    // every pixel.
    juce::Image image (juce::Image::RGB, w, h, false, juce::SoftwareImageType());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, paint (x, y));
    return image;
}

// An ASSERT returns from this helper at the first mismatch but not from the test that called it,
// so a loop over cases goes on to its next one. The helper must return void for ASSERT to compile.
void expectNearPixels (const juce::Image& a, const juce::Image& b, int tolerance, const std::string& name)
{
    ASSERT_TRUE (b.isValid()) << name;
    // The loop compares red, green and blue only, so a picture with an alpha channel has to be
    // caught here.
    ASSERT_EQ (b.getFormat(), juce::Image::RGB) << name;
    ASSERT_EQ (a.getBounds(), b.getBounds()) << name;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            // Only the first pair names its type; it fixes the element type that the two braced
            // pairs after it convert to.
            for (auto [u, v] : { std::pair { p.getRed(), q.getRed() }, { p.getGreen(), q.getGreen() }, { p.getBlue(), q.getBlue() } })
                ASSERT_LE (std::abs ((int) u - (int) v), tolerance) << name << " at " << x << "," << y;
        }
}

void expectSamePixels (const juce::Image& a, const juce::Image& b, const std::string& name)
{
    expectNearPixels (a, b, 0, name);
}

juce::Image roundTrip (const juce::Image& image)
{
    const auto data = tarvo::ui::runs::encode (image);
    return tarvo::ui::runs::decode (data.getData(), data.getSize());
}

// Each pixel the rounded mean of the (up to) two-by-two block it stands for.
juce::Image blockMeans (const juce::Image& image)
{
    // Rounding the size up keeps a lone last row or column: a width of 7 gives 4 blocks, the last
    // covering column 6 alone.
    return picture ((image.getWidth() + 1) / 2, (image.getHeight() + 1) / 2, [&image] (int x, int y) {
        int sums[3] {}, n = 0;
        for (int sy = 2 * y; sy < std::min (2 * y + 2, image.getHeight()); ++sy)
            for (int sx = 2 * x; sx < std::min (2 * x + 2, image.getWidth()); ++sx, ++n)
            {
                const auto c = image.getPixelAt (sx, sy);
                sums[0] += c.getRed();
                sums[1] += c.getGreen();
                sums[2] += c.getBlue();
            }
        // Must come after the loops, since n is captured by value once it holds the block's pixel
        // count: 4 inside, 2 at an odd edge, 1 in an odd corner. Adding n / 2 rounds halves up, so
        // a sum of 10 over 4 pixels gives 12 / 4 = 3.
        const auto mean = [n] (int sum) { return (juce::uint8) ((sum + n / 2) / n); };
        return juce::Colour::fromRGB (mean (sums[0]), mean (sums[1]), mean (sums[2]));
    });
}

// Each pixel the mean of the source area it covers, in exact arithmetic.
juce::Image areaMeans (const juce::Image& image, int w, int h)
{
    const double sx = (double) image.getWidth() / w, sy = (double) image.getHeight() / h;
    // The length that source pixel i, spanning i to i + 1, shares with the interval a0 to a1, or
    // zero where they do not meet.
    const auto overlap = [] (double a0, double a1, int i) { return std::max (0.0, std::min (a1, i + 1.0) - std::max (a0, (double) i)); };
    return picture (w, h, [&] (int x, int y) {
        double sums[3] {};
        // The first index is rounded down and the end up, to take in pixels covered only in part.
        // The min stops a product that lands just above a whole number from reading past the edge.
        for (int j = (int) (y * sy); j < std::min (image.getHeight(), (int) std::ceil ((y + 1) * sy)); ++j)
            for (int i = (int) (x * sx); i < std::min (image.getWidth(), (int) std::ceil ((x + 1) * sx)); ++i)
            {
                // Going from 9 to 7 wide, sx is about 1.286 and target column 1 covers 1.286 to
                // 2.571: source column 1 weighs 0.714 and column 2 weighs 0.571. The weights add
                // up to sx * sy, the divisor below.
                const double weight = overlap (x * sx, (x + 1) * sx, i) * overlap (y * sy, (y + 1) * sy, j);
                const auto c = image.getPixelAt (i, j);
                sums[0] += weight * c.getRed();
                sums[1] += weight * c.getGreen();
                sums[2] += weight * c.getBlue();
            }
        const auto mean = [&] (double sum) { return (juce::uint8) std::lround (sum / (sx * sy)); };
        return juce::Colour::fromRGB (mean (sums[0]), mean (sums[1]), mean (sums[2]));
    });
}

// Gives decodeScaled the same signature as decode. Data that decode refuses is asked for at 1 by
// 1, a size no picture is too small for, so a refusal comes from the data and not from the target.
juce::Image decodeAtHalf (const void* data, size_t size)
{
    const auto whole = tarvo::ui::runs::decode (data, size);
    return whole.isValid() ? tarvo::ui::runs::decodeScaled (data, size, (whole.getWidth() + 1) / 2, (whole.getHeight() + 1) / 2)
                           : tarvo::ui::runs::decodeScaled (data, size, 1, 1);
}

using Decoder = juce::Image (*) (const void*, size_t);
constexpr std::pair<const char*, Decoder> kDecoders[] { { "whole", tarvo::ui::runs::decode }, { "scaled", decodeAtHalf } };
} // namespace

TEST (PanelRuns, PicturesComeBackPixelForPixel)
{
    juce::Random random (3);
    struct Case
    {
        const char* name;
        int w, h;
        Paint paint;
    };
    // In the row-end case an odd row ends in five white pixels and the next starts with three
    // more, so a run carried over the row boundary would show. The 700 red pixels need a count
    // above 127, the most that seven bits hold.
    const Case cases[] {
        { "one pixel", 1, 1, [] (int, int) { return juce::Colour (0xff102030); } },
        { "one colour", 300, 7, [] (int, int) { return juce::Colour (0xffc8c4b8); } },
        { "rows of one colour each, as a brushed face", 200, 40,
          [] (int, int y) { return juce::Colour::fromRGB ((juce::uint8) (y * 5), 90, (juce::uint8) (255 - y)); } },
        { "no two neighbours alike", 130, 9,
          [] (int x, int y) { return juce::Colour::fromRGB ((juce::uint8) x, (juce::uint8) (x * 7 + y), (juce::uint8) y); } },
        { "runs that end at the row's end and start the next", 17, 12,
          [] (int x, int y) { return x >= 12 || (y % 2 == 0 && x < 3) ? juce::Colours::white : juce::Colour (0xff000000u + (juce::uint32) (x * 0x010203)); } },
        { "noise", 257, 33,
          [&random] (int, int) { return juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u); } },
        { "a run longer than a varint's first byte counts", 1000, 3,
          [] (int x, int) { return x < 700 ? juce::Colours::red : juce::Colours::blue; } },
    };
    for (const auto& c : cases)
    {
        const auto image = picture (c.w, c.h, c.paint);
        expectSamePixels (image, roundTrip (image), c.name);
    }
}

TEST (PanelRuns, ScaledPicturesAreTheMeansOfTheAreasTheyCover)
{
    juce::Random random (5);
    const auto noise = [&random] (int, int) { return juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u); };
    struct Case
    {
        const char* name;
        int w, h, tw, th;
        bool halvedFirst; // a target at most half the size: the means of two-by-two blocks, scaled
    };
    // Halving applies only when both sides shrink to half or less, so 20 by 4 to 7 by 4 is not
    // halved. With odd sides the choice shows in the result: 11 by 7 becomes 6 by 4 blocks first,
    // and the lone last column then weighs as much as a full pair.
    const Case cases[] { { "the same size", 12, 5, 12, 5, false },
                         { "one pixel", 1, 1, 1, 1, false },
                         { "to one pixel", 7, 3, 1, 1, true },
                         { "by two and a half, as the opening panel", 25, 15, 10, 6, true },
                         { "pixels shared by two", 9, 7, 7, 5, false },
                         { "across only", 20, 4, 7, 4, false },
                         { "odd sides halved", 33, 9, 16, 4, true },
                         { "a lone last row and column", 11, 7, 5, 3, true } };
    for (const auto& c : cases)
    {
        const auto image = picture (c.w, c.h, noise);
        const auto data = tarvo::ui::runs::encode (image);
        const auto source = c.halvedFirst ? blockMeans (image) : image;
        // The tolerance of 1 leaves room for rounding, as the halved reference is rounded once per
        // block and again per target pixel.
        expectNearPixels (areaMeans (source, c.tw, c.th), tarvo::ui::runs::decodeScaled (data.getData(), data.getSize(), c.tw, c.th),
                          1, c.name);
    }
    const auto image = picture (8, 6, noise);
    const auto data = tarvo::ui::runs::encode (image);
    // Here the blocks are already the target size, so no second scaling blurs the comparison and
    // it can be exact.
    expectSamePixels (blockMeans (image), tarvo::ui::runs::decodeScaled (data.getData(), data.getSize(), 4, 3), "exact halves");
    // Wider than the source, taller than it, and a zero on each side: a target may neither enlarge
    // nor be empty.
    for (auto [tw, th] : { std::pair { 9, 6 }, { 8, 7 }, { 0, 3 }, { 4, 0 } })
        EXPECT_FALSE (tarvo::ui::runs::decodeScaled (data.getData(), data.getSize(), tw, th).isValid()) << tw << " x " << th;
    const auto white = picture (6, 4, [] (int, int) { return juce::Colours::white; });
    const auto full = tarvo::ui::runs::encode (white);
    // Going from 6 by 4 to 5 by 3 uses fractional weights, whose sum must neither fall short and
    // give 254 nor overflow the channel.
    EXPECT_EQ (tarvo::ui::runs::decodeScaled (full.getData(), full.getSize(), 5, 3).getPixelAt (2, 1).getARGB(), 0xffffffffu)
        << "a full channel stays full";
}

TEST (PanelRuns, DataThatIsNotWholeAndExactGivesNoPicture)
{
    // The left half is one colour and the right half changes at each pixel, so the cuts below fall
    // in repeated as well as in varied stretches.
    const auto image = picture (40, 6, [] (int x, int y) { return x < 20 ? juce::Colours::green : juce::Colour::fromRGB ((juce::uint8) x, 0, (juce::uint8) y); });
    const auto data = tarvo::ui::runs::encode (image);
    const auto* bytes = static_cast<const char*> (data.getData());
    juce::MemoryBlock longer (data);
    longer.append ("\0", 1);
    for (auto [name, decode] : kDecoders)
    {
        for (size_t n = 0; n < data.getSize(); ++n)
            ASSERT_FALSE (decode (bytes, n).isValid()) << name << ", cut to " << n << " bytes";
        EXPECT_FALSE (decode (longer.getData(), longer.getSize()).isValid()) << name << ", a byte after the last row";
    }

    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // Sizes are four bytes, lowest first, and a count's low bit tells a run from literals, with
    // the rest being the length less one. So 5 is a run of three in a row two wide, and 2 is two
    // literals in a row one wide. The first case is whole but for its fourth byte.
    const Case cases[] {
        { "no magic", { 'T', 'P', 'R', '0', 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3 } },
        { "no width", { 'T', 'P', 'R', '1', 0, 0, 0, 0, 1, 0, 0, 0 } },
        { "a side beyond any picture", { 'T', 'P', 'R', '1', 0, 0, 0, 0x40, 1, 0, 0, 0, 1, 1, 2, 3 } },
        { "a run past the row's end", { 'T', 'P', 'R', '1', 2, 0, 0, 0, 1, 0, 0, 0, 5, 1, 2, 3 } },
        { "literals past the row's end", { 'T', 'P', 'R', '1', 1, 0, 0, 0, 1, 0, 0, 0, 2, 1, 2, 3, 4, 5, 6 } },
        { "a count that never ends", { 'T', 'P', 'R', '1', 1, 0, 0, 0, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01 } },
    };
    for (const auto& c : cases)
        for (auto [name, decode] : kDecoders)
            EXPECT_FALSE (decode (c.bytes.data(), c.bytes.size()).isValid()) << name << ", " << c.name;
    // The count 3 is a run of two, exactly the row's width, which shows that the refusals above
    // are not due to the hand-written layout. The colour's bytes come in the order red, green,
    // blue.
    const std::vector<unsigned char> good { 'T', 'P', 'R', '1', 2, 0, 0, 0, 1, 0, 0, 0, 3, 1, 2, 3 };
    EXPECT_EQ (tarvo::ui::runs::decode (good.data(), good.size()).getPixelAt (1, 0).getARGB(), 0xff010203u)
        << "the same bytes, whole and exact";
}
