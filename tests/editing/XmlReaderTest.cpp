// The one reader of outside XML: nesting is refused past the limit wherever quotes stand,
// markup inside quoted values is text, and the element tree keeps what the framework's
// writer puts in a file.
#include "editing/XmlReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

using namespace tarvo;

namespace
{
// A count of 0 or less gives an empty string.
std::string repeated (const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

std::unique_ptr<juce::XmlElement> read (const std::string& text, XmlReader::Outcome& outcome)
{
    // The size is passed along with the data, so a NUL inside the text reaches the reader instead
    // of ending the string here.
    return XmlReader::parseElement (text.data(), text.size(), XmlReader::kMaxDepth, &outcome);
}

// Elements nested to `levels`, each opened as `open` and closed as "</y>".
std::string nested (int levels, const std::string& open = "<y>") { return repeated (open, levels) + repeated ("</y>", levels); }
} // namespace

TEST (XmlReader, NestingPastTheLimitIsRefusedWhateverItsQuotes)
{
    // Twice the limit, 64 levels, so that a reader which miscounts a few levels still has to
    // refuse.
    const int twice = 2 * XmlReader::kMaxDepth;
    const struct
    {
        const char* name;
        std::string text;
    } refused[] = {
        { "plain nesting", nested (twice) },
        { "one past the limit", nested (XmlReader::kMaxDepth + 1) },
        { "behind a quote in an end tag", "<r><x></x a=\"" + nested (twice) + "\"></r>" },
        { "behind a single quote in an end tag", "<r><x></x a='" + repeated ("<y>", twice) },
        { "after an unquoted value", "<r><x a=b\"" + nested (twice) + "\"/></r>" },
        { "after an unquoted value, open", "<x a=b\"" + repeated ("<y>", twice) },
        { "after a second '='", "<r><x a==\"" + nested (twice) + "\"/></r>" },
        { "after an empty unquoted value", "<r><x a= " + nested (twice) + "/></r>" },
        { "in a processing instruction's tail", "<r><?pi x?>" + repeated ("<y>", twice) + "text</r>" },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);
        XmlReader::Outcome outcome;
        EXPECT_EQ (read (c.text, outcome), nullptr);
        // Any refusal will do here: malformed markup may be turned down before the nesting gets
        // too deep.
        EXPECT_NE (outcome.refusal, XmlReader::Refusal::none);
        EXPECT_TRUE (outcome.text.isNotEmpty());
    }
    XmlReader::Outcome deep;
    read (nested (twice), deep);
    // Plain nesting has no other error in it, so here the reason has to be the depth.
    EXPECT_EQ (deep.refusal, XmlReader::Refusal::tooDeep);
    EXPECT_EQ (deep.text, "nested deeper than 32 elements");
}

TEST (XmlReader, MarkupInQuotedValuesWithinTheLimitIsText)
{
    const struct
    {
        const char* name;
        std::string text;
        const char* attribute; // the root's "a"
        int depth;             // of the deepest element
    } parsed[] = {
        { "at the limit", nested (XmlReader::kMaxDepth), "", XmlReader::kMaxDepth },
        { "tags in a double-quoted value", "<r a=\"" + repeated ("<y>", 40) + "\"><x/></r>", nullptr, 2 },
        { "an end tag in a single-quoted value", "<r a='</r><y>'><x b=\"</x>\"/></r>", "</r><y>", 2 },
        { "quotes of the other kind", "<r a=\"it's <y a='1'>\"/>", "it's <y a='1'>", 1 },
        { "escaped markup", "<r a=\"&lt;y&gt;&amp;&quot;&apos;&#65;&#x42;\"/>", "<y>&\"'AB", 1 },
    };
    for (const auto& c : parsed)
    {
        SCOPED_TRACE (c.name);
        XmlReader::Outcome outcome;
        const auto root = read (c.text, outcome);
        ASSERT_NE (root, nullptr) << outcome.text;
        EXPECT_EQ (outcome.refusal, XmlReader::Refusal::none);
        // A null attribute is not compared. An empty one also fits a root without "a", since a
        // missing attribute reads as an empty string.
        if (c.attribute != nullptr)
        {
            EXPECT_EQ (root->getStringAttribute ("a"), juce::String::fromUTF8 (c.attribute));
        }
        int depth = 1;
        // The root counts as 1, and following the first child down is enough: the deepest element
        // of every case lies on that path.
        for (const auto* e = root.get(); e->getFirstChildElement() != nullptr; e = e->getFirstChildElement())
            ++depth;
        EXPECT_EQ (depth, c.depth);
    }
}

