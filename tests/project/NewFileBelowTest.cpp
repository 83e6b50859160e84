// Writing a new file 2,000 folders below a folder: what stands on the way deep down
// (links in or out, a file, the target itself), a stream that fails or is stopped, and
// the descriptors the walk holds, the system's error of a write that fails and the
// folders a write that fails removes.
#include "project/NewFileBelow.h"
#include "tests/project/DeepFolders.h"
#include "tests/project/FileFixtures.h"
#include "tests/project/FullDisk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tarvo::test;
using tarvo::NewFile;

namespace
{
constexpr int kDepth = 2000;
constexpr int kMiddle = 1000;
constexpr const char* kText = "sample bytes";

juce::String deepPath() { return levels (kDepth) + "x.wav"; }

std::unique_ptr<juce::InputStream> textStream()
{
    return std::make_unique<juce::MemoryInputStream> (kText, strlen (kText), false);
}

NewFile writeBytes (const juce::File& root, const juce::String& relative, const std::function<bool (juce::int64)>& keepGoing = {})
{
    return tarvo::writeNewFileBelow (root, relative, textStream, (juce::int64) strlen (kText), keepGoing);
}

// A folder inside and one outside, and the file 2,000 folders below the first.
struct Rig : InAndOut
{
    juce::File target = root.getChildFile (deepPath());
};

// A folder with its own levels of folders below it.
juce::File folderWithLevels (const juce::File& folder, int n)
{
    EXPECT_TRUE (folder.createDirectory());
    return makeLevels (folder, n);
}

// What stands deep on the way, made before the write, and what the write then gives.
struct Obstacle
{
    const char* name;
    void (*prepare) (const Rig&);
    NewFile expected;
};

const Obstacle kObstacles[] = {
    { "nothing", [] (const Rig&) {}, NewFile::written },
    { "a link out at level 1000", [] (const Rig& r) { makeLink (makeLevels (r.root, kMiddle - 1).getChildFile ("a"), r.outside); },
      NewFile::refused },
    { "a link at level 1000 to a folder of the tree holding the rest of the path",
      [] (const Rig& r)
      {
          folderWithLevels (r.root.getChildFile ("b"), kDepth - kMiddle);
          makeLink (makeLevels (r.root, kMiddle - 1).getChildFile ("a"), r.root.getChildFile ("b"));
      },
      NewFile::refused },
    { "a file at level 1000", [] (const Rig& r) { makeLevels (r.root, kMiddle - 1).getChildFile ("a").replaceWithText ("kept"); },
      NewFile::refused },
    { "a link out as the last folder",
      [] (const Rig& r) { makeLink (makeLevels (r.root, kDepth - 1).getChildFile ("a"), r.outside); }, NewFile::refused },
    { "a dangling link out as the target",
      [] (const Rig& r) { makeLink (makeLevels (r.root, kDepth).getChildFile ("x.wav"), r.outside.getChildFile ("x.wav")); },
      NewFile::refused },
    { "the target already there", [] (const Rig& r) { makeLevels (r.root, kDepth).getChildFile ("x.wav").replaceWithText ("kept"); },
      NewFile::exists },
};

// The folder holds what it held before the write, and the file, whole, if it was written.
void expectOnlyTheFileIfWritten (const Rig& rig, std::vector<std::string> before, NewFile result, const juce::String& relative,
                                 const char* what)
{
    if (result == NewFile::written)
    {
        before.push_back ("/" + relative.toStdString());
        EXPECT_EQ (rig.root.getChildFile (relative).loadFileAsString(), kText) << what << ": read back whole";
    }
    EXPECT_EQ (filesIn (rig.root), before) << what << ": only the file, whole, if anything";
}
} // namespace

TEST (NewFileBelow, WhatStandsDeepOnTheWayDecidesTheWrite)
{
    for (const auto& obstacle : kObstacles)
    {
        const Rig rig;
        obstacle.prepare (rig);
        const auto files = filesIn (rig.root);
        EXPECT_EQ ((int) writeBytes (rig.root, deepPath()), (int) obstacle.expected) << obstacle.name;
        expectOnlyTheFileIfWritten (rig, files, obstacle.expected, deepPath(), obstacle.name);
        EXPECT_TRUE (filesIn (rig.outside).empty()) << obstacle.name << ": nothing outside";
    }
}

