// Trashing a file that lies on another file system than the home's trash (a tmpfs here):
// the mount's own trash when one can be made, else a checked copy into the home trash,
// made when missing; a failed copy keeps the original. Entries lead a restore back to the
// file's place, whatever trash the home held before.
#include "project/DesktopTrash.h"
#include "project/MountTrash.h"
#include "tests/editing/FileSizeLimit.h"
#include "tests/project/FileFixtures.h"
#include "tests/project/TrashRestore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarvo;
using tarvo::test::home;

namespace
{
// A file is written in the home or on a second file system, trashed with a fixed deletion time,
// and then looked for in the one trash the case names. The table pairs what the home already holds
// with what stands at the mount's top, since the two together decide where the file lands. All
// cases share one home, so its trash folders are reset before each run, while the other disk is a
// new folder each time. A successful case ends by restoring the file from its entry, which shows
// that the entry is usable and not only well formed.
const juce::Time kDeleted (2026, 11, 13, 22, 5, 9, 0, true); // 13 December 2026, 22:05:09 local
const auto kName = juce::String::fromUTF8 ("Kit é.xml");
// The space becomes %20 and the é its two UTF-8 bytes, C3 and A9, so the name shows that escaping
// works on bytes and not on characters.
const juce::String kEncodedName ("Kit%20%C3%A9.xml");
constexpr int kFileBytes = 40000;

juce::String uid() { return juce::String ((int) ::getuid()); }

juce::MemoryBlock someBytes()
{
    juce::MemoryBlock bytes ((size_t) kFileBytes);
    // The i / 256 term shifts the pattern by one in each block of 256 bytes: byte 0 is 0, byte 256
    // is 1. A copy with blocks lost, repeated or swapped therefore differs from the original.
    for (int i = 0; i < kFileBytes; ++i)
        static_cast<char*> (bytes.getData())[i] = (char) (i * 7 + i / 256);
    return bytes;
}

// A file that can't be read gives an empty block, which never equals someBytes().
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

// lstat describes a link itself and not its target. The mask keeps the sticky and set-id bits, so
// a comparison with 0700 also rules those out. A failed call gives -1.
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
        top = tarvo::test::freshFolderIn (juce::File ("/dev/shm"), "tarvo-trash-");
    }
    ~OtherDisk() { top.deleteRecursively(); }

    juce::File top;
};

// What the home holds before the trash: the desktop's trash, only the "~/.Trash" of
// older desktops, or no trash at all.
enum class Road { desktop, oldTrashOnly, none };
// With user id 1000, mountUid is ".Trash-1000" at the mount's top and mountShared is ".Trash/1000"
// inside a trash that users share.
enum class Place { homeTrash, mountUid, mountShared };

juce::File homeTrash() { return home().getChildFile (".local/share/Trash"); }
juce::File oldTrash() { return home().getChildFile (".Trash"); }

// The trash the file lands in: its "files" and "info".
struct Landing
{
    juce::File files, info;
};

Landing landingOf (Place place, const juce::File& top)
{
    const auto root = place == Place::homeTrash ? homeTrash()
                      : place == Place::mountUid ? top.getChildFile (".Trash-" + uid())
                                                 : top.getChildFile (".Trash").getChildFile (uid());
    return { root.getChildFile ("files"), root.getChildFile ("info") };
}

// Both home trashes are deleted first, because an earlier case may have made one. For the desktop
// only "files" is created, so "info" is left for the trashing code to make. Road::none leaves the
// path empty and creates nothing.
void prepareRoad (Road road)
{
    homeTrash().deleteRecursively();
    oldTrash().deleteRecursively();
    const auto made = road == Road::desktop ? homeTrash().getChildFile ("files")
                      : road == Road::oldTrashOnly ? oldTrash()
                                                   : juce::File();
    if (made != juce::File())
    {
        ASSERT_TRUE (made.createDirectory());
    }
}

// What stands at the mount's top before the trash.
enum class Top { nothing, stickyTrash, trashNotSticky, trashIsALink, fileInSharedTrash, fileInTheWay };

void prepareTop (Top setup, const juce::File& top)
{
    const auto shared = top.getChildFile (".Trash");
    // The pointer refers to text owned by `shared`, so `shared` has to stay alive and unchanged
    // while the path is used.
    const auto path = shared.getFullPathName().toRawUTF8();
    switch (setup)
    {
        case Top::nothing: break;
        // The process's umask can take bits from the mode given to mkdir, so chmod sets the exact
        // mode afterwards.
        case Top::stickyTrash: ASSERT_EQ (::mkdir (path, 0777), 0); ASSERT_EQ (::chmod (path, 01777), 0); break;
        case Top::trashNotSticky: ASSERT_EQ (::mkdir (path, 0777), 0); ASSERT_EQ (::chmod (path, 0777), 0); break;
        case Top::trashIsALink:
        {
            // The link's target is itself a sticky folder open to all, so being a link is the only
            // reason left to refuse it.
            const auto real = top.getChildFile ("elsewhere");
            ASSERT_EQ (::mkdir (real.getFullPathName().toRawUTF8(), 0777), 0);
            ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), 01777), 0);
            ASSERT_TRUE (real.createSymbolicLink (shared, false));
            break;
        }
        case Top::fileInSharedTrash:
            ASSERT_EQ (::mkdir (path, 0777), 0);
            ASSERT_EQ (::chmod (path, 01777), 0);
            // Here .Trash itself passes as sticky, but a plain file holds the place of the user's
            // folder, so the next choice, .Trash-uid, has to be taken.
            ASSERT_TRUE (shared.getChildFile (uid()).replaceWithText ("in the way"));
            break;
        // With no .Trash at the top and a plain file at .Trash-uid, neither mount trash can be
        // made and the copy into the home trash remains.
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
    { "only ~/.Trash, same disk", Road::oldTrashOnly, false, Top::nothing, Place::homeTrash },
    { "only ~/.Trash, other disk: its trash made", Road::oldTrashOnly, true, Top::nothing, Place::mountUid },
    { "only ~/.Trash, other disk: a sticky .Trash", Road::oldTrashOnly, true, Top::stickyTrash, Place::mountShared },
    { "only ~/.Trash, other disk: .Trash a link", Road::oldTrashOnly, true, Top::trashIsALink, Place::mountUid },
    { "only ~/.Trash, other disk: no trash can be made there", Road::oldTrashOnly, true, Top::fileInTheWay, Place::homeTrash },
    { "no trash, same disk", Road::none, false, Top::nothing, Place::homeTrash },
    { "no trash, other disk: its trash made", Road::none, true, Top::nothing, Place::mountUid },
    { "no trash, other disk: no trash can be made there", Road::none, true, Top::fileInTheWay, Place::homeTrash },
};
} // namespace

