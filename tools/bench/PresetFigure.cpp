// What reads a preset folder: the project window opening, the preset menu (the list
// and each preset's favourite mark), an arrow browse (the list with the favourites
// first, then the next preset's kit loaded) and the patch browser's PRESETS source.
#include "PresetFigure.h"

#include "ScratchHome.h"

#include "project/PluginProcessor.h"
#include "project/XmlFiles.h"
#include "ui/editor/SkinEditor.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace bench
{
namespace
{
constexpr std::array<int, 3> kFolderSizes { 0, 40, 300 };
constexpr int kFavouriteEvery = 4; // one preset in four carries the mark
constexpr int kPatterns = 32;
constexpr int kSteps = 16;         // every fourth step of 64
constexpr int kLocks = 2;          // and one more on every other step
constexpr int kAgain = 5;          // uses after the first
constexpr int kFillLimitMs = 60000;
constexpr int kTickMs = 5;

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

// `prepare` runs untimed before each use.
Figure timed (const std::function<void()>& action, const std::function<void()>& prepare = [] {})
{
    Figure f;
    prepare();
    f.first = wallMs (action);
    std::vector<double> after;
    for (int i = 0; i < kAgain; ++i)
    {
        prepare();
        after.push_back (wallMs (action));
    }
    f.again = median (after);
    return f;
}

// What the users of the folder cost, in the order a user meets them.
struct FolderFigures
{
    int presets = 0;
    Figure window, windowAfterLoad, menu, browse, patches;
    double filled = 0.0; // ms until the first opening's lists had filled in
};

// Ticks the open window every 5 ms until the patch browser's reading is done; the ms it took.
double fillIn (TarvoAudioProcessor& p, tarvo::ui::ProjectWindow& window)
{
    return wallMs ([&] {
        for (int waited = 0; p.getSoundLists().presetsPending() && waited < kFillLimitMs; waited += kTickMs)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (kTickMs));
            window.tick();
        }
    });
}

void measureWindow (TarvoAudioProcessor& p, FolderFigures& f)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    auto& window = static_cast<tarvo::ui::panel::SkinEditor&> (*editor).getProjectWindow();
    f.window = timed ([&] { window.open(); }, [&] { window.close(); });
    window.close();
    window.open();
    f.filled = fillIn (p, window);
    const auto presets = p.getPresets().presetFiles();
    int next = 0;
    f.windowAfterLoad = timed ([&] { window.open(); },
                              [&] {
                                  window.close();
                                  if (! presets.isEmpty())
                                      p.getPresetLoading().load (presets[next++ % presets.size()], tarvo::PresetPart::whole);
                              });
    window.close();
}

void measureLists (TarvoAudioProcessor& p, FolderFigures& f)
{
    auto& library = p.getPresets();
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
}

juce::File benchPreset (int i)
{
    return tarvo::PresetLibrary::folder().getChildFile ("Bench " + juce::String (i).paddedLeft ('0', 3) + ".xml");
}

// Writes the presets 1..count (those not there yet); the size of one.
juce::int64 writePresets (int count)
{
    auto owned = std::make_unique<TarvoAudioProcessor>();
    owned->getWorker().setAutoService (false);
    fillPatterns (owned->getPatterns());
    const auto first = benchPreset (1);
    if (! first.existsAsFile())
        owned->getPresetSaving().save (first);
    for (int i = 2; i <= count; ++i)
        if (! benchPreset (i).existsAsFile())
            first.copyFileTo (benchPreset (i));
    for (int i = 1; i <= count; i += kFavouriteEvery)
        if (! tarvo::isFavouritePreset (benchPreset (i)))
            tarvo::toggleFavouritePreset (benchPreset (i));
    return first.getSize();
}

// A processor made after the folder was written: nothing of it was read before.
FolderFigures measure (int presets)
{
    FolderFigures f;
    f.presets = presets;
    auto owned = std::make_unique<TarvoAudioProcessor>();
    owned->getWorker().setAutoService (false);
    measureWindow (*owned, f);
    measureLists (*owned, f);
    return f;
}

void printRow (const char* what, const std::vector<FolderFigures>& all, Figure FolderFigures::*figure)
{
    std::printf ("  %-26s", what);
    for (const auto& f : all)
        std::printf (" %8.1f %8.1f  ", (f.*figure).first, (f.*figure).again);
    std::printf ("\n");
}
} // namespace

void printPresetFigures()
{
    const ScratchHome home;
    std::vector<FolderFigures> all;
    juce::int64 bytes = 0;
    for (const int n : kFolderSizes)
    {
        if (n > 0)
            bytes = writePresets (n);
        all.push_back (measure (n));
    }

    std::printf ("preset folder: empty, then presets of %.2f MB (%d patterns x 16 tracks x %d steps, %d or %d locks each)\n",
                 (double) bytes / (1024.0 * 1024.0), kPatterns, kSteps, kLocks, kLocks + 1);
    std::printf ("  (wall ms)                 ");
    for (const auto& f : all)
        std::printf ("   %4d presets     ", f.presets);
    std::printf ("\n                            ");
    for (size_t i = 0; i < all.size(); ++i)
        std::printf ("    first    again  ");
    std::printf ("\n");
    printRow ("project window opens", all, &FolderFigures::window);
    printRow ("  after a whole load", all, &FolderFigures::windowAfterLoad);
    printRow ("preset menu", all, &FolderFigures::menu);
    printRow ("arrow browse", all, &FolderFigures::browse);
    printRow ("patch list (PRESETS)", all, &FolderFigures::patches);
    std::printf ("  %-26s", "PRESETS list filled in");
    for (const auto& f : all)
        std::printf (" %8.1f           ", f.filled);
    std::printf ("\n\n");
}
} // namespace bench
