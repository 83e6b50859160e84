// The first editor of a process against the next ones: made, painted offscreen,
// the theme switched; each run in a fresh child process.
#include "EditorFigure.h"

#include "KitRun.h"
#include "ScratchHome.h"
#include "project/PluginProcessor.h"
#include "ui/editor/SkinEditor.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace bench
{
namespace
{
// An odd count gives the median a true middle: with seven runs it is the fourth smallest value.
constexpr int kProcesses = 7;
constexpr const char* kChildMode = "editor-child";

// The figures of one process, in this order.
constexpr std::array<const char*, 5> kSteps { "first editor made", "first editor painted", "other theme painted",
                                              "next editor made", "next editor painted" };

double wallSeconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

// CPU and wall milliseconds of a piece of work.
struct Cost
{
    double cpuMs = 0.0, wallMs = 0.0;
};

// The CPU time is that of all the process's threads, so it can exceed the wall time when work runs
// in parallel.
template <typename Work>
Cost measure (Work&& work)
{
    const double cpu = processCpuSeconds(), wall = wallSeconds();
    work();
    return { 1000.0 * (processCpuSeconds() - cpu), 1000.0 * (wallSeconds() - wall) };
}

using Editor = tarvo::ui::panel::SkinEditor;

void paint (Editor& editor)
{
    const auto shot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    juce::ignoreUnused (shot);
}

// Reads the text after the word "costs" as pairs of CPU and wall, so output printed before it does
// no harm: "costs 1.5 2 3 4" gives two entries. A last number without a partner is dropped, and a
// text without the word gives an empty list, which the caller rejects by its size.
std::vector<Cost> parse (const juce::String& line)
{
    std::vector<Cost> costs;
    auto numbers = juce::StringArray::fromTokens (line.fromFirstOccurrenceOf ("costs", false, false), " ", "");
    numbers.removeEmptyStrings();
    for (int i = 0; i + 1 < numbers.size(); i += 2)
        costs.push_back ({ numbers[i].getDoubleValue(), numbers[i + 1].getDoubleValue() });
    return costs;
}

// Works on its own copy, so the caller's list keeps its order. An even count takes the upper of
// the two middle values, and an empty list gives 0.
double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}
} // namespace

void printOneProcessEditorFigures()
{
    ScratchHome home;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto processor = std::make_unique<TarvoAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    std::array<Cost, kSteps.size()> costs;
    std::unique_ptr<Editor> editor;
    costs[0] = measure ([&] { editor.reset (static_cast<Editor*> (processor->createEditor())); });
    costs[1] = measure ([&] { paint (*editor); });
    // The theme switch and the paint that follows it count as one step.
    costs[2] = measure ([&] {
        editor->getTopBar().getHooks().onDark();
        paint (*editor);
    });
    // The first editor is gone before the next is made, outside the timed steps, while the
    // processor stays. The next editor so meets what the first one left in the process.
    editor.reset();
    costs[3] = measure ([&] { editor.reset (static_cast<Editor*> (processor->createEditor())); });
    costs[4] = measure ([&] { paint (*editor); });
    editor.reset();
    // This line is what parse reads in the parent: the marker word, then CPU and wall for each
    // step in the order of kSteps.
    std::printf ("costs");
    for (const auto& c : costs)
        std::printf (" %.3f %.3f", c.cpuMs, c.wallMs);
    std::printf ("\n");
}

void printEditorFigure()
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    std::array<std::vector<double>, kSteps.size()> cpu, wall;
    for (int run = 0; run < kProcesses; ++run)
    {
        juce::ChildProcess child;
        // A child that can't be started ends the runs, and the medians use those already gathered.
        if (! child.start (juce::StringArray { self, "1", "1", kChildMode }))
            break;
        // Reading waits until the child's output ends, so the children run one after another and
        // don't compete for the CPU.
        const auto costs = parse (child.readAllProcessOutput());
        // All five costs must be there before any is stored, which keeps the lists of all steps
        // equally long.
        if (costs.size() != kSteps.size())
            break;
        for (size_t i = 0; i < costs.size(); ++i)
        {
            cpu[i].push_back (costs[i].cpuMs);
            wall[i].push_back (costs[i].wallMs);
        }
    }
    // Prints the number of runs that delivered figures, which can be lower than kProcesses.
    std::printf ("editor: a host's editors in a fresh process (dark theme), at the opening size, in ms, "
                 "medians of %zu processes\n",
                 cpu[0].size());
    for (size_t i = 0; i < kSteps.size(); ++i)
    {
        // With no runs both iterators are the end of the list, so the printing below tests for
        // empty before it reads them.
        const auto [low, high] = std::minmax_element (cpu[i].begin(), cpu[i].end());
        std::printf ("  %-22s CPU %7.1f (%.1f to %.1f)  wall %7.1f\n", kSteps[i], median (cpu[i]),
                     cpu[i].empty() ? 0.0 : *low, cpu[i].empty() ? 0.0 : *high, median (wall[i]));
    }
    std::printf ("\n");
}
} // namespace bench
