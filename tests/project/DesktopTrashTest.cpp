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
const juce::Time kDeleted (2026, 11, 13, 22, 5, 9, 0, true); // 13 December 2026, 22:05:09 local

juce::File trashFiles() { return home().getChildFile (".local/share/Trash/files"); }
juce::File trashInfo() { return home().getChildFile (".local/share/Trash/info"); }
} // namespace

TEST (DesktopTrash, TheFileGoesWithAnEntryRecordingItsPathAndTime)
{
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
    for (const char* folder : { "a", "b", "c" })
        ASSERT_TRUE (moveToDesktopTrash (writeText (home().getChildFile (folder).getChildFile ("Kit.xml"), folder), kDeleted));
    // An entry left without its file still reserves its name.
    writeText (trashInfo().getChildFile ("Kit (4).xml.trashinfo"), "[Trash Info]\n");
    ASSERT_TRUE (moveToDesktopTrash (writeText (home().getChildFile ("d/Kit.xml"), "d"), kDeleted));

    const std::pair<const char*, const char*> expected[] = {
        { "Kit.xml", "a" }, { "Kit (2).xml", "b" }, { "Kit (3).xml", "c" }, { "Kit (5).xml", "d" }
    };
    for (const auto& [name, folder] : expected)
    {
        EXPECT_EQ (trashFiles().getChildFile (name).loadFileAsString(), folder) << name;
        EXPECT_TRUE (trashInfo().getChildFile (juce::String (name) + ".trashinfo").loadFileAsString()
                         .contains ("/" + juce::String (folder) + "/Kit.xml\n"))
            << name;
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
    trashFiles().deleteRecursively();
    EXPECT_FALSE (moveToDesktopTrash (kit, kDeleted)) << "no trash";
    EXPECT_TRUE (kit.existsAsFile());
}

TEST (DesktopTrash, TheDataHomeVariableNamesTheTrash)
{
    const auto data = home().getChildFile ("data");
    data.getChildFile ("Trash/files").createDirectory();
    setenv ("XDG_DATA_HOME", data.getFullPathName().toRawUTF8(), 1);
    const auto kit = writeText (home().getChildFile ("Kit.xml"), "k");
    EXPECT_TRUE (moveToDesktopTrash (kit, kDeleted));
    unsetenv ("XDG_DATA_HOME");
    EXPECT_TRUE (data.getChildFile ("Trash/files/Kit.xml").existsAsFile());
    EXPECT_TRUE (data.getChildFile ("Trash/info/Kit.xml.trashinfo").existsAsFile());
}
