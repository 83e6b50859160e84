#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

namespace tarvo::test
{
// A graphics context that draws nothing and records the texts painted on it: each
// text laid out in a box (as the project window's boxed texts are drawn), and the
// glyphs of every other text (a line cut with an ellipsis, a text drawn past the
// boxed path), grouped by the area that text was drawn in.
class TextRecorder : public juce::LowLevelGraphicsContext
{
public:
    struct BoxedText
    {
        juce::AttributedString text;
        juce::Rectangle<float> box;
    };
    struct OtherText
    {
        juce::Rectangle<int> area;
        juce::String glyphs; // the characters drawn, spaces left out
    };

    std::vector<BoxedText> boxed;
    std::vector<OtherText> others;

    bool drawTextLayout (const juce::AttributedString& s, const juce::Rectangle<float>& box) override
    {
        boxed.push_back ({ s, box });
        return true;
    }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override
    {
        lastArea = r;
        runOpen = false;
        return true;
    }
    void setFont (const juce::Font& f) override { font = f; }
    const juce::Font& getFont() override { return font; }
    void drawGlyph (int glyph, const juce::AffineTransform&) override
    {
        if (! runOpen)
            others.push_back ({ lastArea, {} });
        runOpen = true;
        others.back().glyphs += characterOf (glyph);
    }

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int>) override {}
    void addTransform (const juce::AffineTransform&) override {}
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    juce::Rectangle<int> getClipBounds() const override { return { -100000, -100000, 200000, 200000 }; }
    bool isClipEmpty() const override { return false; }
    void saveState() override {}
    void restoreState() override {}
    void beginTransparencyLayer (float) override {}
    void endTransparencyLayer() override {}
    void setFill (const juce::FillType&) override {}
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override {}
    void fillRect (const juce::Rectangle<float>&) override {}
    void fillRectList (const juce::RectangleList<float>&) override {}
    void fillPath (const juce::Path&, const juce::AffineTransform&) override {}
    void drawImage (const juce::Image&, const juce::AffineTransform&) override {}
    void drawLine (const juce::Line<float>&) override {}

private:
    // The character of a glyph of the current font, "?" for one outside Latin-1.
    juce::String characterOf (int glyph)
    {
        auto& known = characters[font.getTypefaceName() + font.getTypefaceStyle()];
        if (known.empty())
        {
            juce::String all;
            for (juce::juce_wchar c = 33; c < 256; ++c)
                all += juce::String::charToString (c);
            juce::Array<int> glyphs;
            juce::Array<float> xs;
            font.getGlyphPositions (all, glyphs, xs);
            for (int i = 0; i < glyphs.size(); ++i)
                known.emplace (glyphs[i], all.substring (i, i + 1));
        }
        const auto it = known.find (glyph);
        return it != known.end() ? it->second : juce::String ("?");
    }

    juce::Font font;
    juce::Rectangle<int> lastArea;
    bool runOpen = false;
    std::map<juce::String, std::map<int, juce::String>> characters;
};
} // namespace tarvo::test
