#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace tarvo::ui
{
// A graphics context that draws nothing and keeps a print of what a paint
// draws: one mark per drawing operation, with the area it covers (in the
// context's device pixels, within the clip) and a hash of the operation and of
// the state it ran in (transform, clip, fill, opacity, font). Two prints of the
// same paint tell where the drawing changed, so that a tick repaints that and
// only when it changed. Texts laid out in a box are hashed as they are, not
// laid out; images by their pixel data's identity. Message thread.
class DrawingPrint : public juce::LowLevelGraphicsContext
{
public:
    struct Mark
    {
        juce::Rectangle<int> area;
        std::uint64_t hash;
        bool operator== (const Mark& o) const noexcept { return area == o.area && hash == o.hash; }
    };

    // A print of a paint into the given device area, at a pixel density.
    explicit DrawingPrint (juce::Rectangle<int> area, float pixelScale = 1.0f);

    const std::vector<Mark>& marks() const noexcept { return drawn; }
    // One hash of every mark.
    std::uint64_t wholeHash() const noexcept;
    // The areas where two prints differ: of the marks that differ, each print's;
    // from the first mark on that has no counterpart, all that follow.
    static juce::RectangleList<int> changes (const DrawingPrint& before, const DrawingPrint& after);

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override { addTransform (juce::AffineTransform::translation (o)); }
    void addTransform (const juce::AffineTransform& t) override;
    float getPhysicalPixelScaleFactor() override { return pixels; }
    bool clipToRectangle (const juce::Rectangle<int>& r) override;
    bool clipToRectangleList (const juce::RectangleList<int>& list) override;
    void excludeClipRectangle (const juce::Rectangle<int>& r) override;
    void clipToPath (const juce::Path& path, const juce::AffineTransform& t) override;
    void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& t) override;
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override { return state.clip.isEmpty(); }
    void saveState() override { saved.push_back (state); }
    void restoreState() override;
    void beginTransparencyLayer (float opacity) override;
    void endTransparencyLayer() override;
    void setFill (const juce::FillType& fill) override;
    void setOpacity (float opacity) override;
    void setInterpolationQuality (juce::Graphics::ResamplingQuality quality) override;
    void fillRect (const juce::Rectangle<int>& r, bool replace) override;
    void fillRect (const juce::Rectangle<float>& r) override;
    void fillRectList (const juce::RectangleList<float>& list) override;
    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override;
    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override;
    void drawLine (const juce::Line<float>& line) override;
    void setFont (const juce::Font& f) override;
    const juce::Font& getFont() override { return state.font; }
    void drawGlyph (int glyph, const juce::AffineTransform& t) override;
    bool drawTextLayout (const juce::AttributedString& text, const juce::Rectangle<float>& box) override;

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Rectangle<int> clip;
        juce::Font font;
        std::uint64_t hash = 0; // of everything above and of the fill, opacity and clip steps
    };

    // Folds a step of the state into its hash.
    void stateStep (std::uint64_t step);
    // A drawing operation over a rectangle of the current user space.
    void mark (juce::Rectangle<float> userArea, std::uint64_t operation);
    juce::Rectangle<int> toDevice (juce::Rectangle<float> r) const;

    float pixels;
    State state;
    std::vector<State> saved;
    std::vector<Mark> drawn;
};

// Whether a paint goes to a print rather than to pixels.
inline bool isPrint (juce::Graphics& g) { return dynamic_cast<DrawingPrint*> (&g.getInternalContext()) != nullptr; }

// Prints a component's whole paint, its children's included, in its own pixels.
DrawingPrint printOf (juce::Component& component);
} // namespace tarvo::ui
