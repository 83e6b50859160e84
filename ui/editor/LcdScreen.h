#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <vector>

// The panel's 128 x 64 LCD with three inks (0 off, 1 dim, 2 bright): a pixel
// raster and a list of recorded drawing operations. Built for one paint on
// the message thread.
namespace tarvo::lcd
{
constexpr int kWidth = 128;
constexpr int kHeight = 64;

// One glyph of the 3 x 5 font: five rows, top first; bit 2 the left column.
struct Glyph
{
    char c;
    std::uint8_t rows[5];
};

extern const std::array<Glyph, 35> kFont3x5; // digits, A..I, K..Y and >
extern const std::array<Glyph, 5> kSigns;    // . - + : /
extern const std::array<const char*, 11> kRing; // 11 x 11, '#' lit

// The glyph of a character (its code truncated to 8 bits), null when the font has none.
const Glyph* glyphFor (juce::juce_wchar c) noexcept;

class Screen
{
public:
    enum class Anchor : std::uint8_t { left, centre, right };
    enum class Kind : std::uint8_t { fill, frame, hLine, vLine, ring, needle, text };

    // One recorded primitive, in LCD pixels. Lines keep their length in w or h;
    // a needle its angle in w; a text the width of its zone in w (0 none) and
    // its size factor in h (0 meaning 1).
    struct Trace
    {
        Kind kind = Kind::fill;
        float x = 0, y = 0, w = 0, h = 0;
        std::uint8_t ink = 0;
        int step = 1;
        juce::String text;
        int scale = 1;
        Anchor anchor = Anchor::left;
    };

    using Pixels = std::array<std::uint8_t, (size_t) (kWidth * kHeight)>;

    // vector: primitives record traces and write no pixel.
    explicit Screen (bool vector = false) : vectorMode (vector) {}

    void fill (int x, int y, int w, int h, std::uint8_t ink);
    void frame (int x, int y, int w, int h, std::uint8_t ink);
    // Lines of `length` pixels to the right of / below (x, y); step 2 dotted.
    void hLine (int x, int y, int length, std::uint8_t ink, int step = 1);
    void vLine (int x, int y, int length, std::uint8_t ink, int step = 1);
    // Upper-cased text with its top-left at (x, y); the width it takes.
    int text (int x, int y, const juce::String& s, std::uint8_t ink, int scale = 1, float size = 1.0f);
    // A text that vector mode places in [zoneX, zoneX + zoneWidth) by the anchor; raster mode at (x, y).
    void textIn (int x, int y, const juce::String& s, std::uint8_t ink, int zoneX, int zoneWidth, Anchor anchor,
                 int scale = 1);
    // A bright box with s in ink 0 inside.
    void inverse (int x, int y, int w, int h, const juce::String& s, bool centred, int scale = 1);
    void ring (int cx, int cy, std::uint8_t ink);
    // A knob needle from (cx, cy) towards angle (radians, clockwise on screen).
    void needle (int cx, int cy, float angle, std::uint8_t ink);
    void glyph (int x, int y, juce::juce_wchar c, std::uint8_t ink, int scale = 1);
    // One raster pixel, skipped off screen.
    void setPixel (int x, int y, std::uint8_t ink) noexcept;

    std::uint8_t pixel (int x, int y) const noexcept;
    const Pixels& pixels() const noexcept { return raster; }
    const std::vector<Trace>& traces() const noexcept { return recorded; }
    bool isVector() const noexcept { return vectorMode; }
    // Every field and text of every trace, in order (what a cache compares).
    juce::String traceSignature() const;

    // The raster pass: glow runs 0.8 units lower, then dim runs, then bright runs.
    void blit (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour bright, juce::Colour dim,
               juce::Colour glow) const;

private:
    void record (Trace t) { recorded.push_back (std::move (t)); }
    void fillRuns (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour, int ink, float dy) const;

    bool vectorMode;
    Pixels raster {};
    std::vector<Trace> recorded;
};
} // namespace tarvo::lcd
