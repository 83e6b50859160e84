// What a preset pack's import costs when its entries lie deep in folders.
#include "ImportFigure.h"

#include "KitRun.h"
#include "project/PackImport.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace bench
{
namespace
{
constexpr std::array<int, 3> kDepths { 500, 1000, 2000 };
constexpr int kPackEntries = 64;
constexpr int kPackDepth = 2000;
constexpr int kRounds = 5;
// With one round, the medians printed for this pack are its single measurements.
constexpr int kPackRounds = 1;

// The label is a borrowed pointer, so the string behind it must outlive the call to printPack.
struct Pack
{
    const char* label;
    int depth, entries, rounds;
};

// The pack's entries: "Samples/", `depth` one-letter folders, then a small file each.
juce::String folderOf (int depth)
{
    juce::String path ("Samples/");
    // Reserves the whole length at once, so the loop need not grow the string: 8 bytes for
    // "Samples/" and 2 for each folder, 4008 at depth 2000.
    path.preallocateBytes ((size_t) (8 + 2 * depth));
    for (int i = 0; i < depth; ++i)
        path << "a/";
    return path;
}

juce::File writePack (const juce::File& file, const Pack& pack)
{
    // The entry streams refer to these bytes without copying them, which the static storage
    // allows. The size is 5, as it includes the closing zero.
    static const char kBytes[] = "RIFF";
    juce::ZipFile::Builder builder;
    const auto folder = folderOf (pack.depth);
    // The builder takes ownership of each stream. The padded number makes the names distinct, from
    // s0000.wav on.
    for (int i = 0; i < pack.entries; ++i)
        builder.addEntry (new juce::MemoryInputStream (kBytes, sizeof (kBytes), false), 0,
                          folder + "s" + juce::String (i).paddedLeft ('0', 4) + ".wav", juce::Time());
    // A JUCE file stream appends to an existing file, and each pack is written to the same path,
    // so the previous one has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    builder.writeToStream (out, nullptr);
    return file;
}

// Both lists hold milliseconds and grow together, one entry in each per import.
struct Times
{
    std::vector<double> wall, cpu;
    void add (double w, double c) { wall.push_back (w), cpu.push_back (c); }
};

// Five rounds give the third smallest value, and a single round gives that value itself.
double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// One import of the pack, timed; false when it wrote or passed over fewer entries than it holds.
bool importTimed (const juce::File& pack, const juce::File& presets, int entries, Times& times)
{
    const double wall = juce::Time::getMillisecondCounterHiRes();
    const double cpu = threadCpuSeconds();
    const auto r = korvel::importPresets (pack, presets, presets.getChildFile ("Samples"));
    times.add (juce::Time::getMillisecondCounterHiRes() - wall, 1000.0 * (threadCpuSeconds() - cpu));
    // Any split that adds up counts as complete: for 64 entries, 64 written and none passed over,
    // or none written and 64 passed over.
    return r.error.isEmpty() && r.samples + r.ignored == entries;
}

void printPack (const juce::File& scratch, const Pack& pack)
{
    const auto file = writePack (scratch.getChildFile ("pack.zip"), pack);
    Times fresh, again;
    bool whole = true;
    for (int r = 0; r < pack.rounds; ++r)
    {
        // Each round has its own folder, so its first import finds nothing there and its second
        // finds what the first one left.
        const auto presets = scratch.getChildFile ("presets-" + juce::String (r));
        // The import stands to the left of the && so that it still runs, and is timed, after an
        // earlier one came out incomplete.
        whole = importTimed (file, presets, pack.entries, fresh) && whole;
        whole = importTimed (file, presets, pack.entries, again) && whole;
        presets.deleteRecursively();
    }
    std::printf ("  %-26s %5zu B  new %9.2f / %9.2f   again %9.2f / %9.2f%s\n", pack.label,
                 folderOf (pack.depth).getNumBytesAsUTF8(), median (fresh.wall), median (fresh.cpu), median (again.wall),
                 median (again.cpu), whole ? "" : "  (entries refused)");
}
} // namespace

void printImportFigure()
{
    // The call only picks an unused path, so the folder is created separately.
    const auto scratch = juce::File::createTempFile ("tarvo-bench-import");
    scratch.createDirectory();
    std::printf ("preset pack import (wall / CPU ms of the calling thread, medians; path bytes of an entry's folder)\n");
    for (const int depth : kDepths)
    {
        const auto label = juce::String (depth) + " folders deep, 1 entry";
        printPack (scratch, { label.toRawUTF8(), depth, 1, kRounds });
    }
    const auto label = juce::String (kPackEntries) + " entries " + juce::String (kPackDepth) + " deep";
    printPack (scratch, { label.toRawUTF8(), kPackDepth, kPackEntries, kPackRounds });
    scratch.deleteRecursively();
    std::printf ("\n");
}
} // namespace bench
