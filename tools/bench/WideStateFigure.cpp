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
constexpr int kFirstSizes[] = { 10000, 25000 }; // before the instrument's own elements
constexpr int kChangedSizes[] = { 5000, 20000 }; // N kept and N appended or removed
constexpr int kKnobSizes[] = { 100000, 400000 }; // a knob's undo and redo beside them, against one
constexpr int kSteps = 3; // undo and redo pairs, medians
constexpr int kKnobSteps = 15; // the same for a knob's turn, which costs a millisecond or two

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

enum class Where
{
    rootLast, // under the root, after the instrument's own elements
    rootFirst, // under the root, before them
    underOne, // under one element "hostdata" that is the root's last child
};

// A new instance's state with `count` elements "n" of the host's.
juce::MemoryBlock stateWithElements (int count, Where where)
{
    auto maker = std::make_unique<TarvoAudioProcessor>();
    maker->getWorker().setAutoService (false);
    juce::MemoryBlock saved;
    maker->getStateInformation (saved);
    auto document = tarvo::StateDocument::unpack (saved.getData(), (int) saved.getSize());
    std::vector<std::unique_ptr<juce::XmlElement>> own;
    if (where == Where::rootFirst)
    {
        for (const auto* child : document->getChildIterator())
            own.push_back (std::make_unique<juce::XmlElement> (*child));
        document->deleteAllChildElements();
    }
    auto* parent = where == Where::underOne ? document->createNewChildElement ("hostdata") : document.get();
    {
        tarvo::ChildAppender children (*parent);
        for (int i = 0; i < count; ++i)
            children.add ("n").setAttribute ("v", i);
        for (auto& child : own)
            children.add (std::move (child));
    }
    saved.reset();
    tarvo::StateDocument::pack (*document, saved);
    return saved;
}

struct WideFigures
{
    double megabytes = 0.0, load = 0.0, capture = -1.0; // capture: -1 when not taken
    std::vector<double> undos, redos;
};

// The states loaded one after the other, each a step (the last load timed); with one state,
// a parameter's edit captured after it. Then undo and redo pairs over the last step.
WideFigures wideFigures (const std::vector<juce::MemoryBlock>& states, int steps = kSteps)
{
    WideFigures f;
    f.megabytes = (double) states.back().getSize() / (1024.0 * 1024.0);
    auto owned = std::make_unique<TarvoAudioProcessor>();
    auto& p = *owned;
    p.getWorker().setAutoService (false);
    auto& undo = p.getUndo();
    for (const auto& state : states)
        f.load = milliseconds ([&] {
            p.setStateInformation (state.getData(), (int) state.getSize());
            undo.captureSnapshot(); // the message thread takes the load's step
        });
    if (states.size() == 1)
    {
        p.getParameterTree().getParameter (tarvo::ParamIds::masterGain)->setValueNotifyingHost (0.3f);
        f.capture = milliseconds ([&] { undo.captureSnapshot(); });
    }
    for (int i = 0; i < steps; ++i)
    {
        f.undos.push_back (milliseconds ([&] { undo.undo(); }));
        f.redos.push_back (milliseconds ([&] { undo.redo(); }));
    }
    return f;
}

void printRow (int count, const char* where, const WideFigures& f)
{
    std::printf ("  %7d %-16s %5.2f MB  load %9.2f  capture ", count, where, f.megabytes, f.load);
    if (f.capture >= 0.0)
        std::printf ("%8.2f", f.capture);
    else
        std::printf ("%8s", "-");
    std::printf ("  undo %9.2f  redo %9.2f\n", median (f.undos), median (f.redos));
    std::fflush (stdout);
}
// The undo and redo of one knob's turn beside many host elements, and the ratio to the same
// beside one (each where the many stand: after the instrument's own elements, or before them).
void printKnobFigures()
{
    std::printf ("one knob's turn undone and redone beside N host elements under the root, against one (CPU ms, medians of %d)\n",
                 kKnobSteps);
    for (const auto where : { Where::rootLast, Where::rootFirst })
    {
        const auto one = wideFigures ({ stateWithElements (1, where) }, kKnobSteps);
        const double undoOne = median (one.undos), redoOne = median (one.redos);
        for (const int count : kKnobSizes)
        {
            const auto f = wideFigures ({ stateWithElements (count, where) }, kKnobSteps);
            const double undo = median (f.undos), redo = median (f.redos);
            std::printf ("  %7d %-6s  undo %7.2f (one %5.2f, x%5.2f)  redo %7.2f (one %5.2f, x%5.2f)\n", count,
                         where == Where::rootLast ? "after" : "before", undo, undoOne, undo / std::max (undoOne, 1.0e-3),
                         redo, redoOne, redo / std::max (redoOne, 1.0e-3));
            std::fflush (stdout);
        }
    }
}
} // namespace

void printWideStateFigures()
{
    std::printf ("host elements under the root / under one element (CPU ms; undo and redo medians of %d)\n", kSteps);
    for (const int count : kSizes)
        for (const auto where : { Where::rootLast, Where::underOne })
            printRow (count, where == Where::rootLast ? "under root" : "under one",
                      wideFigures ({ stateWithElements (count, where) }));
    for (const int count : kFirstSizes)
        printRow (count, "root, first", wideFigures ({ stateWithElements (count, Where::rootFirst) }));
    // The undo of the load that appended the second half, the redo of the one that removed it.
    std::printf ("a load of N more host elements under the root, then a load of N fewer (undo and redo of the last load)\n");
    for (const int count : kChangedSizes)
    {
        const auto few = stateWithElements (count, Where::rootLast), many = stateWithElements (2 * count, Where::rootLast);
        printRow (count, "appended", wideFigures ({ few, many }));
        printRow (count, "removed", wideFigures ({ many, few }));
    }
    printKnobFigures();
    std::printf ("\n");
}
} // namespace bench