// What the framework's writer puts in a file reads back as the framework's parser read it.
TEST (XmlReader, ReadsWhatTheFrameworkWritesAsItsParserDid)
{
    juce::XmlElement root ("TARVO");
    // One value holds what the writer has to escape or encode: a letter outside ASCII, markup
    // characters, both kinds of quote, a tab and a line break.
    root.setAttribute ("path", juce::String::fromUTF8 ("/M\xc3\xbasica/a&b <c> \"d\" 'e'\ttab\r\nline"));
    auto* mapping = root.createNewChildElement ("mapping");
    mapping->setAttribute ("favori", 1);
    for (int i = 0; i < 3; ++i)
        root.createNewChildElement ("PARAM")->setAttribute ("id", "p" + juce::String (i));
    root.createNewChildElement ("note")->addTextElement ("some text");
    const auto written = root.toString();
    const auto utf8 = written.toStdString();
    XmlReader::Outcome outcome;
    const auto back = read (utf8, outcome);
    ASSERT_NE (back, nullptr) << outcome.text;
    // The false keeps the order of the attributes part of the comparison.
    EXPECT_TRUE (back->isEquivalentTo (&root, false));
    EXPECT_EQ (back->toString(), written);
    // The same file with the other kind of line ends must give the same tree, so the line breaks
    // between elements may not turn into text children.
    const auto crlf = written.replace ("\n", "\r\n").toStdString();
    ASSERT_NE (read (crlf, outcome), nullptr);
    EXPECT_TRUE (read (crlf, outcome)->isEquivalentTo (&root, false)) << "whitespace-only text between elements is dropped";

    // A byte order mark, a declaration and a comment stand before the root. Inside it the comment
    // splits x and y without splitting the text, CR LF becomes one LF, and the CDATA section
    // becomes a text child of its own that keeps its spaces. The blank text after <e/> is dropped
    // and what follows the root is ignored, which leaves three children.
    const std::string odd = "\xef\xbb\xbf<?xml version=\"1.0\"?>\r\n<!-- c --><r a=\"1\" a=\"2\">x<!-- c -->y\r\nz<![CDATA[ <q> ]]><e/>  \r\n </r>trailing";
    const auto r = read (odd, outcome);
    ASSERT_NE (r, nullptr) << outcome.text;
    EXPECT_EQ (r->getNumAttributes(), 1) << "the first of a repeated attribute is the one kept";
    EXPECT_EQ (r->getStringAttribute ("a"), "1");
    ASSERT_EQ (r->getNumChildElements(), 3);
    EXPECT_EQ (r->getChildElement (0)->getText(), "xy\nz");
    EXPECT_EQ (r->getChildElement (1)->getText(), " <q> ");
    EXPECT_TRUE (r->getChildElement (2)->hasTagName ("e"));
}

TEST (XmlReader, RefusesWhatIsNotText)
{
    XmlReader::Outcome outcome;
    EXPECT_EQ (read ("", outcome), nullptr);
    EXPECT_EQ (outcome.refusal, XmlReader::Refusal::notText);
    // The byte 0xff can't occur in UTF-8, so the text is refused before its markup counts. The
    // unclosed element below is proper text and fails as XML instead.
    EXPECT_EQ (read ("<r a=\"\xff\"/>", outcome), nullptr);
    EXPECT_EQ (outcome.refusal, XmlReader::Refusal::notText);
    EXPECT_EQ (read ("<r><x/>", outcome), nullptr);
    EXPECT_EQ (outcome.refusal, XmlReader::Refusal::notXml);
    // The length has to be given, or the string would end at the NUL: 4 characters, the NUL and 2
    // more make 7. The broken tag behind the NUL does no harm because it isn't read.
    const std::string withNul ("<r/>\0<x", 7);
    EXPECT_NE (read (withNul, outcome), nullptr) << "the text ends at a NUL";
}

