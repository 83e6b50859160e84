// The state document's and the undo history's cost on a moderate project.
#include "StateFigure.h"
#include "WideStateFigure.h"

#include "KitRun.h"
#include "ScratchHome.h"
#include "project/PluginProcessor.h"
#include "machines/ParamIds.h"
#include "project/PresetHash.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bench
{
namespace
{
constexpr int kSteps = 16;
constexpr int kLocks = 2;
constexpr int kRuns = 7;
constexpr int kCaptures = (int) tarvo::UndoHistory::kMaxSnapshots;
constexpr int kUndos = 8;

void fillPatterns (tarvo::PatternBank& bank)
{
    for (int p = 0; p < tarvo::PatternBank::kPatterns; ++p)
    {
        for (int t = 0; t < tarvo::seq::kTracks; ++t)
            for (int s = 0; s < kSteps; ++s)
            {
                auto& step = bank.pattern (p).tracks[t].steps[s];
                step.trig = 1;
                step.velocity = 0.25f + 0.002f * (float) (p + t + s);
                for (int k = 0; k < kLocks; ++k)
                    step.setLock (k + s % 8, 0.1f * (float) (k + 1) + 0.001f * (float) p);
            }
        bank.markEdited (p);
    }
    bank.push();
}

// One small edit: a step's velocity in pattern p.
void editStep (tarvo::PatternBank& bank, int p, int n)
{
    bank.pattern (p).tracks[n % tarvo::seq::kTracks].steps[n % kSteps].velocity = 0.5f + 0.001f * (float) n;
    bank.markEdited (p);
}

template <typename Action>
double milliseconds (Action&& action)
{
    const double start = threadCpuSeconds();
    action();
    return 1000.0 * (threadCpuSeconds() - start);
}

struct FirstLoads
{
    std::vector<double> first, next;
    std::uint64_t comparisons = 0; // private instances made to compare with the preset file
};

double wallMilliseconds (const std::function<void()>& action)
{
    const double start = juce::Time::getMillisecondCounterHiRes();
    action();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

// A host's first load into a fresh instance, prepared or not, then its next load into
// the same one; wall time, as the host waits for it, whichever thread does the work.
FirstLoads firstLoads (const juce::MemoryBlock& saved, bool prepared)
{
    FirstLoads loads;
    const auto before = tarvo::presetComparisonsMade();
    for (int i = 0; i < kRuns; ++i)
    {
        auto fresh = std::make_unique<TarvoAudioProcessor>();
        if (prepared)
            fresh->prepareToPlay (48000.0, kBlock);
        for (auto* times : { &loads.first, &loads.next })
            times->push_back (wallMilliseconds ([&] { fresh->setStateInformation (saved.getData(), (int) saved.getSize()); }));
    }
    loads.comparisons = tarvo::presetComparisonsMade() - before;
    return loads;
}

// The states a host hands a fresh instance: a new instance's own, the big project, the
// big project saved as a preset file in the preset folder then loaded whole from it, and
// that with one step edited since.
std::vector<std::pair<const char*, juce::MemoryBlock>> hostStates()
{
    std::vector<std::pair<const char*, juce::MemoryBlock>> states;
    auto maker = std::make_unique<TarvoAudioProcessor>();
    maker->getWorker().setAutoService (false);
    maker->getStateInformation (states.emplace_back ("new instance", juce::MemoryBlock()).second);
    fillPatterns (maker->getPatterns());
    maker->getStateInformation (states.emplace_back ("big project", juce::MemoryBlock()).second);
    const juce::File preset (maker->getPresetSaving().saveNamed ("bench first load"));
    if (! maker->getPresetLoading().load (preset, tarvo::PresetPart::whole))
        std::printf ("  (the preset %s did not load)\n", preset.getFullPathName().toRawUTF8());
    maker->getStateInformation (states.emplace_back ("names a preset", juce::MemoryBlock()).second);
    editStep (maker->getPatterns(), 5, 3);
    maker->getStateInformation (states.emplace_back ("edited since", juce::MemoryBlock()).second);
    return states;
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void printFirstLoads (const std::vector<std::pair<const char*, juce::MemoryBlock>>& states)
{
    std::printf ("  first load into a fresh instance, then the next (wall ms, medians; comparisons with the preset file):\n");
    for (const auto& [name, state] : states)
    {
        std::printf ("    %-15s", name);
        for (const bool prepared : { true, false })
        {
            const auto loads = firstLoads (state, prepared);
            std::printf ("  %s %8.2f / %7.2f (%llu)", prepared ? "prepared" : "not prepared", median (loads.first),
                         median (loads.next), (unsigned long long) loads.comparisons);
        }
        std::printf ("\n");
    }
    std::printf ("\n");
}
struct UndoFigures
{
    std::vector<double> captures, undos;
    double heldMegabytes = 0.0;
};

// 64 captures, each after `edit` (given its count), the memory they hold, then undos.
UndoFigures undoFigures (tarvo::UndoHistory& undo, const std::function<void (int)>& edit)
{
    UndoFigures figures;
    for (int i = 0; i < kCaptures; ++i)
    {
        edit (i);
        figures.captures.push_back (milliseconds ([&] { undo.captureSnapshot(); }));
    }
    figures.heldMegabytes = (double) undo.heldBytes() / (1024.0 * 1024.0);
    for (int i = 0; i < kUndos; ++i)
        figures.undos.push_back (milliseconds ([&] { undo.undo(); }));
    return figures;
}

void printUndoFigures (const UndoFigures& figures, const char* edit)
{
    std::printf ("  undo capture  %9.2f ms (%s)\n", median (figures.captures), edit);
    std::printf ("  undo          %9.2f ms\n", median (figures.undos));
    std::printf ("  %d captures hold %.2f MB\n", kCaptures, figures.heldMegabytes);
}

// A host's state that keeps an element of its own with 200,000 children (about 2 MB).
juce::MemoryBlock stateWithHostElement (TarvoAudioProcessor& p)
{
    constexpr int kHostChildren = 200000;
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    const auto document = tarvo::StateDocument::unpack (saved.getData(), (int) saved.getSize());
    auto* own = document->createNewChildElement ("hostdata");
    for (int i = kHostChildren; --i >= 0;) // prepended: appending walks the list each time
    {
        auto* child = new juce::XmlElement ("n");
        child->setAttribute ("v", i);
        own->prependChildElement (child);
    }
    saved.reset();
    tarvo::StateDocument::pack (*document, saved);
    return saved;
}

// After each of 64 edits of one parameter, a capture; then undos; and the memory held.
void printHostElementFigures()
{
    auto owned = std::make_unique<TarvoAudioProcessor>();
    auto& p = *owned;
    p.getWorker().setAutoService (false);
    const auto state = stateWithHostElement (p);
    p.setStateInformation (state.getData(), (int) state.getSize());
    auto& undo = p.getUndo();
    undo.captureSnapshot(); // the load's own step
    auto* gain = p.getParameterTree().getParameter (tarvo::ParamIds::masterGain);
    const auto figures = undoFigures (undo, [gain] (int i) { gain->setValueNotifyingHost (0.2f + 0.01f * (float) (i % 50)); });
    std::printf ("state with a host element of 200,000 children; host form %.2f MB (CPU ms, medians)\n",
                 (double) state.getSize() / (1024.0 * 1024.0));
    printUndoFigures (figures, "one parameter edited");
    std::printf ("\n");
}
} // namespace

void printStateFigures()
{
    const ScratchHome home; // the preset a state names is written there
    auto owned = std::make_unique<TarvoAudioProcessor>();
    auto& p = *owned;
    p.getWorker().setAutoService (false);
    fillPatterns (p.getPatterns());

    juce::MemoryBlock saved;
    std::vector<double> saves, loads;
    for (int i = 0; i < kRuns; ++i)
    {
        saves.push_back (milliseconds ([&] {
            saved.reset();
            p.getStateInformation (saved);
        }));
        loads.push_back (milliseconds ([&] { p.setStateInformation (saved.getData(), (int) saved.getSize()); }));
    }

    const auto figures = undoFigures (p.getUndo(), [&p] (int i) { editStep (p.getPatterns(), (i * 37) % tarvo::PatternBank::kPatterns, i); });

    std::printf ("state: 128 patterns x 16 tracks x 16 steps, 2 locks each; host form %.2f MB (CPU ms, medians)\n",
                 (double) saved.getSize() / (1024.0 * 1024.0));
    std::printf ("  state save    %9.2f ms\n", median (saves));
    std::printf ("  state load    %9.2f ms\n", median (loads));
    printUndoFigures (figures, "one pattern edited");
    printFirstLoads (hostStates());
    printHostElementFigures();
    printWideStateFigures();
}
} // namespace bench
