/*
 * Checks how a name is shortened for a message: up to kLongestNameInMessage characters it stays as
 * it is, and a longer one is cut to exactly that length, with an ellipsis between its unchanged
 * start and end.
 */
#include "editing/NameInMessage.h"

#include <gtest/gtest.h>

namespace
{
const juce::String kEllipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);

juce::String repeated (const juce::String& piece, int times)
{
    juce::String s;
    for (int i = 0; i < times; ++i)
        s << piece;
    return s;
}
} // namespace

TEST (NameInMessage, ShortNamesStayWholeAndLongOnesKeepTheirEnds)
{
    EXPECT_EQ (tarvo::nameInMessage ("kick.wav"), "kick.wav");
    const auto limit = repeated ("a", tarvo::kLongestNameInMessage);
    EXPECT_EQ (tarvo::nameInMessage (limit), limit);

    struct Case { juce::String name; };
    const Case cases[] = {
        { "/" + repeated ("a", 4094) + ".wav" },                  // a 4,096-byte path of one word
        { repeated ("é", 5000) + "/hit400.wav" },                  // letters beyond ASCII
        { repeated ("dir/", 30) + "x.wav" },                       // 125 characters, just over
    };
    for (const auto& c : cases)
    {
        const auto shown = tarvo::nameInMessage (c.name);
        // The length is counted in characters, not bytes, so the name made of é must meet the same
        // limit as the ASCII ones.
        EXPECT_EQ (shown.length(), tarvo::kLongestNameInMessage) << c.name.length();
        EXPECT_TRUE (shown.contains (kEllipsis));
        EXPECT_TRUE (c.name.startsWith (shown.upToFirstOccurrenceOf (kEllipsis, false, false)));
        EXPECT_TRUE (c.name.endsWith (shown.fromFirstOccurrenceOf (kEllipsis, false, false)));
        // The end kept must cover at least eight characters, enough for "kick.wav".
        EXPECT_TRUE (shown.endsWith (c.name.getLastCharacters (8)));
    }
}
