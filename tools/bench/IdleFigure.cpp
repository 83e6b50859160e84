// An open, silent instance: what its editor's ticks cost, what its editor's
// ticks and paints cost while a pattern plays, and what the instance costs with
// its editor closed.
#include "IdleFigure.h"

#include "KitRun.h"
#include "project/PluginProcessor.h"
#include "ui/editor/LcdWindowPresses.h"
#include "ui/editor/ScreenPaints.h"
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
constexpr double kPlayingRate = 48000.0;
constexpr int kPlayingSeconds = 30;

// Leaves a window of the editor open, as the user does.
using Opening = std::function<void (tarvo::ui::panel::SkinEditor&)>;

// The panel's and the bar's ticks (and the open project window's) on an editor
// with nothing changing, on the injected clock, after `open` left a window open.
void printEditorTickFigure (const juce::String& what, const Opening& open)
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
    std::printf ("idle editor%s: a tick %.1f us (%d a second: %.3f %% of a core), %d panel repaints in %d ticks\n", what.toRawUTF8(),
                 1.0e6 * perTick, tarvo::ui::panel::SkinEditor::kTickHz,
                 100.0 * perTick * tarvo::ui::panel::SkinEditor::kTickHz, editor.fullRepaintCount() - repaints,
                 kEditorTicks);
}

// Calls the figure with no window open, then with each page of the project
// window and each LCD window left open.
void forEachOpening (const std::function<void (const juce::String& what, const Opening& open)>& figure)
{
    using tarvo::ui::panel::SkinEditor;
    figure ({}, [] (SkinEditor&) {});
    for (int p = 0; p < tarvo::ui::project::kPages; ++p)
        figure (juce::String (", project window on ") + tarvo::ui::project::kTabLabels[(size_t) p], [p] (SkinEditor& e) {
            e.getTopBar().getHooks().onProject();
            e.getProjectWindow().showPage ((tarvo::ui::project::Page) p);
        });
    for (const auto& w : tarvo::ui::panel::kLcdWindowPresses)
        figure (juce::String (", LCD window ") + w.name, [&w] (SkinEditor& e) {
            for (const auto* id : w.presses)
                for (const bool down : { true, false })
                    if (id != nullptr)
                        e.parts().inputs().pressRoad().pressCommand (id, down);
        });
}

// The editor at its opening size with every step of every track playing, its
// window left open by `open`, on the injected clock: the audio in blocks of 512
// and the processor's tick every 25 ms (not counted), then the panel's tick, the
// bar's and the project window's at their periods and the screen's paints of what
// they asked (counted: the message thread's share of the window).
void printPlayingFigure (const juce::String& what, const Opening& open)
{
    using tarvo::ui::panel::SkinEditor;
    auto processor = std::make_unique<TarvoAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> owner (processor->createEditor());
    auto& editor = dynamic_cast<SkinEditor&> (*owner);
    auto& project = editor.getProjectWindow();
    juce::uint32 now = 1000;
    processor->getClock().setSource ([&now] { return now; });
    processor->getWorker().setAutoService (false);
    processor->prepareToPlay (kPlayingRate, kBlock);
    startBusyPattern (*processor);
    open (editor);
    tarvo::ui::panel::ScreenPaints screen (editor);
    editor.repaint();

    juce::AudioBuffer<float> buffer (std::max (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels()), kBlock);
    long long frames = 0;
    double cpu = 0.0;
    const auto run = [&] (int ms) {
        for (const juce::uint32 end = now + (juce::uint32) ms; now < end;)
        {
            for (++now; (double) frames < kPlayingRate * (now - 1000) / 1000.0; frames += kBlock)
            {
                buffer.clear();
                juce::MidiBuffer midi;
                processor->processBlock (buffer, midi);
            }
            if (now % TarvoAudioProcessor::kTickMs == 0)
                processor->tick();
            const bool panelTick = now % kTickMs == 0, barTick = now % (juce::uint32) editor.getTopBar().tickIntervalMs() == 0;
            const bool windowTick = project.isVisible() && project.tickPeriodMs() > 0 && now % (juce::uint32) project.tickPeriodMs() == 0;
            if (! (panelTick || barTick || windowTick))
                continue;
            const double before = threadCpuSeconds();
            if (panelTick)
                editor.tick (now);
            if (barTick)
                editor.getTopBar().tick();
            if (windowTick)
                project.tick();
            if (panelTick)
                screen.paint();
            cpu += threadCpuSeconds() - before;
        }
    };
    run (kSettleMs);
    cpu = 0.0;
    const int paints = screen.paintCount(), panelPaints = editor.paintCount(), windowPaints = project.paintCount();
    run (kPlayingSeconds * 1000);
    std::printf ("playing editor%s: %.3f %% of a core for the ticks and paints, %d screen paints (%d of the panel, %d of the "
                 "project window) in %d s\n",
                 what.toRawUTF8(), 100.0 * cpu / kPlayingSeconds, screen.paintCount() - paints,
                 editor.paintCount() - panelPaints, project.paintCount() - windowPaints, kPlayingSeconds);
}
} // namespace

void printIdleFigure (int seconds)
{
    // The instance writes its user files (learned MIDI, shortcuts, factory presets) into a home of its own.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tarvo-idle", "", false);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    forEachOpening (printEditorTickFigure);
    forEachOpening (printPlayingFigure);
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