// An overlong sequence ("\xc1\xbb" for '{') passes the framework's UTF-8 check; kept as it
// stands, the framework's later copies of the string (a substring, a file name) overran
// their buffers. The reader writes every character in its plain form.
TEST (XmlReader, WritesEveryCharacterInItsPlainForm)
{
    // 32 bytes that stand for 16 braces; a copy sized for the plain characters would be too small
    // for the overlong ones. They appear in the tag name and in a value, next to a proper two-byte
    // letter.
    const std::string overlong = repeated ("\xc1\xbb", 16);
    const std::string text = "<r\xc4\x86" + overlong + " a=\"x" + overlong + "\xc4\x86\" b=\"&#x20AC;\"/>";
    XmlReader::Outcome outcome;
    const auto r = read (text, outcome);
    ASSERT_NE (r, nullptr) << outcome.text;
    const auto braces = juce::String::repeatedString ("{", 16);
    EXPECT_EQ (r->getTagName(), juce::String::fromUTF8 ("r\xc4\x86") + braces);
    const auto a = r->getStringAttribute ("a");
    EXPECT_EQ (a, "x" + braces + juce::String::fromUTF8 ("\xc4\x86"));
    // Compared as bytes: a comparison by characters may decode an overlong pair to the same brace
    // and would not notice it.
    EXPECT_EQ (std::string (a.toRawUTF8()), "x" + std::string (16, '{') + "\xc4\x86");
    // Without the x, 16 braces and one letter remain.
    EXPECT_EQ (a.substring (1).length(), 17);
    EXPECT_EQ (r->getStringAttribute ("b"), juce::String::fromUTF8 ("\xe2\x82\xac"));
}

// Many children and many attributes build in linear time: the list is built back to front.
TEST (XmlReader, KeepsTheFirstAttributesAndEveryChildInOrder)
{
    std::string text = "<r";
    for (int i = 0; i < 300; ++i)
        text += " a" + std::to_string (i) + "=\"" + std::to_string (i) + "\"";
    // The <last/> at the end shows that the order holds over the whole list: it must be child
    // 100000, counted from 0.
    text += ">" + repeated ("<c/>", 100000) + "<last/></r>";
    XmlReader::Outcome outcome;
    const auto r = read (text, outcome);
    ASSERT_NE (r, nullptr);
    // 300 attributes are written and 256 kept, so a255 is the last one there. The rest are dropped
    // without refusing the element.
    EXPECT_EQ (r->getNumAttributes(), XmlReader::kMaxAttributes);
    EXPECT_EQ (r->getStringAttribute ("a255"), "255");
    EXPECT_FALSE (r->hasAttribute ("a256"));
    EXPECT_EQ (r->getNumChildElements(), 100001);
    EXPECT_TRUE (r->getChildElement (100000)->hasTagName ("last"));
}

namespace
{
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Names "a0", "a1", ... valued by their position, with `name` put at the given positions.
Attributes numbered (int count, const std::string& name = {}, std::vector<int> at = {})
{
    Attributes list;
    for (int i = 0; i < count; ++i)
        list.emplace_back ("a" + std::to_string (i), std::to_string (i));
    // Only the name is replaced; the value stays the position. The value read back thus tells
    // which of the repeats was kept. The positions must be below count.
    for (const int i : at)
        list[(size_t) i].first = name;
    return list;
}

std::string elementText (const Attributes& list)
{
    std::string text = "<r";
    // Nothing is escaped, so names and values must be free of quotes and markup.
    for (const auto& [name, value] : list)
        text += " " + name + "=\"" + value + "\"";
    return text + "/>";
}

// The first of each name among the first kMaxAttributes, in order.
Attributes firstOfEachName (const Attributes& list)
{
    Attributes kept;
    // The bound is on the position in the list, not on the number kept: a repeat among the first
    // 256 uses up a place without adding an attribute.
    for (size_t i = 0; i < list.size() && i < (size_t) XmlReader::kMaxAttributes; ++i)
        if (std::none_of (kept.begin(), kept.end(), [&] (const auto& k) { return k.first == list[i].first; }))
            kept.push_back (list[i]);
    return kept;
}
} // namespace

