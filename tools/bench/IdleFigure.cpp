// An open, silent instance: what its editor's ticks cost, and what the instance
// costs with its editor closed.
#include "IdleFigure.h"

#include "KitRun.h"
#include "project/PluginProcessor.h"
#include "ui/editor/LcdWindowPresses.h"
#include "ui/editor/SkinEditor.h"
#include "ui/project/ProjectPages.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace bench
{
namespace
{
constexpr int kSettleMs = 5000;
constexpr int kEditorTicks = 3000;
constexpr juce::uint32 kTickMs = 1000 / tarvo::ui::panel::SkinEditor::kTickHz;
constexpr int kTicksPerBarTick = 4; // the bar ticks at 8 Hz

// The panel's and the bar's ticks (and the open project window's) on an editor
// with nothing changing, on the injected clock, after `open` left a window open.
void printEditorTickFigure (const char* what, const std::function<void (tarvo::ui::panel::SkinEditor&)>& open)
{
    auto processor = std::make_unique<TarvoAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> owner (processor->createEditor());
    auto& editor = dynamic_cast<tarvo::ui::panel::SkinEditor&> (*owner);
    juce::uint32 now = 1000;
    const auto ticks = [&] (int n) {
        for (int i = 0; i < n; ++i)
        {
            editor.tick (now += kTickMs);
            if (i % kTicksPerBarTick == 0)
            {
                editor.getTopBar().tick();
                editor.getProjectWindow().tick();
            }
        }
    };
    open (editor);
    ticks (tarvo::ui::panel::SkinEditor::kTickHz * 5); // settles: the opening's message ends
    const int repaints = editor.fullRepaintCount();
    const double before = threadCpuSeconds();
    ticks (kEditorTicks);
    const double perTick = (threadCpuSeconds() - before) / kEditorTicks;
    std::printf ("idle editor%s: a tick %.1f us (%d a second: %.3f %% of a core), %d panel repaints in %d ticks\n", what,
                 1.0e6 * perTick, tarvo::ui::panel::SkinEditor::kTickHz,
                 100.0 * perTick * tarvo::ui::panel::SkinEditor::kTickHz, editor.fullRepaintCount() - repaints,
                 kEditorTicks);
}

// The same with each page of the project window and each LCD window left open.
void printOpenWindowFigures()
{
    using tarvo::ui::panel::SkinEditor;
    for (int p = 0; p < tarvo::ui::project::kPages; ++p)
        printEditorTickFigure ((juce::String (", project window on ") + tarvo::ui::project::kTabLabels[(size_t) p]).toRawUTF8(),
                               [p] (SkinEditor& e) {
                                   e.getTopBar().getHooks().onProject();
                                   e.getProjectWindow().showPage ((tarvo::ui::project::Page) p);
                               });
    for (const auto& w : tarvo::ui::panel::kLcdWindowPresses)
        printEditorTickFigure ((juce::String (", LCD window ") + w.name).toRawUTF8(), [&w] (SkinEditor& e) {
            for (const auto* id : w.presses)
                for (const bool down : { true, false })
                    if (id != nullptr)
                        e.parts().inputs().pressRoad().pressCommand (id, down);
        });
}
} // namespace

void printIdleFigure (int seconds)
{
    // The instance writes its user files (learned MIDI, shortcuts, factory presets) into a home of its own.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tarvo-idle", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    printEditorTickFigure ("", [] (tarvo::ui::panel::SkinEditor&) {});
    printOpenWindowFigures();
    {
        auto processor = std::make_unique<TarvoAudioProcessor>();
        double before = 0.0, cpu = 0.0;
        juce::Timer::callAfterDelay (kSettleMs, [&] { before = processCpuSeconds(); });
        juce::Timer::callAfterDelay (kSettleMs + seconds * 1000, [&] {
            cpu = processCpuSeconds() - before;
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
        juce::MessageManager::getInstance()->runDispatchLoop();
        std::printf ("idle instance, no editor, no audio: %.2f %% of a core over %d s (all threads)\n",
                     100.0 * cpu / seconds, seconds);
    }
    home.deleteRecursively();
}
} // namespace bench
