// tarvo-bench: renders kits through the whole processor in 512-frame blocks
// and prints, per kit, the real-time factor, the mean and worst block as a
// share of the block's duration and a hash of the output (equal hashes: the
// same sound), then the cost of each machine alone.
// Usage: tarvo-bench [seconds per kit] [seconds per machine] [kit name part] [machine id part]
// (with a kit name part, only the kits whose name contains it, and no table
// unless a machine id part asks for the machines whose id contains it; the kit
// name part "state" prints the state, undo and XML reading figures alone, "wide" only those of
// host states wide at the root, "samples" the hostile
// audio files' read time and the sample folder's search by name alone, "presets" the preset folder's, "import" a deep preset pack's import, "idle" the CPU of an
// idle instance without its editor over the seconds per kit, "editor" the first and
// next editors of fresh processes, "editor-drag" the memory a window drag leaves held,
// "settings" the standalone app's start on settings files with very large values, "text" the fitting
// of messages of one long word to their lines).
#include "BenchCases.h"
#include "DragFigure.h"
#include "EditorFigure.h"
#include "ExportFigure.h"
#include "IdleFigure.h"
#include "ImportFigure.h"
#include "KitRun.h"
#include "MachineCost.h"
#include "SampleFigure.h"
#include "SearchFigure.h"
#include "PresetFigure.h"
#include "SettingsFigure.h"
#include "StateFigure.h"
#include "TextFigure.h"
#include "WideStateFigure.h"
#include "XmlFigure.h"
#include "tools/common/CommandLine.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
constexpr int kKitSeconds = 20;
constexpr int kMachineSeconds = 4;
constexpr int kMaxSeconds = 600;

int secondsArg (const juce::StringArray& args, int index, int fallback)
{
    return args.size() > index ? std::clamp (args[index].getIntValue(), 1, kMaxSeconds) : fallback;
}

// The argument at `index` as UTF-8 bytes, empty when there is none.
std::string textArg (const juce::StringArray& args, int index)
{
    return args.size() > index ? args[index].toStdString() : std::string();
}

void printKit (const bench::KitCase& kit, const bench::KitFigures& f)
{
    std::printf ("%-18s %6.0f Hz  %8.1fx  mean %6.2f %%  worst %6.2f %%  peak %6.3f  hash %016llx\n", kit.name.c_str(),
                 kit.rate, f.audioSeconds / std::max (f.cpuSeconds, 1.0e-9), 100.0 * f.meanBlockShare,
                 100.0 * f.worstBlockShare, (double) f.peak, (unsigned long long) f.hash);
    if (kit.rate == 48000.0 && ! kit.idle)
        std::printf ("  %s\n", f.machines.c_str());
    if (f.nonFinite > 0)
        std::printf ("  %ld samples not finite\n", f.nonFinite);
}
} // namespace

int main (int argc, char** argv)
{
    const auto line = tools::readCommandLine (argc, argv);
    if (line.error.isNotEmpty())
    {
        std::fprintf (stderr, "tarvo-bench: %s\n", line.error.toRawUTF8());
        return 2;
    }
    const auto& args = line.args;
    const int kitSeconds = secondsArg (args, 0, kKitSeconds);
    const int machineSeconds = secondsArg (args, 1, kMachineSeconds);
    juce::ScopedJuceInitialiser_GUI juce;

    const std::string only = textArg (args, 2);
    if (only == "state") // the state figures alone
    {
        bench::printStateFigures();
        bench::printXmlFigure();
        return 0;
    }
    if (only == "wide")
    {
        bench::printWideStateFigures();
        return 0;
    }
    if (only == "samples")
    {
        bench::printSampleFigure();
        bench::printSearchFigure();
        return 0;
    }
    if (only == "import")
    {
        bench::printImportFigure();
        return 0;
    }
    if (only == "idle")
    {
        bench::printIdleFigure (kitSeconds);
        return 0;
    }
    if (only == "editor")
    {
        bench::printEditorFigure();
        return 0;
    }
    if (only == "editor-drag")
    {
        bench::printDragFigure();
        return 0;
    }
    if (only == "editor-child") // one fresh process's editor figures, for "editor"
    {
        bench::printOneProcessEditorFigures();
        return 0;
    }
    if (only == "settings")
    {
        bench::printSettingsFigure();
        return 0;
    }
    if (only == "settings-child") // one row of "settings" in a fresh process: its number follows
    {
        bench::printOneSettingsRow (args.size() > 3 ? args[3].getIntValue() : -1);
        return 0;
    }
    if (only == "text") // long words fitted to their lines; a fifth argument: the longest text to fit
    {
        bench::printTextFigure (args.size() > 3 ? args[3].getIntValue() : 65535);
        return 0;
    }
    if (only == "presets") // the preset folder's figures alone
    {
        bench::printPresetFigures();
        return 0;
    }
    std::printf ("kit                  rate     real-time   block time (share of its duration)\n");
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const auto& kit : bench::kitCases())
    {
        if (kit.name.find (only) == std::string::npos)
            continue;
        const auto f = bench::renderKit (kit, kitSeconds);
        printKit (kit, f);
        hash = bench::hashSamples (hash, reinterpret_cast<const float*> (&f.hash), 2);
    }
    std::printf ("output hash: %016llx\n\n", (unsigned long long) hash);
    if (! only.empty() && args.size() <= 3)
        return 0;
    bench::printExportFigure();
    bench::printStateFigures();
    bench::printXmlFigure();
    bench::printSampleFigure();
    bench::printSearchFigure();
    bench::printPresetFigures();
    bench::printImportFigure();
    bench::printTextFigure (65535);
    bench::printSettingsFigure();
    bench::printEditorFigure();
    bench::printDragFigure();

    const std::string machines = textArg (args, 3);
    std::printf ("machine cost at 192000 Hz, retriggered every sixteenth (CPU ms per second of audio)\n");
    for (const auto& c : bench::machineCosts (48000.0, machineSeconds, machines))
        std::printf ("  %-10s %7.2f\n", c.id.c_str(), c.msPerSecond);
    return 0;
}