// A repeated name keeps its first value wherever it stands among the first 256, and the
// element keeps at most 256 attributes: every element of the table reads so.
TEST (XmlReader, ARepeatedNameKeepsItsFirstValueAmongTheFirstAttributes)
{
    struct Case
    {
        const char* what;
        Attributes attributes;
    };
    // The repeats lie next to each other, far apart and on both sides of the border at 256. With
    // "a" at 0 and 1, 255 attributes are left; with every other name "even", one of these and the
    // 128 odd ones make 129; the same name 256 times leaves 1. "a" and "A" are two names.
    const Case cases[] = {
        { "256 names", numbered (256) },
        { "300 names", numbered (300) },
        { "first and second", numbered (256, "a", { 0, 1 }) },
        { "first and last", numbered (256, "a", { 0, 255 }) },
        { "first and one past the last kept", numbered (300, "a", { 0, 256 }) },
        { "last kept and beyond", numbered (300, "a", { 255, 260, 299 }) },
        { "in the middle, three times", numbered (256, "m", { 100, 101, 200 }) },
        { "every other one", [] {
              auto list = numbered (256);
              for (size_t i = 0; i < list.size(); i += 2)
                  list[i].first = "even";
              return list;
          }() },
        { "one name 256 times", numbered (256, "same", [] {
              std::vector<int> all (256);
              std::iota (all.begin(), all.end(), 0);
              return all;
          }()) },
        { "names that differ only by case", Attributes { { "a", "1" }, { "A", "2" }, { "a", "3" } } },
    };
    for (const auto& c : cases)
    {
        XmlReader::Outcome outcome;
        const auto r = read (elementText (c.attributes), outcome);
        ASSERT_NE (r, nullptr) << c.what << ": " << outcome.text;
        const auto kept = firstOfEachName (c.attributes);
        // Stops the test on a different count, since the loop below reads the attributes by the
        // positions of the expected list.
        ASSERT_EQ (r->getNumAttributes(), (int) kept.size()) << c.what;
        for (size_t i = 0; i < kept.size(); ++i)
        {
            EXPECT_EQ (r->getAttributeName ((int) i).toStdString(), kept[i].first) << c.what << " " << i;
            EXPECT_EQ (r->getAttributeValue ((int) i).toStdString(), kept[i].second) << c.what << " " << i;
        }
    }
}

// A name written once plainly and once with an overlong character (two bytes for an 'a')
// is the one name: the first value stays.
TEST (XmlReader, ANameRepeatedInAnotherSpellingKeepsItsFirstValue)
{
    XmlReader::Outcome outcome;
    // The bytes c1 a1 decode to 'a', so the first two attributes share one name and two of the
    // three are left. Names must therefore be compared after decoding, not as the bytes in the
    // text.
    const auto r = read ("<r ba=\"1\" b\xc1\xa1=\"2\" c=\"3\"/>", outcome);
    ASSERT_NE (r, nullptr) << outcome.text;
    EXPECT_EQ (r->getNumAttributes(), 2);
    EXPECT_EQ (r->getStringAttribute ("ba"), "1");
    EXPECT_EQ (r->getStringAttribute ("c"), "3");

    // Now the overlong spelling comes first and its value wins: the place in the text decides, not
    // the spelling.
    const std::string overlongFirst = "<r b\xc1\xa1=\"2\" ba=\"1\"/>";
    const auto parsed = XmlReader::parse (overlongFirst.data(), overlongFirst.size());
    // A failed parse ends the test here, before its root is used.
    ASSERT_TRUE (parsed->ok());
    EXPECT_EQ (XmlReader::toElement (parsed->root())->getStringAttribute ("ba"), "2");
    EXPECT_STREQ (XmlReader::attributeValue (parsed->root(), "ba"), "2") << "the lookup reads the same attribute";
}
