/*
 * Writes each row's bytes to a file in a temporary folder, then asks for two answers about that
 * file: whether it reads as XML, and whether it carries the favourite mark. Both functions take
 * the file and not the text, so each row passes through the disk. A file that does not parse is
 * expected to be no favourite, even where the mark stands in its bytes.
 */
#include "project/XmlFiles.h"

#include <gtest/gtest.h>

namespace
{
struct XmlFileCase
{
    const char* name;
    std::string bytes;
    bool parses;
    bool favourite;
};

TEST (XmlFiles, ReadsOnlyWellFormedUtf8AndTellsTheFavouriteMark)
{
    // The mark counts under any root and for 2 as well as 1. The nested row is well formed, so its
    // 40 levels alone are the reason to refuse it.
    const XmlFileCase cases[] = {
        { "favourite", "<TARVO><mapping favori=\"1\"/></TARVO>", true, true },
        { "mark off", "<TARVO><mapping favori=\"0\"/></TARVO>", true, false },
        { "no mapping", "<TARVO/>", true, false },
        { "any root", "<OTHER><mapping favori=\"2\"/></OTHER>", true, true },
        { "truncated", "<TARVO><mapping favori=\"1\"", false, false },
        { "cut in the root's start tag", "<?xml version=\"1.0\"?>\n<TARVO a=\"1\" favori", false, false },
        { "cut after an attribute's sign", "<TARVO a=", false, false },
        { "a comment after the root", "<TARVO><mapping favori=\"1\"/></TARVO>\n<!-- end -->\n", true, true },
        { "not utf-8", "<TARVO><mapping favori=\"1\" x=\"\xff\xfe\"/></TARVO>", false, false },
        { "too deep", [] {
              std::string s;
              for (int i = 0; i < 40; ++i) s += "<a>";
              for (int i = 0; i < 40; ++i) s += "</a>";
              return s; }(), false, false },
        { "empty", "", false, false },
    };
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("xmlfiles");
    folder.createDirectory();
    for (const auto& c : cases)
    {
        const auto f = folder.getChildFile (juce::String (c.name) + ".xml");
        // Raw bytes are written, with no text conversion, so the invalid UTF-8 reaches the reader
        // unchanged.
        f.replaceWithData (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (tarvo::readXmlFile (f) != nullptr, c.parses) << c.name;
        EXPECT_EQ (tarvo::isFavouritePreset (f), c.favourite) << c.name;
    }
    // A file that does not exist gives null, as a malformed one does.
    EXPECT_EQ (tarvo::readXmlFile (folder.getChildFile ("missing.xml")), nullptr);
    folder.deleteRecursively();
}
} // namespace
