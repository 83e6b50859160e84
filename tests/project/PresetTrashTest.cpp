// A preset moved to the trash by the processor comes back whole when a file manager
// restores it: on a new account with no trash yet, with a data home of its own, and for
// names whose entry would pass the 255-byte limit of a file name, on the home's disk and
// on another (a tmpfs).
#include "project/PresetLibrary.h"
#include "tests/project/FileFixtures.h"
#include "tests/project/ProcessorHarness.h"
#include "tests/project/TrashRestore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvo;
using tarvo::test::home;
using tarvo::test::ProcessorRig;

namespace
{
// A data home that is not absolute ("~/x", "x") is ignored, as the desktop ignores it.
enum class Account { noTrash, dataHomeWithoutTrash, tildeDataHome, relativeDataHome, usual };

struct TrashCase
{
    const char* what;
    Account account;
    int nameBytes;        // the preset file's name, ".xml" included
    int trashedNameBytes; // its name in the trash
};

const TrashCase kCases[] = {
    { "no home trash yet", Account::noTrash, 12, 12 },
    { "a data home without its trash", Account::dataHomeWithoutTrash, 12, 12 },
    { "a data home of \"~/x\"", Account::tildeDataHome, 12, 12 },
    { "a data home of \"x\"", Account::relativeDataHome, 12, 12 },
    { "a name of 245 bytes", Account::usual, 245, 245 },
    { "a name of 246 bytes", Account::usual, 246, 244 },
    { "a name of 255 bytes", Account::usual, 255, 244 },
};

// A file name of `bytes` bytes: "é" (two bytes) repeated, an "a" to make the count, ".xml".
juce::String nameOfBytes (int bytes)
{
    const auto stem = bytes - 4;
    return juce::String::repeatedString (juce::String::fromUTF8 ("é"), stem / 2) + (stem % 2 == 1 ? "a" : "") + ".xml";
}

juce::File dataHome() { return home().getChildFile ("data home"); }

juce::File homeTrashOf (Account account)
{
    return account == Account::dataHomeWithoutTrash ? dataHome().getChildFile ("Trash")
                                                     : home().getChildFile (".local/share/Trash");
}

// Where a data home that is not absolute would wrongly put the trash.
juce::Array<juce::File> misreadDataHomes()
{
    return { home().getChildFile ("x"), juce::File::getCurrentWorkingDirectory().getChildFile ("x") };
}

// The account as the case has it; the usual one has the trash a desktop makes, one whose
// data home is not absolute has none yet.
void prepareAccount (Account account)
{
    home().getChildFile (".local").deleteRecursively();
    dataHome().deleteRecursively();
    home().getChildFile ("x").deleteRecursively();
    unsetenv ("XDG_DATA_HOME");
    if (account == Account::usual || account == Account::dataHomeWithoutTrash)
    {
        ASSERT_TRUE (home().getChildFile (".local/share/Trash/files").createDirectory());
    }
    if (account == Account::dataHomeWithoutTrash)
        setenv ("XDG_DATA_HOME", dataHome().getFullPathName().toRawUTF8(), 1);
    if (account == Account::tildeDataHome || account == Account::relativeDataHome)
        setenv ("XDG_DATA_HOME", account == Account::tildeDataHome ? "~/x" : "x", 1);
}

// The Music folder on the home's disk, or a link to a folder on /dev/shm.
struct MusicFolder
{
    explicit MusicFolder (bool otherDisk)
    {
        home().getChildFile ("Music").deleteRecursively();
        if (! otherDisk)
            return;
        elsewhere = tarvo::test::freshFolderIn (juce::File ("/dev/shm"), "tarvo-music-");
        elsewhere.createSymbolicLink (home().getChildFile ("Music"), true);
    }
    ~MusicFolder()
    {
        if (elsewhere != juce::File())
            elsewhere.deleteRecursively();
    }

    juce::File elsewhere;
};

juce::Array<juce::File> trashesFor (Account account, bool otherDisk)
{
    if (! otherDisk)
        return { homeTrashOf (account) };
    const juce::File top ("/dev/shm");
    const auto uid = juce::String ((int) ::getuid());
    return { top.getChildFile (".Trash-" + uid), top.getChildFile (".Trash").getChildFile (uid) };
}

int modeOf (const juce::File& f)
{
    struct stat info {};
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}

// A saved preset renamed to the case's name.
juce::File presetNamed (ProcessorRig& rig, const juce::String& name)
{
    const juce::File kit (rig.p.getPresetSaving().saveNamed ("Kit"));
    const auto preset = kit.getSiblingFile (name);
    EXPECT_TRUE (kit.moveFileTo (preset)) << name.getNumBytesAsUTF8();
    return preset;
}

juce::MemoryBlock bytesOf (const juce::File& f)
{
    juce::MemoryBlock bytes;
    f.loadFileAsData (bytes);
    return bytes;
}
} // namespace

TEST (PresetTrash, ATrashedPresetComesBackWholeWhenAFileManagerRestoresIt)
{
    for (const auto& c : kCases)
        for (const bool otherDisk : { false, true })
        {
            SCOPED_TRACE (juce::String (c.what) + (otherDisk ? ", another disk" : ", the home's disk"));
            prepareAccount (c.account);
            const MusicFolder music (otherDisk);
            ProcessorRig rig;
            const auto preset = presetNamed (rig, nameOfBytes (c.nameBytes));
            const auto bytes = bytesOf (preset);
            ASSERT_GT (bytes.getSize(), 0u);

            EXPECT_TRUE (rig.p.getPresetSaving().moveToTrash (preset));
            EXPECT_FALSE (preset.exists());
            if (! otherDisk && c.account != Account::usual)
            {
                for (const auto* folder : { "", "files", "info" })
                    EXPECT_EQ (modeOf (homeTrashOf (c.account).getChildFile (folder)), 0700) << "made: Trash/" << folder;
            }
            for (const auto& misread : misreadDataHomes())
                EXPECT_FALSE (misread.exists()) << misread.getFullPathName();
            if (c.account == Account::dataHomeWithoutTrash)
            {
                EXPECT_EQ (home().getChildFile (".local/share/Trash/files").getNumberOfChildFiles (juce::File::findFiles), 0)
                    << "nothing in a trash beside the data home's";
            }

            const auto trashed = tarvo::test::restoreFromTrash (trashesFor (c.account, otherDisk), preset, juce::File ("/dev/shm"));
            EXPECT_EQ ((int) trashed.getNumBytesAsUTF8(), c.trashedNameBytes) << trashed;
            EXPECT_TRUE (preset.getFileName().startsWith (trashed.upToLastOccurrenceOf (".xml", false, false)));
            EXPECT_TRUE (trashed.endsWith (".xml")) << trashed;
            EXPECT_EQ (bytesOf (preset), bytes) << "restored whole";
        }
    unsetenv ("XDG_DATA_HOME");
}
