// The panel pictures' embedded form: pictures come back pixel for pixel, and data
// that is not whole and exact gives no picture.
#include "ui/editor/PanelImages.h"
#include "ui/editor/PanelRuns.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Paint = std::function<juce::Colour (int x, int y)>;

juce::Image picture (int w, int h, const Paint& paint)
{
    juce::Image image (juce::Image::RGB, w, h, false, juce::SoftwareImageType());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, paint (x, y));
    return image;
}

void expectSamePixels (const juce::Image& a, const juce::Image& b, const char* name)
{
    ASSERT_TRUE (b.isValid()) << name;
    ASSERT_EQ (b.getFormat(), juce::Image::RGB) << name;
    ASSERT_EQ (a.getBounds(), b.getBounds()) << name;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            ASSERT_EQ (a.getPixelAt (x, y).getARGB(), b.getPixelAt (x, y).getARGB()) << name << " at " << x << "," << y;
}

juce::Image roundTrip (const juce::Image& image)
{
    const auto data = tarvo::ui::runs::encode (image);
    return tarvo::ui::runs::decode (data.getData(), data.getSize());
}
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

TEST (PanelRuns, DataThatIsNotWholeAndExactGivesNoPicture)
{
    const auto image = picture (40, 6, [] (int x, int y) { return x < 20 ? juce::Colours::green : juce::Colour::fromRGB ((juce::uint8) x, 0, (juce::uint8) y); });
    const auto data = tarvo::ui::runs::encode (image);
    const auto* bytes = static_cast<const char*> (data.getData());
    for (size_t n = 0; n < data.getSize(); ++n)
        ASSERT_FALSE (tarvo::ui::runs::decode (bytes, n).isValid()) << "cut to " << n << " bytes";

    juce::MemoryBlock longer (data);
    longer.append ("\0", 1);
    EXPECT_FALSE (tarvo::ui::runs::decode (longer.getData(), longer.getSize()).isValid()) << "a byte after the last row";

    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] {
        { "no magic", { 'T', 'P', 'R', '0', 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3 } },
        { "no width", { 'T', 'P', 'R', '1', 0, 0, 0, 0, 1, 0, 0, 0 } },
        { "a side beyond any picture", { 'T', 'P', 'R', '1', 0, 0, 0, 0x40, 1, 0, 0, 0, 1, 1, 2, 3 } },
        { "a run past the row's end", { 'T', 'P', 'R', '1', 2, 0, 0, 0, 1, 0, 0, 0, 5, 1, 2, 3 } },
        { "literals past the row's end", { 'T', 'P', 'R', '1', 1, 0, 0, 0, 1, 0, 0, 0, 2, 1, 2, 3, 4, 5, 6 } },
        { "a count that never ends", { 'T', 'P', 'R', '1', 1, 0, 0, 0, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01 } },
    };
    for (const auto& c : cases)
        EXPECT_FALSE (tarvo::ui::runs::decode (c.bytes.data(), c.bytes.size()).isValid()) << c.name;
    const std::vector<unsigned char> good { 'T', 'P', 'R', '1', 2, 0, 0, 0, 1, 0, 0, 0, 3, 1, 2, 3 };
    EXPECT_EQ (tarvo::ui::runs::decode (good.data(), good.size()).getPixelAt (1, 0).getARGB(), 0xff010203u)
        << "the same bytes, whole and exact";
}
