// A host's state wide at its root against the same elements one level down.
#include "WideStateFigure.h"

#include "KitRun.h"
#include "editing/XmlChildren.h"
#include "machines/ParamIds.h"
#include "project/PluginProcessor.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace bench
{
namespace
{
constexpr int kSizes[] = { 10000, 25000, 160000 };
constexpr int kSteps = 3; // undo and redo pairs, medians

template <typename Action>
double milliseconds (Action&& action)
{
    const double start = threadCpuSeconds();
    action();
    return 1000.0 * (threadCpuSeconds() - start);
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// A new instance's state with `count` elements "n" of the host's: under the root, or
// under one element "hostdata" that is the root's last child.
juce::MemoryBlock stateWithElements (int count, bool underRoot)
{
    auto maker = std::make_unique<TarvoAudioProcessor>();
    maker->getWorker().setAutoService (false);
    juce::MemoryBlock saved;
    maker->getStateInformation (saved);
    auto document = tarvo::StateDocument::unpack (saved.getData(), (int) saved.getSize());
    auto* parent = underRoot ? document.get() : document->createNewChildElement ("hostdata");
    {
        tarvo::ChildAppender children (*parent);
        for (int i = 0; i < count; ++i)
            children.add ("n").setAttribute ("v", i);
    }
    saved.reset();
    tarvo::StateDocument::pack (*document, saved);
    return saved;
}

struct WideFigures
{
    double megabytes = 0.0, load = 0.0, capture = 0.0;
    std::vector<double> undos, redos;
};

WideFigures wideFigures (int count, bool underRoot)
{
    WideFigures f;
    const auto state = stateWithElements (count, underRoot);
    f.megabytes = (double) state.getSize() / (1024.0 * 1024.0);
    auto owned = std::make_unique<TarvoAudioProcessor>();
    auto& p = *owned;
    p.getWorker().setAutoService (false);
    auto& undo = p.getUndo();
    f.load = milliseconds ([&] {
        p.setStateInformation (state.getData(), (int) state.getSize());
        undo.captureSnapshot(); // the message thread takes the load's step
    });
    p.getParameterTree().getParameter (tarvo::ParamIds::masterGain)->setValueNotifyingHost (0.3f);
    f.capture = milliseconds ([&] { undo.captureSnapshot(); });
    for (int i = 0; i < kSteps; ++i)
    {
        f.undos.push_back (milliseconds ([&] { undo.undo(); }));
        f.redos.push_back (milliseconds ([&] { undo.redo(); }));
    }
    return f;
}
} // namespace

void printWideStateFigures()
{
    std::printf ("host elements under the root / under one element (CPU ms; undo and redo medians of %d)\n", kSteps);
    for (const int count : kSizes)
        for (const bool underRoot : { true, false })
        {
            const auto f = wideFigures (count, underRoot);
            std::printf ("  %7d %-13s %5.2f MB  load %9.2f  capture %8.2f  undo %9.2f  redo %9.2f\n", count,
                         underRoot ? "under root" : "under one", f.megabytes, f.load, f.capture, median (f.undos),
                         median (f.redos));
            std::fflush (stdout);
        }
    std::printf ("\n");
}
} // namespace bench
