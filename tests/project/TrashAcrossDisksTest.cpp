// Trashing a file that lies on another file system than the home's trash (a tmpfs here):
// the mount's own trash when one can be made, else a checked copy into the home trash;
// a failed copy keeps the original. Entries lead a restore back to the file's place.
#include "project/DesktopTrash.h"
#include "project/MountTrash.h"
#include "tests/editing/FileSizeLimit.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarvo;
using tarvo::test::home;

namespace
{
const juce::Time kDeleted (2026, 11, 13, 22, 5, 9, 0, true); // 13 December 2026, 22:05:09 local
const auto kName = juce::String::fromUTF8 ("Kit é.xml");
const juce::String kEncodedName ("Kit%20%C3%A9.xml");
constexpr int kFileBytes = 40000;

juce::String uid() { return juce::String ((int) ::getuid()); }

juce::MemoryBlock someBytes()
{
    juce::MemoryBlock bytes ((size_t) kFileBytes);
    for (int i = 0; i < kFileBytes; ++i)
        static_cast<char*> (bytes.getData())[i] = (char) (i * 7 + i / 256);
    return bytes;
}

juce::MemoryBlock bytesOf (const juce::File& f)
{
    juce::MemoryBlock bytes;
    f.loadFileAsData (bytes);
    return bytes;
}

juce::File writeBytes (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (someBytes().getData(), someBytes().getSize());
    return file;
}

int modeOf (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}

// A folder of its own on /dev/shm, a tmpfs: another device than the test's home. It
// stands in for the top of that mount, so cases never share the real top's trash.
struct OtherDisk
{
    OtherDisk()
    {
        top = juce::File ("/dev/shm").getNonexistentChildFile ("tarvo-trash-", "", false);
        top.createDirectory();
    }
    ~OtherDisk() { top.deleteRecursively(); }

    juce::File top;
};

enum class Road { desktop, home };
enum class Place { homeTrash, mountUid, mountShared };

juce::File homeTrashOf (Road road)
{
    return road == Road::desktop ? home().getChildFile (".local/share/Trash") : home().getChildFile (".Trash");
}

// The folder the file lands in, and its trash's "info" folder (none for the home road's
// own folder, which keeps no entries).
struct Landing
{
    juce::File files, info;
};

Landing landingOf (Road road, Place place, const juce::File& top)
{
    const auto mount = place == Place::mountUid ? top.getChildFile (".Trash-" + uid())
                                                : top.getChildFile (".Trash").getChildFile (uid());
    if (place != Place::homeTrash)
        return { mount.getChildFile ("files"), mount.getChildFile ("info") };
    if (road == Road::desktop)
        return { homeTrashOf (road).getChildFile ("files"), homeTrashOf (road).getChildFile ("info") };
    return { homeTrashOf (road), {} };
}

bool trashBy (Road road, const juce::File& file, const juce::File& top)
{
    return road == Road::desktop ? moveToDesktopTrash (file, kDeleted, top) : moveToHomeTrash (file, kDeleted, top);
}

// An empty trash for the road; the home road has no desktop trash beside it.
void prepareRoad (Road road)
{
    home().getChildFile (".local/share/Trash").deleteRecursively();
    home().getChildFile (".Trash").deleteRecursively();
    ASSERT_TRUE ((road == Road::desktop ? homeTrashOf (road).getChildFile ("files") : homeTrashOf (road)).createDirectory());
}

// What a file manager does with an entry: its Path (relative to the mount's top in a
// mount's trash) decoded, the file moved back there and the entry removed.
juce::File restore (const Landing& at, const juce::String& name, const juce::File& top)
{
    const auto entry = at.info.getChildFile (name + ".trashinfo");
    juce::String path;
    for (const auto& line : juce::StringArray::fromLines (entry.loadFileAsString()))
        if (line.startsWith ("Path="))
            path = juce::URL::removeEscapeChars (line.substring (5));
    const auto original = juce::File::isAbsolutePath (path) ? juce::File (path) : top.getChildFile (path);
    if (path.isEmpty() || original.exists() || ! at.files.getChildFile (name).moveFileTo (original))
        return {};
    entry.deleteFile();
    return original;
}

// What stands at the mount's top before the trash.
enum class Top { nothing, stickyTrash, trashNotSticky, trashIsALink, fileInSharedTrash, fileInTheWay };

void prepareTop (Top setup, const juce::File& top)
{
    const auto shared = top.getChildFile (".Trash");
    const auto path = shared.getFullPathName().toRawUTF8();
    switch (setup)
    {
        case Top::nothing: break;
        case Top::stickyTrash: ASSERT_EQ (::mkdir (path, 0777), 0); ASSERT_EQ (::chmod (path, 01777), 0); break;
        case Top::trashNotSticky: ASSERT_EQ (::mkdir (path, 0777), 0); ASSERT_EQ (::chmod (path, 0777), 0); break;
        case Top::trashIsALink:
        {
            const auto real = top.getChildFile ("elsewhere");
            ASSERT_EQ (::mkdir (real.getFullPathName().toRawUTF8(), 0777), 0);
            ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), 01777), 0);
            ASSERT_TRUE (real.createSymbolicLink (shared, false));
            break;
        }
        case Top::fileInSharedTrash:
            ASSERT_EQ (::mkdir (path, 0777), 0);
            ASSERT_EQ (::chmod (path, 01777), 0);
            ASSERT_TRUE (shared.getChildFile (uid()).replaceWithText ("in the way"));
            break;
        case Top::fileInTheWay: ASSERT_TRUE (top.getChildFile (".Trash-" + uid()).replaceWithText ("in the way")); break;
    }
}

