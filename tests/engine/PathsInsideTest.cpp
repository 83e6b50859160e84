// Relative paths read back only inside their folder: what is refused (".." with either
// separator, absolute paths here or on Windows), names with a "~" first taken as names
// of the folder, and files that name no place, which lie inside no folder.
#include "engine/PathsInside.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace
{
const juce::String kUnknownUser = "~nosuchuser" + juce::String::repeatedString ("a", 300);

juce::File folder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Music/Samples");
}
} // namespace

TEST (PathsInside, ChildInsideTakesOnlyPathsBelowTheFolder)
{
    struct Case
    {
        juce::String relative;
        juce::String inside; // where it lands below the folder; empty when refused
    };
    const Case cases[] = {
        { "Kits/kick.wav", "Kits/kick.wav" },
        { "kick.wav", "kick.wav" },
        { "./Kits/kick.wav", "Kits/kick.wav" },
        { "..kick.wav", "..kick.wav" },
        { "Kits\\kick.wav", "Kits\\kick.wav" }, // one name here
        { "A:kick.wav", "A:kick.wav" },
        { "", "" },
        { "~", "~" },
        { "~/x.wav", "~/x.wav" },
        { "~root/x.wav", "~root/x.wav" },
        { "~drums/kick.wav", "~drums/kick.wav" },
        { "./~root/x.wav", "~root/x.wav" },
        { "Kits/~/x.wav", "Kits/~/x.wav" },
        { kUnknownUser, kUnknownUser },
        { kUnknownUser + "/x.wav", kUnknownUser + "/x.wav" },
        { ".", "" },
        { "./", "" },
        { "~/..", "" },
        { "~/../x.wav", "" },
        { "~root/../../x.wav", "" },
        { "~\\..\\..\\x.wav", "" },
        { "./../x.wav", "" },
        { "..", "" },
        { "../x.wav", "" },
        { "../../x.wav", "" },
        { "Kits/../x.wav", "" },
        { "Kits/../../x.wav", "" },
        { "Kits/../../../x.wav", "" },
        { "..\\..\\x.wav", "" },
        { "Kits\\..\\..\\x.wav", "" },
        { "/etc/x.wav", "" },
        { folder().getChildFile ("x.wav").getFullPathName(), "" },
        { "\\x.wav", "" },
        { "C:\\x.wav", "" },
        { "C:/x.wav", "" },
    };
    for (const auto& c : cases)
    {
        // Spelled out: the framework's child call reads a "~" first as a home folder.
        const auto expected = c.inside.isEmpty() ? juce::File() : juce::File (folder().getFullPathName() + "/" + c.inside);
        EXPECT_EQ (childInside (folder(), c.relative), expected) << c.relative;
        EXPECT_EQ (isPathBelow (c.relative), c.inside.isNotEmpty()) << c.relative;
    }
    EXPECT_EQ (childInside (juce::File(), "kick.wav"), juce::File()) << "no folder";
    EXPECT_EQ (childInside (juce::File (kUnknownUser), "kick.wav"), juce::File()) << "a folder that names no place";
}

TEST (PathsInside, FilesThatNameNoPlaceLieInsideNoFolder)
{
    struct Case
    {
        const char* name;
        juce::File file, in;
        juce::String relative; // empty when the file does not lie inside
    };
    const Case cases[] = {
        { "below", folder().getChildFile ("Kits/kick.wav"), folder(), "Kits/kick.wav" },
        { "the folder itself", folder(), folder(), "" },
        { "a sibling with a longer name", folder().getSiblingFile ("SamplesX/kick.wav"), folder(), "" },
        { "an unknown user's file", juce::File (kUnknownUser), folder(), "" },
        { "below an unknown user", juce::File (kUnknownUser + "/x.wav"), folder(), "" },
        { "no file", juce::File(), folder(), "" },
        { "in a folder that names no place", juce::File ("/x.wav"), juce::File (kUnknownUser), "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (pathInsideFolder (c.file, c.in), c.relative) << c.name;
        EXPECT_EQ (liesInside (c.file, c.in), c.relative.isNotEmpty()) << c.name;
    }
    EXPECT_FALSE (isRooted (juce::File (kUnknownUser)));
    EXPECT_TRUE (isRooted (juce::File ("~/x.wav"))) << "the own home is a place";
    EXPECT_FALSE (isRootedPath ("~/x.wav")) << "but as a text it was never written whole";
}
