// The factory install: each factory file copied at most once, a deleted one never back,
// a user file never overwritten, a failed copy tried again, and the folder setting.
#include "project/FactoryInstall.h"
#include "project/PresetLibrary.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Every path hangs below the test's home, and building the struct creates nothing on disk, so a
// test writes just the files it needs. The members initialise in order of declaration: samples is
// made from presets and must stay after it.
struct Folders
{
    juce::File factory = home().getChildFile ("factory");
    juce::File presets = home().getChildFile ("presets");
    juce::File samples = presets.getChildFile ("Samples");

    int install() { return korvel::installFactoryPresets (factory, presets, samples); }
    // Reads the record of keys anew at each call, one key to a line. When no record has been
    // written yet, the result is an empty string.
    juce::String keys() { return presets.getChildFile (".presets-usine").loadFileAsString(); }
};
} // namespace

TEST (FactoryInstall, EachFactoryPresetIsOfferedOnce)
{
    Folders f;
    writeText (f.factory.getChildFile ("A.xml"), "a");
    writeText (f.factory.getChildFile ("B.xml"), "b");
    writeText (f.factory.getChildFile ("readme.txt"), "not a preset");
    EXPECT_EQ (f.install(), 2);
    // The record lies among the presets and is listed with them, first because a dot sorts before
    // the letters. The text file is neither copied nor counted.
    EXPECT_EQ (filesBelow (f.presets), ".presets-usine, A.xml, B.xml");

    f.presets.getChildFile ("A.xml").deleteFile();
    // The factory folder still holds A.xml, so the key recorded by the first install is all that
    // keeps it from being copied again.
    EXPECT_EQ (f.install(), 0);
    EXPECT_FALSE (f.presets.getChildFile ("A.xml").exists()) << "a deleted factory preset stays deleted";

    writeText (f.factory.getChildFile ("C.xml"), "c");
    EXPECT_EQ (f.install(), 1);
    EXPECT_TRUE (f.presets.getChildFile ("C.xml").exists());
    EXPECT_FALSE (f.presets.getChildFile ("A.xml").exists());
    EXPECT_FALSE (f.keys().endsWith ("\r\n"));
    // Three keys for two remaining presets: the key of A.xml outlives its file, and the later
    // install adds C.xml to the record without dropping the older keys.
    EXPECT_EQ (juce::StringArray::fromLines (f.keys()).size(), 3);
}

TEST (FactoryInstall, AUserFileIsKeptAndItsKeyRecorded)
{
    Folders f;
    writeText (f.factory.getChildFile ("Kit.xml"), "factory");
    writeText (f.presets.getChildFile ("Kit.xml"), "mine");
    // Nothing is copied, yet the key is recorded, which the second install below shows once the
    // user's file is gone.
    EXPECT_EQ (f.install(), 0);
    EXPECT_EQ (f.presets.getChildFile ("Kit.xml").loadFileAsString(), "mine");
    f.presets.getChildFile ("Kit.xml").deleteFile();
    EXPECT_EQ (f.install(), 0) << "the factory preset does not come back";
}

TEST (FactoryInstall, SamplesKeepTheirSubFoldersAndHiddenFilesStay)
{
    Folders f;
    writeText (f.factory.getChildFile ("Samples/Kits/x.wav"), "x");
    writeText (f.factory.getChildFile ("Samples/Kits/.hidden"), "h");
    EXPECT_EQ (f.install(), 1);
    EXPECT_TRUE (f.samples.getChildFile ("Kits/x.wav").existsAsFile());
    EXPECT_FALSE (f.samples.getChildFile ("Kits/.hidden").exists());
    // The key is the path relative to the factory folder, "Samples" included. The exact match also
    // proves that the hidden file left no key.
    EXPECT_EQ (f.keys(), "Samples/Kits/x.wav");
}

TEST (FactoryInstall, AFailedCopyIsTriedAgainAtTheNextInstall)
{
    Folders f;
    writeText (f.factory.getChildFile ("Samples/Kits/x.wav"), "x");
    // A plain file named Kits stops the folder of that name from being made, so the copy of x.wav
    // has to fail.
    const auto blocker = writeText (f.samples.getChildFile ("Kits"), "a file where the folder should be");
    EXPECT_EQ (f.install(), 0);
    // A key recorded here would make the next install skip the sample for good.
    EXPECT_FALSE (f.keys().contains ("Samples/Kits/x.wav"));

    blocker.deleteFile();
    EXPECT_EQ (f.install(), 1);
    EXPECT_EQ (f.samples.getChildFile ("Kits/x.wav").loadFileAsString(), "x");
}

TEST (FactoryInstall, NoFactoryFolderInstallsNothing)
{
    Folders f;
    EXPECT_EQ (f.install(), 0);
    // Without a factory folder, not even an empty presets folder or record is left behind.
    EXPECT_FALSE (f.presets.exists());
}

TEST (FactoryInstall, TheFactoryFolderIsASettingThatTheVariableOverrides)
{
    // A value inherited from the environment would hide the default path checked next.
    unsetenv (PresetLibrary::kFactoryFolderVariable);
    EXPECT_EQ (PresetLibrary().factoryFolder(), juce::File ("/Library/Application Support/Korvel Audio/TARVO/Factory Presets"));

    Folders f;
    writeText (f.factory.getChildFile ("A.xml"), "a");
    setenv (PresetLibrary::kFactoryFolderVariable, f.factory.getFullPathName().toRawUTF8(), 1);
    PresetLibrary library;
    // The library was built while the variable was set and keeps that folder afterwards, so the
    // variable is read at construction. Clearing it before the checks also keeps it from later
    // tests in this process.
    unsetenv (PresetLibrary::kFactoryFolderVariable);
    EXPECT_EQ (library.factoryFolder(), f.factory);
    EXPECT_EQ (library.installFactoryPresets (library.factoryFolder()), 1);
    EXPECT_TRUE (PresetLibrary::folder().getChildFile ("A.xml").existsAsFile());

    library.setFactoryFolder (home().getChildFile ("other"));
    EXPECT_EQ (library.factoryFolder(), home().getChildFile ("other"));
}
