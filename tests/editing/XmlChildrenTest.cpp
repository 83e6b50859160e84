// Children appended in constant time follow the ones there, in order, as the framework's
// append puts them; deleting children in one pass keeps the others in their order and
// asks in document order.
#include "editing/XmlChildren.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
juce::String tagsOf (const juce::XmlElement& parent)
{
    juce::StringArray tags;
    // A child without "n" gives its bare tag, as getStringAttribute returns an empty string then;
    // <a n='1'/> reads "a1". One string thus shows which children are left and in what order.
    for (const auto* child : parent.getChildIterator())
        tags.add (child->getTagName() + child->getStringAttribute ("n"));
    return tags.joinIntoString (" ");
}
} // namespace

TEST (XmlChildren, DeletesWhatIsPickedAndKeepsTheRestInOrder)
{
    struct Case
    {
        const char* children;
        const char* tag;
        const char* left;
    };
    // The first case has matches at the front, in the middle and at the back; the others leave
    // everything, nothing, or have no children at all.
    const Case cases[] { { "<a n='1'/><b/><a n='2'/><c/><a n='3'/>", "a", "b c" },
                         { "<b/><c/>", "a", "b c" },
                         { "<a/><a/>", "a", "" },
                         { "", "a", "" } };
    for (const auto& c : cases)
    {
        auto parent = juce::parseXML (juce::String ("<p>") + c.children + "</p>");
        ASSERT_NE (parent, nullptr);
        tarvo::deleteChildrenNamed (*parent, c.tag);
        EXPECT_EQ (tagsOf (*parent), c.left) << c.children;
    }

    auto parent = juce::parseXML ("<p><x n='1'/><y n='1'/><x n='2'/><x n='1'/><y n='2'/></p>");
    std::set<juce::String> seen;
    tarvo::deleteChildrenWhere (*parent, [&seen] (const juce::XmlElement& e) {
        // insert reports false for a value seen before. The tag is tested first, so the y children
        // never enter the set. Asked from the back, the predicate would keep the later x1 and
        // leave "y1 x2 x1 y2".
        return e.hasTagName ("x") && ! seen.insert (e.getStringAttribute ("n")).second;
    });
    EXPECT_EQ (tagsOf (*parent), "x1 y1 x2 y2") << "the first of each repeat, asked in document order";
}

TEST (XmlChildren, DeletesRepeatsOfExactNamesAfterTheFirst)
{
    // The repeats of a and b lie mixed, so each name needs its own first. "A" is not "a" and
    // stays, as does c, which is not in the list.
    auto parent = juce::parseXML ("<p><b n='1'/><a n='1'/><A n='1'/><a n='2'/><b n='2'/><c n='1'/><a n='3'/></p>");
    ASSERT_NE (parent, nullptr);
    tarvo::deleteRepeatsNamed (*parent, { "a", "b" });
    EXPECT_EQ (tagsOf (*parent), "b1 a1 A1 c1") << "names compared exactly, the others kept in order";
}

TEST (XmlChildren, AppendedChildrenFollowTheOnesThereAsTheFrameworksAppendPutsThem)
{
    for (const char* before : { "<p/>", "<p><a n='1'/>text<b/></p>" })
    {
        auto expected = juce::parseXML (before), appended = juce::parseXML (before);
        ASSERT_NE (expected, nullptr);
        for (int i = 0; i < 3; ++i)
            expected->createNewChildElement ("c")->setAttribute ("n", i);
        {
            // The inner block ends the appender's life before the final comparison: its children
            // join the parent only then, and until that moment the parent prints as it did before.
            tarvo::ChildAppender children (*appended);
            for (int i = 0; i < 3; ++i)
                children.add ("c").setAttribute ("n", i);
            EXPECT_EQ (appended->toString(), juce::parseXML (before)->toString()) << "linked when the appender ends";
        }
        EXPECT_EQ (appended->toString(), expected->toString());
    }
}
