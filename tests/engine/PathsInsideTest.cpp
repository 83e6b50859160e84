// Relative paths read back only inside their folder: what is refused (".." with either
// separator, absolute paths here or on Windows, paths longer than the system takes),
// names with a "~" first taken as names of the folder, and files that name no place,
// which lie inside no folder. Paths are read name by name in one pass, as the framework
// reads the ordinary ones.
#include "engine/PathsInside.h"

#include <gtest/gtest.h>

#include <cstring>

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

// The framework's own reading, which recursed once per folder: the checks agree with it
// on ordinary paths.
TEST (PathsInside, OrdinaryPathsReadAsTheFrameworkReadsThem)
{
    const char* const relatives[] = {
        "kick.wav", "Kits/kick.wav", "./Kits/./kick.wav", "Kits//kick.wav", "Kits/kick.wav/", "Kits/.../kick.wav",
        "..kick.wav", "kick..", ".hidden/x.wav", "Kits\\kick.wav", "A:kick.wav", "M\xc3\xbasica/caf\xc3\xa9.wav",
        " spaced /x.wav", "Kits/./", "a/b/c/d/e/f/g/h/i/j/k.wav",
    };
    for (const auto& text : relatives)
    {
        const auto relative = juce::String::fromUTF8 (text);
        const auto framework = folder().getChildFile ("./" + relative);
        ASSERT_TRUE (framework.isAChildOf (folder())) << relative;
        EXPECT_EQ (childInside (folder(), relative), framework) << relative;
        EXPECT_EQ (childInside (folder(), relative).getFullPathName(), framework.getFullPathName()) << relative;
    }

    const auto samples = folder().getFullPathName();
    const juce::String files[] = {
        samples + "/kick.wav", samples + "/Kits/kick.wav", samples, samples + "X/kick.wav", samples + "X",
        folder().getParentDirectory().getFullPathName() + "/samples/kick.wav", folder().getParentDirectory().getFullPathName(),
        samples + "/a/b/c/d/e/f/g/h/i/j/k.wav", "/kick.wav", samples + "/..kick", samples + "/.../x.wav",
    };
    const juce::File folders[] = { folder(), folder().getChildFile ("Kits"), juce::File ("/"), folder().getParentDirectory() };
    for (const auto& text : files)
        for (const auto& in : folders)
        {
            const juce::File file (text);
            const bool inside = file.isAChildOf (in);
            EXPECT_EQ (liesInside (file, in), inside) << text << " in " << in.getFullPathName();
            EXPECT_EQ (pathInsideFolder (file, in), inside ? file.getRelativePathFrom (in) : juce::String())
                << text << " in " << in.getFullPathName();
        }
}

// Text no file system holds, 100,000 folders deep, is refused as a relative path; a
// file made with such a path is found inside its folder in one pass over it.
TEST (PathsInside, PathsTooLongForTheSystemAreRefusedInOnePass)
{
    const auto deep = juce::String::repeatedString ("a/", 100000) + "x.wav";
    EXPECT_FALSE (isPathBelow (deep));
    EXPECT_EQ (childInside (folder(), deep), juce::File());
    EXPECT_EQ (childInside (folder(), juce::String::repeatedString ("./", 100000) + "x.wav"), juce::File());

    const auto file = juce::File::createFileWithoutCheckingPath (folder().getFullPathName() + "/" + deep);
    EXPECT_TRUE (liesInside (file, folder()));
    EXPECT_EQ (pathInsideFolder (file, folder()), deep);
    EXPECT_FALSE (liesInside (file, folder().getChildFile ("a/b")));
    EXPECT_EQ (pathInsideFolder (file, folder().getSiblingFile ("Other")), juce::String());
}

// A full path from a document, read name by name: as the framework reads ordinary ones,
// and as the system reads the others; too long or not rooted, no file.
TEST (PathsInside, FullPathsFromDocumentsNameTheFileTheSystemOpens)
{
    for (const juce::String ordinary : { "/", "/a", "/a/b.wav", "/a/./b.wav", "/a//b.wav", "/a/b/", "/a/b/../c.wav",
                                          "/a/../b/./c/../d.wav", "/a b/c\\d.wav", "/a/..b/...c" })
        EXPECT_EQ (rootedFile (ordinary).getFullPathName(), juce::File (ordinary).getFullPathName()) << ordinary;

    struct Case
    {
        juce::String text, file; // empty when no file
    };
    const Case cases[] = {
        { "/..", "/" }, // the framework reads it below the working folder
        { "/../x.wav", "/x.wav" },
        { "/a/../../b", "/b" },
        { "/a/b/..", "/a" },
        { "/a/.", "/a" },
        { "//a/b", "/a/b" },
        { "", "" },
        { "a/b.wav", "" },
        { "~/x.wav", "" },
        { "~root/x.wav", "" },
        { "./x.wav", "" },
        { "/" + juce::String::repeatedString ("a", kMaxPathBytes - 1), "/" + juce::String::repeatedString ("a", kMaxPathBytes - 1) },
        { "/" + juce::String::repeatedString ("a", kMaxPathBytes), "" },
        { juce::String::repeatedString ("/a", 100000) + "/x.wav", "" },
        { juce::String::repeatedString ("/a/..", 100000) + "/x.wav", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (rootedFile (c.text).getFullPathName(), c.file) << c.text.substring (0, 60);
}

// A path as deep as fits the limit is taken whole and found inside its folder again.
TEST (PathsInside, ADeepPathWithinTheSystemsLimitIsTaken)
{
    const auto room = kMaxPathBytes - (int) folder().getFullPathName().getNumBytesAsUTF8() - (int) std::strlen ("/x.wav");
    const auto relative = juce::String::repeatedString ("a/", room / 2) + "x.wav";
    const auto file = childInside (folder(), relative);
    ASSERT_NE (file, juce::File());
    EXPECT_EQ (file.getFullPathName(), folder().getFullPathName() + "/" + relative);
    EXPECT_LE (file.getFullPathName().getNumBytesAsUTF8(), (size_t) kMaxPathBytes);
    EXPECT_TRUE (liesInside (file, folder()));
    EXPECT_EQ (pathInsideFolder (file, folder()), relative);
    EXPECT_EQ (rootedFile (file.getFullPathName()), file);
    EXPECT_EQ (childInside (folder(), "a/" + relative), juce::File()) << "one folder more does not fit";
    EXPECT_TRUE (isPathBelow ("a/" + relative)) << "as a text it fits; below the folder it does not";
}
