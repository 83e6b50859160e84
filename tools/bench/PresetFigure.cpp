// What the preset lists read of a preset folder: the preset menu (the list and
// each preset's favourite mark), an arrow browse (the list with the favourites
// first, then the next preset's kit loaded) and the patch browser's PRESETS source.
#include "PresetFigure.h"

#include "project/PluginProcessor.h"
#include "project/XmlFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace bench
{
namespace
{
constexpr int kPresets = 40;
constexpr int kFavouriteEvery = 4; // one preset in four carries the mark
constexpr int kPatterns = 32;
constexpr int kSteps = 16;         // every fourth step of 64
constexpr int kLocks = 2;          // and one more on every other step
constexpr int kAgain = 5;          // uses after the first

// A scratch home folder for the processor's files, the real one given back after.
class ScratchHome
{
public:
    ScratchHome()
    {
        if (const char* home = std::getenv ("HOME"))
            previous = home;
        folder.getChildFile ("Music").createDirectory();
        folder.getChildFile (".local/share/Trash/files").createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }
    ~ScratchHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

private:
    juce::String previous;
    juce::File folder = juce::File::createTempFile ("tarvo-bench-home");
};

void fillPatterns (tarvo::PatternBank& bank)
{
    for (int p = 0; p < kPatterns; ++p)
    {
        for (int t = 0; t < tarvo::seq::kTracks; ++t)
            for (int s = 0; s < kSteps; ++s)
            {
                auto& step = bank.pattern (p).tracks[t].steps[4 * s];
                step.trig = 1;
                step.velocity = 0.25f + 0.002f * (float) (p + t + s);
                for (int k = 0; k < kLocks + s % 2; ++k)
                    step.setLock (k + s % 8, 0.1f * (float) (k + 1) + 0.001f * (float) (p + s));
            }
        bank.markEdited (p);
    }
    bank.push();
}

double wallMs (const std::function<void()>& action)
{
    const double start = juce::Time::getMillisecondCounterHiRes();
    action();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The first use and the median of the uses after it.
struct Figure
{
    double first = 0.0, again = 0.0;
};

Figure timed (const std::function<void()>& action)
{
    Figure f;
    f.first = wallMs (action);
    std::vector<double> after;
    for (int i = 0; i < kAgain; ++i)
        after.push_back (wallMs (action));
    f.again = median (after);
    return f;
}

// What the three users read, in the order a user meets them.
struct FolderFigures
{
    Figure menu, browse, patches;
};

FolderFigures measure (TarvoAudioProcessor& p)
{
    auto& library = p.getPresets();
    FolderFigures f;
    f.menu = timed ([&] {
        int marks = 0;
        for (const auto& file : library.presetFiles())
            marks += tarvo::PresetSaving::isFavourite (file) ? 1 : 0;
        juce::ignoreUnused (marks);
    });
    f.browse = timed ([&] {
        juce::Array<juce::File> order, others;
        for (const auto& file : library.presetFiles())
            (tarvo::PresetSaving::isFavourite (file) ? order : others).add (file);
        order.addArray (others);
        if (! order.isEmpty())
            p.getPresetLoading().browse (tarvo::PresetPart::kit, 1, order);
    });
    f.patches = timed ([&] { juce::ignoreUnused (p.getSoundLists().presetSounds()); });
    return f;
}

// Writes the presets; the size of one.
juce::int64 writePresets (TarvoAudioProcessor& p)
{
    fillPatterns (p.getPatterns());
    const auto folder = tarvo::PresetLibrary::folder();
    const auto first = folder.getChildFile ("Bench 01.xml");
    p.getPresetSaving().save (first);
    for (int i = 2; i <= kPresets; ++i)
        first.copyFileTo (folder.getChildFile ("Bench " + juce::String (i).paddedLeft ('0', 2) + ".xml"));
    for (int i = 1; i <= kPresets; i += kFavouriteEvery)
        tarvo::toggleFavouritePreset (folder.getChildFile ("Bench " + juce::String (i).paddedLeft ('0', 2) + ".xml"));
    return first.getSize();
}

void printRow (const char* what, const Figure& empty, const Figure& full)
{
    std::printf ("  %-24s %9.1f %9.1f    %9.1f %9.1f\n", what, empty.first, empty.again, full.first, full.again);
}
} // namespace

void printPresetFigures()
{
    const ScratchHome home;
    auto owned = std::make_unique<TarvoAudioProcessor>();
    auto& p = *owned;
    p.getWorker().setAutoService (false);

    const auto empty = measure (p);
    const auto bytes = writePresets (p);
    const auto full = measure (p);

    std::printf ("preset folder: empty, then %d presets of %.2f MB (%d patterns x 16 tracks x %d steps, %d or %d locks each)\n",
                 kPresets, (double) bytes / (1024.0 * 1024.0), kPatterns, kSteps, kLocks, kLocks + 1);
    std::printf ("  (wall ms)                    empty folder          %d presets\n", kPresets);
    std::printf ("                               first     again        first     again\n");
    printRow ("preset menu", empty.menu, full.menu);
    printRow ("arrow browse", empty.browse, full.browse);
    printRow ("patch list (PRESETS)", empty.patches, full.patches);
    std::printf ("\n");
}
} // namespace bench