// A stream that cannot be opened makes no folder; a stopped write leaves no file, whole or part.
TEST (NewFileBelow, AFailedOrStoppedWriteLeavesNothingOfTheFile)
{
    Rig rig;
    const auto none = [] { return std::unique_ptr<juce::InputStream>(); };
    EXPECT_EQ (tarvo::writeNewFileBelow (rig.root, deepPath(), none, 1), NewFile::failed);
    EXPECT_FALSE (rig.root.getChildFile ("a").exists());

    EXPECT_EQ (writeBytes (rig.root, deepPath(), [] (juce::int64) { return false; }), NewFile::failed);
    EXPECT_EQ (filesIn (rig.root), std::vector<std::string>()) << "no file, no temporary";

    EXPECT_EQ (writeBytes (rig.root, deepPath()), NewFile::written);
    EXPECT_EQ (rig.target.loadFileAsString(), kText);
}

// The walk holds one folder open at a time (two while stepping), and closes all it opened.
TEST (NewFileBelow, ADeepWriteHoldsFewDescriptorsAndClosesThemAll)
{
    Rig rig;
    const int open = openDescriptors();
    auto made = NewFile::failed, beside = NewFile::failed;
    {
        const DescriptorLimit limit (8);
        made = writeBytes (rig.root, deepPath());
        beside = writeBytes (rig.root, levels (kDepth) + "y.wav");
    }
    EXPECT_EQ (made, NewFile::written) << "new folders";
    EXPECT_EQ (beside, NewFile::written) << "folders already there";
    EXPECT_EQ (writeBytes (rig.root, deepPath()), NewFile::exists);
    EXPECT_EQ (openDescriptors(), open);
}

namespace
{
// How many levels of folders "a" stand below the folder.
int levelsBelow (const juce::File& folder)
{
    int fd = ::open (folder.getFullPathName().toRawUTF8(), kFolderFlags), n = 0;
    while (fd >= 0 && step (fd, "a"))
        ++n;
    if (fd >= 0)
        ::close (fd);
    return n;
}

// A write that does not end in its file, and the levels of folders it leaves.
struct Unfinished
{
    const char* what;
    int before;          // levels there before the write
    juce::String relative;
    juce::int64 claimed; // bytes the stream is said to hold
    int fileAt;          // a level where a file lands while the write runs, or -1
    bool stop;           // the write is stopped after its first buffer
    NewFile expected;
    int after;
};

const juce::String kTooLong = juce::String::repeatedString ("n", 300);

const Unfinished kUnfinished[] = {
    { "stopped, nothing there before", 0, deepPath(), 12, -1, true, NewFile::failed, 0 },
    { "stopped below 1000 levels there before", kMiddle, deepPath(), 12, -1, true, NewFile::failed, kMiddle },
    { "a stream shorter than it claims", kMiddle, deepPath(), 13, -1, false, NewFile::failed, kMiddle },
    { "a file landing at level 1500 meanwhile", kMiddle, deepPath(), 12, 1500, true, NewFile::failed, 1500 },
    { "a folder name too long at level 1500", kMiddle, levels (1499) + kTooLong + "/x.wav", 12, -1, false,
      NewFile::refused, kMiddle },
};
} // namespace

// A write that fails, is stopped or is refused on the way removes the folders it made,
// deepest first and only while empty; the folders that were there before stay.
TEST (NewFileBelow, AnUnfinishedWriteRemovesOnlyTheEmptyFoldersItMade)
{
    for (const auto& c : kUnfinished)
    {
        const Rig rig;
        makeLevels (rig.root, c.before);
        const auto keepGoing = [&c, &rig] (juce::int64)
        {
            if (c.fileAt >= 0)
                rig.root.getChildFile (levels (c.fileAt) + "put.txt").replaceWithText ("put");
            return ! c.stop;
        };
        const auto text = [] { return textStream(); };
        EXPECT_EQ ((int) tarvo::writeNewFileBelow (rig.root, c.relative, text, c.claimed, keepGoing), (int) c.expected) << c.what;
        EXPECT_EQ (levelsBelow (rig.root), c.after) << c.what;
        const auto files = filesIn (rig.root);
        EXPECT_EQ (files.size(), c.fileAt >= 0 ? 1u : 0u) << c.what << ": no temporary left";
    }
}

namespace
{
ino_t inodeOf (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : 0;
}

void renameOrFail (const juce::File& from, const juce::File& to)
{
    ASSERT_EQ (::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()), 0) << to.getFullPathName();
}

