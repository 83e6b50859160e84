// An import's progress on the LCD's message line, where the editor shows the bar's
// messages: the percentage first, and a changing percentage that keeps the scroll going.
#include "EditorTestAccess.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <thread>

using tarvo::test::EditorRig;

namespace
{
// Turns the job's fraction into a whole percentage, so 0.126 becomes 13. The wait loop below
// compares these rounded values.
int percentOf (const tarvo::ImportJob& job) { return juce::roundToInt (job.progress() * 100.0f); }
} // namespace

TEST (LcdImportProgress, ANewPercentageUpdatesTheLineWithoutRestartingItsScroll)
{
    tarvo::PresetLibrary::folder().deleteRecursively();
    EditorRig rig;
    auto& bar = rig.editor->getTopBar();
    const auto& line = rig.editor->parts().message();
    bar.fileActions().importFiles ({ tarvo::test::writePresetPack (tarvo::test::home().getChildFile ("big.zip"), 4, true) });
    auto* job = bar.fileActions().importJob();
    ASSERT_NE (job, nullptr);
    EXPECT_TRUE (line.visible().startsWith ("IMPORT ")) << line.visible();
    EXPECT_TRUE (line.visible().contains ("%")) << "the percentage fits the line: " << line.visible();

    // The line rests for 15 ticks and then moves one character every 4, so 23 ticks put the
    // character at index 2 first.
    rig.ticks (15 + 4 * 2);
    ASSERT_EQ (line.firstShownChar(), 2) << "the scroll has begun";
    const int shown = percentOf (*job);
    // The job advances while this thread only yields. Without the check for a finished job, the
    // loop could spin for ever once the percentage stops changing.
    while (! job->finished() && percentOf (*job) == shown)
        std::this_thread::yield();
    ASSERT_FALSE (job->finished());
    // No tick has run since the percentage changed, so the line still holds the old text until the
    // next tick updates it.
    const auto before = line.text();
    bar.tick();
    EXPECT_TRUE (line.text().startsWith ("IMPORT ")) << line.text();
    EXPECT_NE (line.text(), before) << "a new percentage";
    EXPECT_EQ (line.firstShownChar(), 2) << "the scroll goes on: " << line.visible();
    EXPECT_GE (rig.editor->messageTicksLeft(), 90) << "and the message lasts";
}
