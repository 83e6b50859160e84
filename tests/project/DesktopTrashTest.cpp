// The desktop trash: the file and its restore entry, name clashes, encoded paths and
// the cases that move nothing.
#include "project/DesktopTrash.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tarvo;
using tarvo::test::home;
using tarvo::test::writeText;

namespace
{
// juce::Time counts months from 0, so 11 gives the "12" in the DeletionDate that the first test
// expects.
const juce::Time kDeleted (2026, 11, 13, 22, 5, 9, 0, true); // 13 December 2026, 22:05:09 local

// These two folders are where the trash lies while XDG_DATA_HOME is unset; the last test sets it
// and looks under its own folder instead.
juce::File trashFiles() { return home().getChildFile (".local/share/Trash/files"); }
juce::File trashInfo() { return home().getChildFile (".local/share/Trash/info"); }

// Written in place: the framework's own writes go through a longer temporary name.
juce::File writeInPlace (const juce::File& f, const juce::String& text)
{
    f.getParentDirectory().createDirectory();
    // A juce::FileOutputStream on an existing file starts at its end, so this helper needs a path
    // not yet in use. The stream is closed on return, so the text is on disk before the caller
    // moves the file.
    juce::FileOutputStream out (f);
    out.writeText (text, false, false, nullptr);
    return f;
}
} // namespace

TEST (DesktopTrash, TheFileGoesWithAnEntryRecordingItsPathAndTime)
{
    // The name holds a space and a two-byte character: the trashed file keeps both as they are,
    // while the Path in its entry has them as %20 and %C3%A9.
    const auto f = writeText (home().getChildFile ("Music/My Kit é.xml"), "<TARVO/>");
    ASSERT_TRUE (moveToDesktopTrash (f, kDeleted));
    EXPECT_FALSE (f.exists());
    EXPECT_EQ (trashFiles().getChildFile ("My Kit é.xml").loadFileAsString(), "<TARVO/>");
    const auto entry = trashInfo().getChildFile ("My Kit é.xml.trashinfo").loadFileAsString();
    // The temporary home's path holds no character that needs encoding.
    EXPECT_EQ (entry, "[Trash Info]\nPath=" + home().getFullPathName()
                          + "/Music/My%20Kit%20%C3%A9.xml\nDeletionDate=2026-12-13T22:05:09\n");
    EXPECT_EQ (trashInfo().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "no temporary file left";
}

TEST (DesktopTrash, ASecondFileOfTheSameNameGetsAFreeNameAndItsOwnEntry)
{
    // Each file's text is the name of its folder, so the checks below can tell which of the
    // equally named files went where.
    for (const char* folder : { "a", "b", "c" })
        ASSERT_TRUE (moveToDesktopTrash (writeText (home().getChildFile (folder).getChildFile ("Kit.xml"), folder), kDeleted));
    // An entry left without its file still reserves its name.
    writeText (trashInfo().getChildFile ("Kit (4).xml.trashinfo"), "[Trash Info]\n");
    // Kit.xml, (2) and (3) are taken by files and (4) by the lone entry, so this one must land on
    // (5).
    ASSERT_TRUE (moveToDesktopTrash (writeText (home().getChildFile ("d/Kit.xml"), "d"), kDeleted));

    const std::pair<const char*, const char*> expected[] = {
        { "Kit.xml", "a" }, { "Kit (2).xml", "b" }, { "Kit (3).xml", "c" }, { "Kit (5).xml", "d" }
    };
    for (const auto& [name, folder] : expected)
    {
        EXPECT_EQ (trashFiles().getChildFile (name).loadFileAsString(), folder) << name;
        // The path must end in the original Kit.xml, not the numbered name; the closing line break
        // rules out anything after it.
        EXPECT_TRUE (trashInfo().getChildFile (juce::String (name) + ".trashinfo").loadFileAsString()
                         .contains ("/" + juce::String (folder) + "/Kit.xml\n"))
            << name;
    }
}

// Names cut to leave room for ".trashinfo" can meet: the second takes a free name, cut
// further, and each entry still names its own file.
TEST (DesktopTrash, LongNamesAreCutAtACharacterAndStillMadeUnique)
{
    const auto e = juce::String::fromUTF8 ("é");
    const auto stem = juce::String::repeatedString (e, 125); // 250 bytes
    // The entry's name may take 255 bytes and ".trashinfo" needs 10, which leaves 245. Without
    // ".xml" that is 241, so 120 two-byte characters (240) fit and the "a" or "b" goes. The second
    // name would then equal the first; " (2)" takes 4 more bytes, leaving 237, so 118 characters.
    const std::pair<juce::String, juce::String> cases[] = {
        { stem + "a.xml", juce::String::repeatedString (e, 120) + ".xml" },
        { stem + "b.xml", juce::String::repeatedString (e, 118) + " (2).xml" },
    };
    for (const auto& [name, inTrash] : cases)
    {
        SCOPED_TRACE (inTrash.toStdString());
        const auto f = writeInPlace (home().getChildFile ("Music").getChildFile (name), name);
        ASSERT_EQ (f.getFileName().getNumBytesAsUTF8(), 255u);
        ASSERT_TRUE (moveToDesktopTrash (f, kDeleted));
        EXPECT_EQ (trashFiles().getChildFile (inTrash).loadFileAsString(), name);
        // Only the name in the trash is cut: the entry still records all 125 characters and the
        // last five, "a.xml" or "b.xml", or the file could not be restored under its own name.
        EXPECT_TRUE (trashInfo().getChildFile (inTrash + ".trashinfo").loadFileAsString().contains (
            "/Music/" + juce::String::repeatedString ("%C3%A9", 125) + name.getLastCharacters (5) + "\n"));
    }
}

TEST (DesktopTrash, WhatCannotGoMovesNothingAndLeavesNoEntry)
{
    const auto folder = home().getChildFile ("Folder");
    folder.getChildFile ("inside").createDirectory();
    EXPECT_FALSE (moveToDesktopTrash (folder, kDeleted)) << "only files";
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (trashInfo().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (moveToDesktopTrash (home().getChildFile ("missing.xml"), kDeleted));

    const auto kit = writeText (home().getChildFile ("Kit.xml"), "k");
    // The folder has to go first so that a plain file can take its name; no "files" or "info"
    // folder can then be made below it, and the move must fail with the kit left in place.
    home().getChildFile (".local/share/Trash").deleteRecursively();
    writeText (home().getChildFile (".local/share/Trash"), "in the way");
    EXPECT_FALSE (moveToDesktopTrash (kit, kDeleted)) << "no trash can be made";
    EXPECT_TRUE (kit.existsAsFile());
}

TEST (DesktopTrash, TheDataHomeVariableNamesTheTrash)
{
    const auto data = home().getChildFile ("data");
    // Only "files" exists beforehand, so the move also has to make "info" itself.
    data.getChildFile ("Trash/files").createDirectory();
    setenv ("XDG_DATA_HOME", data.getFullPathName().toRawUTF8(), 1);
    const auto kit = writeText (home().getChildFile ("Kit.xml"), "k");
    // EXPECT rather than ASSERT, so that a failure still reaches unsetenv: the variable belongs to
    // the whole process and would send later tests to this folder.
    EXPECT_TRUE (moveToDesktopTrash (kit, kDeleted));
    unsetenv ("XDG_DATA_HOME");
    EXPECT_TRUE (data.getChildFile ("Trash/files/Kit.xml").existsAsFile());
    EXPECT_TRUE (data.getChildFile ("Trash/info/Kit.xml.trashinfo").existsAsFile());
}