TEST (TrashAcrossDisks, TheTmpfsIsAnotherDeviceWhoseTopIsItsMountPoint)
{
    const OtherDisk disk;
    const auto deep = disk.top.getChildFile ("a/b");
    ASSERT_TRUE (deep.createDirectory());
    // The other cases rest on this: if the home were on the same device, they would never reach
    // the roads between disks.
    EXPECT_FALSE (onSameDevice (deep, home())) << "/dev/shm must be another file system than the test's home";
    EXPECT_TRUE (onSameDevice (deep, disk.top));
    EXPECT_EQ (mountTopOf (deep), juce::File ("/dev/shm"));
    const auto homeTop = mountTopOf (home());
    // The home may be a mount point itself or lie somewhere below one, so both are accepted.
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

        // disk.top is passed as the mount's top, which keeps trash folders out of the real
        // /dev/shm. A failure is recorded and the loop goes on, so one broken case doesn't hide
        // the rest.
        if (! moveToDesktopTrash (file, kDeleted, disk.top))
        {
            ADD_FAILURE() << "not trashed";
            continue;
        }
        EXPECT_FALSE (file.exists());
        const auto at = landingOf (c.place, disk.top);
        EXPECT_EQ (bytesOf (at.files.getChildFile (kName)), someBytes());
        // Hidden files are left out of this count and get their own check on the next line, so a
        // leftover temporary file is reported as such.
        EXPECT_EQ (at.files.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
        EXPECT_EQ (at.files.getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*"), 0) << "no temporary file";
        // The modes are checked where the trashing code made the folders. On the desktop road
        // prepareRoad made the home trash with ordinary modes, so that case is left out.
        if (c.place != Place::homeTrash || c.road != Road::desktop)
        {
            EXPECT_EQ (modeOf (at.files.getParentDirectory()), 0700);
            EXPECT_EQ (modeOf (at.files), 0700);
            EXPECT_EQ (modeOf (at.info), 0700);
        }
        if (c.setup == Top::trashNotSticky || c.setup == Top::trashIsALink)
        {
            // When .Trash is a link, this counts the entries of the folder it points to.
            EXPECT_EQ (disk.top.getChildFile (".Trash").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0)
                << "nothing made in a shared trash that fails its checks";
        }
        EXPECT_EQ (oldTrash().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "nothing in ~/.Trash";

        // An entry in the home trash records the full path, one in a mount's trash the path from
        // the mount's top. Only the file name is written in escaped form here, so the folders
        // above it must have names that need no escaping.
        const auto entryPath = c.place == Place::homeTrash ? file.getParentDirectory().getFullPathName() + "/" + kEncodedName
                                                           : "Music/" + kEncodedName;
        // The whole text is compared, including the order of lines and the final newline. JUCE
        // counts months from 0, so the 11 in kDeleted is written as 12.
        EXPECT_EQ (at.info.getChildFile (kName + ".trashinfo").loadFileAsString(),
                   "[Trash Info]\nPath=" + entryPath + "\nDeletionDate=2026-12-13T22:05:09\n");
        EXPECT_EQ (tarvo::test::restoreFromTrash ({ at.files.getParentDirectory() }, file, disk.top), kName);
        EXPECT_EQ (bytesOf (file), someBytes()) << "restored whole";
    }
}

TEST (TrashAcrossDisks, ACopyThatFailsKeepsTheOriginalAndLeavesNothingInTheTrash)
{
    for (const auto road : { Road::desktop, Road::oldTrashOnly, Road::none })
    {
        SCOPED_TRACE (road == Road::desktop ? "desktop trash" : road == Road::none ? "no trash" : "only ~/.Trash");
        const OtherDisk disk;
        prepareRoad (road);
        // Blocking the mount's own trash forces the copy into the home trash, the only road on
        // which a copy can fail halfway.
        prepareTop (Top::fileInTheWay, disk.top);
        const auto file = writeBytes (disk.top.getChildFile ("Music").getChildFile (kName));
        {
            // The limit is 10000 bytes for a file of 40000, so the copy can start but not finish.
            // The inner block confines it to the one call.
            const tarvo::test::FileSizeLimit full (kFileBytes / 4);
            EXPECT_FALSE (moveToDesktopTrash (file, kDeleted, disk.top));
        }
        EXPECT_EQ (bytesOf (file), someBytes());
        const auto at = landingOf (Place::homeTrash, disk.top);
        // Hidden files count here too, so a partial copy under a temporary name would also fail
        // the check. A folder that was never made counts as empty.
        EXPECT_EQ (at.files.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
        EXPECT_EQ (at.info.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0) << "no entry left";
    }
}
