// Importing presets and preset packs: where each entry lands, what is passed over, never
// overwriting, never writing outside the two folders, and packs that cannot be imported.
#include "project/PackImport.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo::test;
using korvel::importPresets;

namespace
{
struct Folders
{
    juce::File presets = home().getChildFile ("Music/presets");
    juce::File samples = presets.getChildFile ("Samples");

    korvel::ImportResult import (const juce::File& f, const korvel::ImportLimits& limits = {})
    {
        return importPresets (f, presets, samples, limits);
    }
};

void expectCounts (const korvel::ImportResult& r, int presets, int samples, int ignored, const juce::String& error)
{
    EXPECT_EQ (r.presets, presets);
    EXPECT_EQ (r.samples, samples);
    EXPECT_EQ (r.ignored, ignored);
    EXPECT_EQ (r.error, error);
}
} // namespace

TEST (PackImport, APackLandsFlatPresetsAndSampleTreesAndSkipsTheRest)
{
    Folders f;
    const auto pack = writeZip (home().getChildFile ("pack.zip"),
                                { textEntry ("Top.xml", "<TARVO/>"), textEntry ("Pack/Inner/Deep.XML", "<TARVO/>"),
                                  textEntry ("Pack/Samples/Kits/kick.wav", "k"), textEntry ("samples/hat.wav", "h"),
                                  textEntry ("readme.txt", "r"), textEntry ("__MACOSX/._Top.xml", "m"),
                                  textEntry (".hidden.xml", "h"), textEntry ("Pack/.git/x.xml", "g"),
                                  textEntry ("Pack\\Win.xml", "<TARVO/>"), textEntry ("Folder/", "") });
    const auto first = f.import (pack);
    expectCounts (first, 3, 2, 0, "");
    EXPECT_EQ (filesBelow (f.presets), "Deep.XML, Samples/Kits/kick.wav, Samples/hat.wav, Top.xml, Win.xml");
    EXPECT_EQ (first.written.size(), 5);
    EXPECT_EQ (f.samples.getChildFile ("Kits/kick.wav").loadFileAsString(), "k");

    f.presets.getChildFile ("Top.xml").replaceWithText ("changed by the user");
    expectCounts (f.import (pack), 0, 0, 5, "");
    EXPECT_EQ (f.presets.getChildFile ("Top.xml").loadFileAsString(), "changed by the user");
}

TEST (PackImport, APresetFileIsCopiedOnceWithoutBeingOpened)
{
    Folders f;
    const auto chosen = writeText (home().getChildFile ("mine.XML"), "not even a state document");
    expectCounts (f.import (chosen), 1, 0, 0, "");
    expectCounts (f.import (chosen), 0, 0, 1, "");
    expectCounts (f.import (home().getChildFile ("gone.xml")), 0, 0, 0, "cannot copy gone.xml");
}

TEST (PackImport, CraftedNamesWriteNothingOutsideTheirFolders)
{
    Folders f;
    const auto outside = juce::File::createTempFile ("tarvo-outside");
    const auto pack = writeZip (home().getChildFile ("crafted.zip"),
                                { textEntry ("Samples/" + outside.getFullPathName() + "/x", "1"),
                                  textEntry ("Samples/~/x", "2"), textEntry ("~x.xml", "3"),
                                  textEntry ("../x.xml", "4"), textEntry ("Samples/../../x.wav", "5"),
                                  textEntry ("good.xml", "6") });
    const auto before = filesBelow (home());
    const auto r = f.import (pack);
    expectCounts (r, 1, 0, 0, "cannot write ~x.xml");
    EXPECT_FALSE (outside.exists());
    EXPECT_FALSE (home().getChildFile ("x").exists());
    for (const auto& written : r.written)
        EXPECT_TRUE (written.isAChildOf (f.presets)) << written.getFullPathName();
    EXPECT_EQ (filesBelow (f.presets), "good.xml");
    f.presets.getChildFile ("good.xml").deleteFile();
    EXPECT_EQ (filesBelow (home()), before) << "nothing else was written in HOME";

    const auto tilde = writeText (home().getChildFile ("in/~x.xml"), "t");
    expectCounts (f.import (tilde), 0, 0, 0, "cannot copy ~x.xml");
}

TEST (PackImport, PacksThatCannotBeImportedLoseNothing)
{
    Folders f;
    writeText (f.presets.getChildFile ("Kept.xml"), "kept");
    const juce::String notAPack = "not a preset pack: ";

    expectCounts (f.import (writeText (home().getChildFile ("notes.txt"), "hello")), 0, 0, 0, notAPack + "notes.txt");

    const auto good = writeZip (home().getChildFile ("good.zip"), { textEntry ("A.xml", "<TARVO/>") });
    juce::MemoryBlock bytes;
    good.loadFileAsData (bytes);
    const auto broken = home().getChildFile ("broken.zip");
    broken.replaceWithData (bytes.getData(), bytes.getSize() - 30);
    expectCounts (f.import (broken), 0, 0, 0, notAPack + "broken.zip");

    std::vector<ZipEntry> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back (textEntry ("p" + juce::String (i) + ".xml", "x"));
    expectCounts (f.import (writeZip (home().getChildFile ("many.zip"), many, 0)), 0, 0, 0, notAPack + "many.zip");

    juce::MemoryBlock zeros (8 << 20, true);
    const auto bomb = writeZip (home().getChildFile ("bomb.zip"), { { "Samples/bomb.wav", zeros }, textEntry ("B.xml", "b") });
    korvel::ImportLimits small;
    small.maxEntryBytes = 1 << 20;
    expectCounts (f.import (bomb, small), 1, 0, 0, "cannot write bomb.wav");
    EXPECT_FALSE (f.samples.getChildFile ("bomb.wav").exists());

    EXPECT_EQ (f.presets.getChildFile ("Kept.xml").loadFileAsString(), "kept");
    EXPECT_EQ (filesBelow (f.presets), "B.xml, Kept.xml");
}

TEST (PackImport, AnEntryLargerThanItClaimsWritesNothing)
{
    Folders f;
    juce::MemoryBlock data (4096, true);
    const auto pack = writeZip (home().getChildFile ("liar.zip"), { { "Samples/liar.wav", data } }, 0);
    juce::MemoryBlock bytes;
    pack.loadFileAsData (bytes);
    // The central directory's uncompressed size of the only entry: claim 100 bytes.
    const auto* raw = static_cast<const unsigned char*> (bytes.getData());
    for (size_t i = 0; i + 4 < bytes.getSize(); ++i)
        if (raw[i] == 0x50 && raw[i + 1] == 0x4b && raw[i + 2] == 0x01 && raw[i + 3] == 0x02)
        {
            bytes[i + 24] = 100;
            bytes[i + 25] = 0;
        }
    pack.replaceWithData (bytes.getData(), bytes.getSize());
    const auto r = f.import (pack);
    EXPECT_EQ (r.error, "cannot write liar.wav");
    EXPECT_FALSE (f.samples.getChildFile ("liar.wav").exists());
}
