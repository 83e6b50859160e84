// The panel pictures the process keeps: a few, by theme and size, the last used,
// shared by every editor of the process.
#include "EditorTestAccess.h"
#include "ui/editor/PanelImages.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>

#include <algorithm>

using tarvo::test::EditorRig;
using tarvo::ui::kKeptPanelPictures;
using tarvo::ui::panelPictures;

namespace
{
// The pixel bytes of an RGB picture, its rows padded to four bytes.
size_t rgbBytes (int w, int h) { return (size_t) ((3 * w + 3) & ~3) * (size_t) h; }

int heightFor (int width) { return juce::roundToInt (width * 790.0 / 1350.0); }

// Paints the editor at this size and display density; the bytes of its panel picture.
size_t paintAt (tarvo::ui::panel::SkinEditor& editor, int width, float density)
{
    editor.setSize (width, heightFor (width));
    const auto shot = editor.createComponentSnapshot (editor.getLocalBounds(), true, density);
    juce::ignoreUnused (shot);
    const auto panel = editor.panelBounds();
    return rgbBytes (juce::roundToInt ((float) panel.getWidth() * density),
                     juce::roundToInt ((float) panel.getHeight() * density));
}
} // namespace

TEST (PanelPictures, PictureCacheKeepsTheLastUsedUpToItsCapacity)
{
    tarvo::ui::PictureCache cache (2);
    int made = 0;
    const auto picture = [&made] (int w) {
        return [&made, w] {
            ++made;
            return juce::Image (juce::Image::RGB, w, 2, true, juce::SoftwareImageType());
        };
    };
    cache.get (false, 10, 2, picture (10));
    cache.get (true, 10, 2, picture (10));
    EXPECT_EQ (made, 2) << "each theme has its own picture";
    cache.get (false, 10, 2, picture (10));
    EXPECT_EQ (made, 2) << "kept";
    cache.get (false, 20, 2, picture (20));
    EXPECT_EQ (cache.count(), 2);
    EXPECT_EQ (cache.bytes(), rgbBytes (10, 2) + rgbBytes (20, 2));
    cache.get (false, 10, 2, picture (10));
    EXPECT_EQ (made, 3) << "the light one was used last";
    cache.get (true, 10, 2, picture (10));
    EXPECT_EQ (made, 4) << "the dark one had left";
    cache.get (false, 5, 2, [] { return juce::Image(); });
    EXPECT_EQ (cache.count(), 2) << "an invalid picture is not kept";
    EXPECT_EQ (cache.made(), 5);
}

// A window drag through dozens of sizes, some drawn at twice the density (above the
// picture's own size), keeps a few pictures; the next editor at the last size, and a
// second instance beside it, decode nothing.
TEST (PanelPictures, AWindowDragKeepsAFewPicturesAndTheNextEditorDecodesNothing)
{
    EditorRig rig;
    auto& pictures = panelPictures();
    size_t largest = 0;
    int width = 0;
    for (int i = 0; i < 36; ++i)
    {
        width = 844 + 48 * i; // up to 2524
        largest = std::max (largest, paintAt (*rig.editor, width, i % 6 == 4 ? 2.0f : 1.0f));
        ASSERT_LE (pictures.count(), kKeptPanelPictures) << width << " px wide";
    }
    ASSERT_GT (largest, rgbBytes (3376, 1864)) << "some sizes were above the picture's";
    EXPECT_LE (pictures.bytes(), (size_t) kKeptPanelPictures * largest);

    const int made = pictures.made();
    rig.editor.reset();
    rig.editor.reset (static_cast<tarvo::ui::panel::SkinEditor*> (rig.processor.createEditor()));
    paintAt (*rig.editor, width, 1.0f);
    EXPECT_EQ (pictures.made(), made) << "the next editor at the same size";

    EditorRig second;
    paintAt (*second.editor, width, 1.0f);
    EXPECT_EQ (pictures.made(), made) << "a second instance at the same size";
}