// What someone else does to the folders A and B while the write of A/B/x.wav runs.
struct Meanwhile
{
    const char* what;
    void (*act) (const juce::File& root);
};

const Meanwhile kMeanwhile[] = {
    { "B moved into a foreign empty folder put in A's place",
      [] (const juce::File& root)
      {
          const auto foreign = root.getChildFile ("A2");
          ASSERT_TRUE (foreign.createDirectory());
          renameOrFail (root.getChildFile ("A/B"), foreign.getChildFile ("B"));
          renameOrFail (foreign, root.getChildFile ("A")); // over the made A, empty now
      } },
    { "A moved away and a foreign empty A made in its place",
      [] (const juce::File& root)
      {
          renameOrFail (root.getChildFile ("A"), root.getChildFile ("moved"));
          ASSERT_TRUE (root.getChildFile ("A").createDirectory());
      } },
};
} // namespace

// The clean-up knows the folders it made by their identity: a folder found at their
// place that it did not make stays, however it came there.
TEST (NewFileBelow, AnUnfinishedWriteLeavesAForeignFolderFoundAtAPlaceItMade)
{
    for (const auto& m : kMeanwhile)
    {
        const Rig rig;
        ino_t foreign = 0;
        const auto keepGoing = [&] (juce::int64)
        {
            m.act (rig.root);
            foreign = inodeOf (rig.root.getChildFile ("A"));
            return false;
        };
        EXPECT_EQ (writeBytes (rig.root, "A/B/x.wav", keepGoing), NewFile::failed) << m.what;
        EXPECT_TRUE (rig.root.getChildFile ("A").isDirectory()) << m.what << ": the foreign folder stays";
        EXPECT_EQ (inodeOf (rig.root.getChildFile ("A")), foreign) << m.what;
        EXPECT_EQ (filesIn (rig.root), std::vector<std::string>()) << m.what << ": no temporary left";
    }
}

namespace
{
// A write that does not happen, and the system's error it gives.
struct Refusal
{
    const char* what;
    void (*prepare) (const Rig&);
    juce::String relative;
    long room;           // bytes the disk takes before it is full; -1: the real disk
    NewFile expected;
    int error;
};

const Refusal kRefusals[] = {
    { "written", [] (const Rig&) {}, "a/x.wav", -1, NewFile::written, 0 },
    { "the target there", [] (const Rig& r) { r.root.getChildFile ("x.wav").replaceWithText ("kept"); }, "x.wav", -1,
      NewFile::exists, 0 },
    { "a full disk", [] (const Rig&) {}, "a/b/x.wav", 4, NewFile::failed, ENOSPC },
    { "a folder name too long", [] (const Rig&) {}, "a/" + kTooLong + "/x.wav", -1, NewFile::refused, ENAMETOOLONG },
    { "a file where a folder goes", [] (const Rig& r) { r.root.getChildFile ("a").replaceWithText ("kept"); }, "a/x.wav", -1,
      NewFile::refused, ENOTDIR },
    { "a link as the target", [] (const Rig& r) { makeLink (r.root.getChildFile ("x.wav"), r.outside.getChildFile ("x.wav")); },
      "x.wav", -1, NewFile::refused, ELOOP },
};
} // namespace

// A write that fails says why: the errno of the system call that failed.
TEST (NewFileBelow, AFailedWriteGivesTheSystemsError)
{
    for (const auto& c : kRefusals)
    {
        const Rig rig;
        c.prepare (rig);
        const auto files = filesIn (rig.root);
        int error = -1;
        {
            std::optional<tarvo::test::FullDiskAfter> disk;
            if (c.room >= 0)
                disk.emplace (c.room);
            EXPECT_EQ ((int) tarvo::writeNewFileBelow (rig.root, c.relative, textStream, (juce::int64) strlen (kText), {}, &error),
                       (int) c.expected)
                << c.what;
        }
        EXPECT_EQ (error, c.error) << c.what << ": " << std::strerror (c.error);
        expectOnlyTheFileIfWritten (rig, files, c.expected, c.relative, c.what);
        EXPECT_EQ (rig.root.getNumberOfChildFiles (juce::File::findDirectories), c.expected == NewFile::written ? 1 : 0)
            << c.what << ": no folder left by a write that failed";
    }
}
