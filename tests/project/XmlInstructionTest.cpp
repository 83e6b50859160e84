// A processing instruction inside an element, followed by text, sent the framework's
// parser into an endless loop: the XML reader passes over instructions wherever they
// stand, and refuses the malformed tags around them.
#include "project/StateSanitiser.h"
#include "project/XmlFiles.h"

#include <gtest/gtest.h>

TEST (XmlInstruction, InstructionsArePassedOverAndMalformedTagsRefused)
{
    const struct
    {
        const char* text;
        bool parses;
    } cases[] = {
        { "<?xml version=\"1.0\"?>\n<TARVO_SOUND version=\"1\"><param id=\"p1\"/></TARVO_SOUND>", true },
        { " \n<?xml version=\"1.0\"?><!-- note --><a x=\"&lt;?\"><b/></a>", true },
        { "<a x=\"1\"><b/></a>", true },
        { "<a x=\"<?\"><b/></a>", true },
        // A malformed tag makes the parser read the instruction as a child.
        { "<a>\n <b kd\n <b id=\"cut\x7f=\n <b id=\"res\"/>\n ar0<?xml v?>\nion=\"1\"</a>", false },
        { "<a><b/><?pi x?>text</a>", true },
        { "<a>\r\n <?xml v <b id=\"p8\"/>?>\r\nion=\"1\"</a>", true },
        { "<a><b><?pi?></b></a>", true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (tarvo::StateSanitiser::parse (c.text) != nullptr, c.parses) << c.text;
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("instruction.xml");
        file.replaceWithText (c.text);
        EXPECT_EQ (tarvo::readXmlFile (file) != nullptr, c.parses) << c.text;
        file.deleteFile();
    }
}
