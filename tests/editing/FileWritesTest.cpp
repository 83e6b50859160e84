// Whole-file writes through a temporary file, free names, moves that never replace.
#include "editing/FileWrites.h"
#include "tests/editing/FileSizeLimit.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Exercises the file helpers on real files in the home folder: a write stopped by a size limit,
// the choice of a free name, and a move onto a taken and then a free name. The tests need that
// folder to start empty, as one of them counts its files.
juce::File home() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }
} // namespace

// A write cut part way (a full disk) used to be flushed without a word and renamed
// over the old file.
TEST (FileWrites, AWriteCutPartWayKeepsTheOldFile)
{
    const auto file = home().getChildFile ("text.xml");
    ASSERT_TRUE (writeCrlfText (file, "old\n"));
    // 300 times ten digits and a line feed make 3001 characters; the line feed is written as CR
    // LF, hence 3002 bytes below.
    const auto long_ = juce::String::repeatedString ("0123456789", 300) + "\n";
    {
        // Cuts the write about half way. The limit holds for the whole process, so it must end
        // with this block before the same text is written again.
        const FileSizeLimit limit (1500);
        EXPECT_FALSE (writeCrlfText (file, long_));
    }
    EXPECT_EQ (file.loadFileAsString(), "old\r\n");
    EXPECT_EQ (home().findChildFiles (juce::File::findFiles, false, "*").size(), 1) << "no temporary file left";
    ASSERT_TRUE (writeCrlfText (file, long_));
    EXPECT_EQ (file.getSize(), 3002);
}

TEST (FileWrites, FreeNamesAndMovesNeverReplaceAFile)
{
    const auto folder = home().getChildFile ("trash");
    folder.createDirectory();
    EXPECT_EQ (freeFileIn (folder, "Set", ".xml").getFileName(), "Set.xml");
    folder.getChildFile ("Set.xml").replaceWithText ("first");
    // With "Set" and "Set (2)" both taken, the search has to go on to 3.
    folder.getChildFile ("Set (2).xml").replaceWithText ("second");
    const auto free = freeFileIn (folder, "Set", ".xml");
    EXPECT_EQ (free.getFileName(), "Set (3).xml");
    EXPECT_EQ (freeFileIn (folder, "../Set", ".xml"), juce::File()) << "never outside the folder";

    const auto source = home().getChildFile ("Set.xml");
    source.replaceWithText ("mine");
    EXPECT_FALSE (moveToFreeName (source, folder.getChildFile ("Set.xml")));
    EXPECT_EQ (folder.getChildFile ("Set.xml").loadFileAsString(), "first");
    EXPECT_TRUE (source.existsAsFile());
    ASSERT_TRUE (moveToFreeName (source, free));
    EXPECT_FALSE (source.exists());
    EXPECT_EQ (free.loadFileAsString(), "mine");
}
