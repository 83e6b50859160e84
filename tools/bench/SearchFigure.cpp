// What a search by name costs in a sample folder whose folders lie deep or wide.
#include "SearchFigure.h"

#include "KitRun.h"
#include "project/SamplePaths.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bench
{
namespace
{
constexpr std::array<int, 4> kDepths { 250, 500, 1000, 2000 };
constexpr int kWide = 2000;
constexpr int kRounds = 5;

// `n` folders "a", each made inside the one before it, and a file at the bottom.
void makeNested (const juce::File& folder, int n)
{
    // Works through directory descriptors and one-letter names instead of full paths: 2,000 levels
    // of "/a" alone make 4,000 characters, close to the 4,096 Linux allows in one path.
    int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < n && fd >= 0; ++i)
    {
        ::mkdirat (fd, "a", 0777);
        const int next = ::openat (fd, "a", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close (fd);
        // The parent is closed once its child is open, so at most two descriptors are held at any
        // depth. A failed open leaves -1 here, which ends the loop and skips the file.
        fd = next;
    }
    if (fd >= 0)
    {
        ::close (::openat (fd, "x.wav", O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
        ::close (fd);
    }
}

// `n` folders side by side, a file in the last.
void makeWide (const juce::File& folder, int n)
{
    for (int i = 0; i < n; ++i)
        folder.getChildFile ("f" + juce::String (i).paddedLeft ('0', 4)).createDirectory();
    folder.getChildFile ("f" + juce::String (n - 1).paddedLeft ('0', 4)).getChildFile ("x.wav").create();
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Times a search for a name the tree lacks, kRounds times, and prints the medians. The search
// object is built anew inside each timed span, so its construction counts and no round reuses
// another's object.
void printTree (const char* label, const juce::File& folder)
{
    std::vector<double> wall, cpu;
    bool found = true;
    for (int r = 0; r < kRounds; ++r)
    {
        const double w = juce::Time::getMillisecondCounterHiRes();
        const double c = threadCpuSeconds();
        tarvo::SampleFolderSearch search (folder);
        const bool missing = search.firstNamed ("missing.wav") == juce::File();
        wall.push_back (juce::Time::getMillisecondCounterHiRes() - w);
        cpu.push_back (1000.0 * (threadCpuSeconds() - c));
        // Runs after both clocks are read, so this second search stays out of the figures. It
        // checks that the search reaches x.wav; one failed round keeps found false and marks the
        // row.
        found = found && missing && search.firstNamed ("x.wav") != juce::File();
    }
    std::printf ("  %-30s %9.2f / %9.2f%s\n", label, median (wall), median (cpu), found ? "" : "  (the file was not found)");
}
} // namespace

void printSearchFigure()
{
    const auto scratch = juce::File::createTempFile ("tarvo-bench-search");
    std::printf ("sample folder search for a missing name (wall / CPU ms of the calling thread, medians)\n");
    for (const int depth : kDepths)
    {
        // createTempFile only picks an unused name; createDirectory makes the scratch folder along
        // with its first child.
        const auto folder = scratch.getChildFile ("d" + juce::String (depth));
        folder.createDirectory();
        makeNested (folder, depth);
        printTree ((juce::String (depth) + " folders nested").toRawUTF8(), folder);
    }
    const auto wide = scratch.getChildFile ("w");
    wide.createDirectory();
    makeWide (wide, kWide);
    printTree ((juce::String (kWide) + " folders side by side").toRawUTF8(), wide);
    scratch.deleteRecursively();
    std::printf ("\n");
}
} // namespace bench
