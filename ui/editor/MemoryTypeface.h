#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace tarvo::ui
{
// A typeface read from font file bytes in memory with its own FreeType instance,
// outlines and advances as the framework's own FreeType typeface gives them, but
// without the framework's list of the system's fonts, which scans every font file
// on its first use. A character the font lacks gets the font's missing-glyph box.
// The bytes must outlive the typeface. Message thread.
class MemoryTypeface : public juce::CustomTypeface
{
public:
    // Null when the bytes are no font FreeType reads.
    static juce::Typeface::Ptr create (const void* data, size_t size);
    ~MemoryTypeface() override;

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override;

private:
    struct Face;
    explicit MemoryTypeface (std::unique_ptr<Face> face);
    std::unique_ptr<Face> face;
};
} // namespace tarvo::ui