struct TrashCase
{
    const char* what;
    Road road;
    bool otherDisk;
    Top setup;
    Place place;
};

const TrashCase kCases[] = {
    { "desktop trash, same disk", Road::desktop, false, Top::nothing, Place::homeTrash },
    { "desktop trash, other disk: its trash made", Road::desktop, true, Top::nothing, Place::mountUid },
    { "desktop trash, other disk: a sticky .Trash", Road::desktop, true, Top::stickyTrash, Place::mountShared },
    { "desktop trash, other disk: .Trash not sticky", Road::desktop, true, Top::trashNotSticky, Place::mountUid },
    { "desktop trash, other disk: .Trash a link", Road::desktop, true, Top::trashIsALink, Place::mountUid },
    { "desktop trash, other disk: a file at .Trash/uid", Road::desktop, true, Top::fileInSharedTrash, Place::mountUid },
    { "desktop trash, other disk: no trash can be made there", Road::desktop, true, Top::fileInTheWay, Place::homeTrash },
    { "home trash, same disk", Road::home, false, Top::nothing, Place::homeTrash },
    { "home trash, other disk: its trash made", Road::home, true, Top::nothing, Place::mountUid },
    { "home trash, other disk: a sticky .Trash", Road::home, true, Top::stickyTrash, Place::mountShared },
    { "home trash, other disk: .Trash a link", Road::home, true, Top::trashIsALink, Place::mountUid },
    { "home trash, other disk: no trash can be made there", Road::home, true, Top::fileInTheWay, Place::homeTrash },
};
} // namespace

TEST (TrashAcrossDisks, TheTmpfsIsAnotherDeviceWhoseTopIsItsMountPoint)
{
    const OtherDisk disk;
    const auto deep = disk.top.getChildFile ("a/b");
    ASSERT_TRUE (deep.createDirectory());
    EXPECT_FALSE (onSameDevice (deep, home())) << "/dev/shm must be another file system than the test's home";
    EXPECT_TRUE (onSameDevice (deep, disk.top));
    EXPECT_EQ (mountTopOf (deep), juce::File ("/dev/shm"));
    const auto homeTop = mountTopOf (home());
    EXPECT_TRUE (home() == homeTop || home().isAChildOf (homeTop)) << homeTop.getFullPathName();
    EXPECT_TRUE (onSameDevice (homeTop, home()));
}

TEST (TrashAcrossDisks, EachRoadPutsTheFileInItsDisksTrashOrCopiesItHomeAndTheEntryLeadsBack)
{
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.what);
        const OtherDisk disk;
        prepareRoad (c.road);
        prepareTop (c.setup, disk.top);
        const auto file = writeBytes ((c.otherDisk ? disk.top : home()).getChildFile ("Music").getChildFile (kName));

        if (! trashBy (c.road, file, disk.top))
        {
            ADD_FAILURE() << "not trashed";
            continue;
        }
        EXPECT_FALSE (file.exists());
        const auto at = landingOf (c.road, c.place, disk.top);
        EXPECT_EQ (bytesOf (at.files.getChildFile (kName)), someBytes());
        EXPECT_EQ (at.files.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
        EXPECT_EQ (at.files.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*"), 0) << "no temporary file";
        if (c.place != Place::homeTrash)
        {
            EXPECT_EQ (modeOf (at.files.getParentDirectory()), 0700);
            EXPECT_EQ (modeOf (at.files), 0700);
            EXPECT_EQ (modeOf (at.info), 0700);
        }
        if (c.setup == Top::trashNotSticky || c.setup == Top::trashIsALink)
        {
            EXPECT_EQ (disk.top.getChildFile (".Trash").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0)
                << "nothing made in a shared trash that fails its checks";
        }
        if (at.info == juce::File())
            continue; // the home road's own folder keeps no entries

        const auto entryPath = c.place == Place::homeTrash ? file.getParentDirectory().getFullPathName() + "/" + kEncodedName
                                                           : "Music/" + kEncodedName;
        EXPECT_EQ (at.info.getChildFile (kName + ".trashinfo").loadFileAsString(),
                   "[Trash Info]\nPath=" + entryPath + "\nDeletionDate=2026-12-13T22:05:09\n");
        EXPECT_EQ (restore (at, kName, disk.top), file);
        EXPECT_EQ (bytesOf (file), someBytes()) << "restored whole";
    }
}

TEST (TrashAcrossDisks, ACopyThatFailsKeepsTheOriginalAndLeavesNothingInTheTrash)
{
    for (const auto road : { Road::desktop, Road::home })
    {
        SCOPED_TRACE (road == Road::desktop ? "desktop trash" : "home trash");
        const OtherDisk disk;
        prepareRoad (road);
        prepareTop (Top::fileInTheWay, disk.top);
        const auto file = writeBytes (disk.top.getChildFile ("Music").getChildFile (kName));
        {
            const tarvo::test::FileSizeLimit full (kFileBytes / 4);
            EXPECT_FALSE (trashBy (road, file, disk.top));
        }
        EXPECT_EQ (bytesOf (file), someBytes());
        const auto at = landingOf (road, Place::homeTrash, disk.top);
        EXPECT_EQ (at.files.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
        if (at.info != juce::File())
        {
            EXPECT_EQ (at.info.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0) << "no entry left";
        }
    }
}
