// The save summary of the PROJECT page counts the patterns in use in words
// that agree with the count, and follows each edit and load.
#include "PresetsPageRig.h"

using tarvo::test::PresetsRig;

TEST (PresetsSummary, ThePatternsUsedAgreeWithTheirCount)
{
    PresetsRig rig;
    auto& bank = rig.processor.getPatterns();
    const struct
    {
        int pattern; // the pattern that gets a trig before the line is read, -1 none
        const char* line;
    } cases[] = {
        { -1, "kit 16 tracks, 0 patterns used" },
        { 5, "kit 16 tracks, 1 pattern used" },
        { 63, "kit 16 tracks, 2 patterns used" },
        { 0, "kit 16 tracks, 3 patterns used" },
    };
    for (const auto& c : cases)
    {
        if (c.pattern >= 0)
        {
            bank.pattern (c.pattern).tracks[2].steps[7].trig = 1;
            bank.markEdited (c.pattern); // as every edit does
        }
        EXPECT_EQ (rig.page->pageTexts().summaryLines()[2], juce::String (c.line));
    }
}

TEST (PresetsSummary, TheCountFollowsAnEditAndAHostLoad)
{
    PresetsRig rig;
    auto& p = rig.processor;
    auto& bank = p.getPatterns();
    const auto usedLine = [&] { return rig.page->pageTexts().summaryLines()[2]; };
    EXPECT_EQ (usedLine(), "kit 16 tracks, 0 patterns used");
    juce::MemoryBlock empty;
    p.getStateInformation (empty);
    for (int pattern : { 3, 90 })
    {
        bank.pattern (pattern).tracks[0].steps[0].trig = 1;
        bank.markEdited (pattern);
    }
    EXPECT_EQ (usedLine(), "kit 16 tracks, 2 patterns used") << "an edit";
    juce::MemoryBlock two;
    p.getStateInformation (two);
    p.setStateInformation (empty.getData(), (int) empty.getSize());
    EXPECT_EQ (usedLine(), "kit 16 tracks, 0 patterns used") << "a host load";
    p.setStateInformation (two.getData(), (int) two.getSize());
    EXPECT_EQ (usedLine(), "kit 16 tracks, 2 patterns used") << "a host load";
}
