// The memory a window drag leaves held: the editor painted at 50 sizes one after another.
#include "DragFigure.h"

#include "ScratchHome.h"
#include "project/PluginProcessor.h"
#include "ui/editor/SkinEditor.h"

#include <malloc.h>

#include <cstdio>
#include <memory>

namespace bench
{
namespace
{
constexpr int kSizes = 50;
constexpr int kFirstWidth = 1380, kWidthStep = 23; // 1380 to 2507 px wide

// The sum adds the bytes in mapped regions to the bytes in use in the arenas, because glibc serves
// large blocks, such as big images, by mapping them and leaves them out of uordblks.
double heapMb()
{
    const auto m = mallinfo2();
    return (double) (m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

using Editor = tarvo::ui::panel::SkinEditor;

void paintAt (Editor& editor, int width)
{
    // The height follows the width at the ratio 790 to 1350: 1380 px gives 807.56, rounded to 808.
    editor.setSize (width, juce::roundToInt (width * 790.0 / 1350.0));
    const auto shot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    juce::ignoreUnused (shot);
}
} // namespace

void printDragFigure()
{
    ScratchHome home;
    // The type is set only around the construction, since the processor's constructor picks it up,
    // and is put back for later ones.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto processor = std::make_unique<TarvoAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    std::unique_ptr<Editor> editor (static_cast<Editor*> (processor->createEditor()));
    // A first paint before the baseline keeps one-time allocations out of the growth.
    paintAt (*editor, 1350);
    const double before = heapMb();
    int width = kFirstWidth;
    // The width is assigned inside the call so that the report can name the last one, 1380 + 49 *
    // 23 = 2507.
    for (int i = 0; i < kSizes; ++i)
        paintAt (*editor, width = kFirstWidth + i * kWidthStep);
    const double after = heapMb();
    const auto panel = editor->panelBounds();
    const double picture = 3.0 * panel.getWidth() * panel.getHeight() / (1024.0 * 1024.0);
    std::printf ("editor drag: %d sizes from %d to %d px wide hold %.1f MB more than before it "
                 "(one panel picture at the last size: %.1f MB)\n\n",
                 kSizes, kFirstWidth, width, after - before, picture);
}
} // namespace bench
