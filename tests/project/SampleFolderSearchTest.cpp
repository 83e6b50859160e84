// The search by name below the sample folder: which file it finds (deep, hidden, first
// by path, links), how deep it goes, the descriptors it holds and the work it does,
// which grows with the folders and not with their depth.
#include "project/SamplePaths.h"
#include "tests/project/DeepFolders.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kDepth = 2000;
// Past the system's path limit from the test's folder (about 30 bytes deep).
constexpr int kTooDeep = 2100;
constexpr int kSideBySide = 2000;
// Bytes of work a folder may cost, whatever its depth: its name read and opened, "."
// and "..", with room to spare.
constexpr size_t kWorkPerFolder = 32;

void put (const juce::File& folder, const char* relative)
{
    writeText (folder.getChildFile (relative), "x");
}

void makeSideBySide (const juce::File& folder, int n)
{
    for (int i = 0; i < n; ++i)
        folder.getChildFile ("f" + juce::String (i).paddedLeft ('0', 4)).createDirectory();
}

// What stands below the sample folder, the name sought and the file found (its path
// below the folder; empty: none).
struct Finding
{
    const char* what;
    void (*prepare) (const InAndOut&);
    const char* sought;
    juce::String found;
};

const Finding kFindings[] = {
    { "a file 2,000 folders deep", [] (const InAndOut& f) { makeLevels (f.root, kDepth, "x.wav"); }, "x.wav", levels (kDepth) + "x.wav" },
    { "a file past the system's path limit", [] (const InAndOut& f) { makeLevels (f.root, kTooDeep, "x.wav"); }, "x.wav", {} },
    { "the first by path: \"a-b/\" before \"a/\"",
      [] (const InAndOut& f)
      {
          put (f.root, "a/hit.wav");
          put (f.root, "a-b/hit.wav");
      },
      "hit.wav", "a-b/hit.wav" },
    { "the first by path: a folder's files between files beside it",
      [] (const InAndOut& f)
      {
          put (f.root, "hit.wav");
          put (f.root, "z/hit.wav");
          put (f.root, "ab/hit.wav");
          put (f.root, "a/b/hit.wav");
      },
      "hit.wav", "a/b/hit.wav" },
    { "a hidden file in a hidden folder", [] (const InAndOut& f) { put (f.root, ".h/.x.wav"); }, ".x.wav", ".h/.x.wav" },
    { "another case", [] (const InAndOut& f) { put (f.root, "k/Hit.wav"); }, "hit.wav", {} },
    { "a linked folder, not walked",
      [] (const InAndOut& f)
      {
          put (f.outside, "x.wav");
          makeLink (f.root.getChildFile ("link"), f.outside);
      },
      "x.wav", {} },
    { "a link to a file, a file like any other",
      [] (const InAndOut& f)
      {
          put (f.outside, "x.wav");
          f.root.getChildFile ("k").createDirectory();
          makeLink (f.root.getChildFile ("k/x.wav"), f.outside.getChildFile ("x.wav"));
      },
      "x.wav", "k/x.wav" },
};
} // namespace

TEST (SampleFolderSearch, FindsTheFirstFileOfTheNameByPathAtAnyDepthTheSystemOpens)
{
    for (const auto& c : kFindings)
    {
        const InAndOut folders;
        c.prepare (folders);
        SampleFolderSearch search (folders.root);
        const auto found = search.firstNamed (c.sought).getFullPathName();
        EXPECT_EQ (found, c.found.isEmpty() ? juce::String() : folders.root.getChildFile (c.found).getFullPathName()) << c.what;
        EXPECT_EQ (search.firstNamed (c.sought).getFullPathName(), found) << c.what << ": asked again";
    }
}

namespace
{
// Folders below the sample folder, and how many.
struct Tree
{
    const char* what;
    void (*make) (const juce::File&);
    int folders;
};

const Tree kTrees[] = {
    { "2,000 folders side by side", [] (const juce::File& r) { makeSideBySide (r, kSideBySide); }, kSideBySide },
    { "2,000 folders nested", [] (const juce::File& r) { makeLevels (r, kDepth); }, kDepth },
    { "2,000 folders nested, a file at the bottom", [] (const juce::File& r) { makeLevels (r, kDepth, "x.wav"); }, kDepth },
};

size_t searchWork (const juce::File& root, const char* name)
{
    SampleFolderSearch search (root);
    search.firstNamed (name);
    return search.work();
}
} // namespace

// A search for a missing name walks the whole folder: its work grows with the folders,
// never with their depth, and a file found costs its path once.
TEST (SampleFolderSearch, WorkGrowsWithTheFoldersNotTheirDepth)
{
    size_t sideBySide = 0;
    for (const auto& tree : kTrees)
    {
        const InAndOut folders;
        tree.make (folders.root);
        const auto rootBytes = folders.root.getFullPathName().getNumBytesAsUTF8();
        const auto missing = searchWork (folders.root, "missing.wav");
        const auto found = searchWork (folders.root, "x.wav");
        EXPECT_LE (missing, rootBytes + kWorkPerFolder * (size_t) tree.folders) << tree.what;
        EXPECT_LE (found, missing + rootBytes + 2 * (size_t) kDepth + 6) << tree.what << ": a path built once";
        if (sideBySide == 0)
            sideBySide = missing;
        EXPECT_LE (missing, 2 * sideBySide) << tree.what << ": against as many side by side";
    }
}

// The walk holds a few folders open whatever the depth, and closes all it opened.
TEST (SampleFolderSearch, ADeepWalkHoldsFewDescriptors)
{
    const InAndOut folders;
    makeLevels (folders.root, kDepth, "x.wav");
    const int open = openDescriptors();
    juce::File found;
    {
        const DescriptorLimit limit ((int) FolderWalk::kOpenFolders + 2);
        SampleFolderSearch search (folders.root);
        found = search.firstNamed ("x.wav");
    }
    EXPECT_EQ (found.getFullPathName(), folders.root.getChildFile (levels (kDepth) + "x.wav").getFullPathName());
    EXPECT_EQ (openDescriptors(), open);
}
