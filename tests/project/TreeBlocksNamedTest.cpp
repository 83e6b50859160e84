// The root's children found by type: what was found stays the answer only while the
// root's children stay where they are.
#include "project/TreeBlocks.h"

#include <gtest/gtest.h>

#include <functional>

using tarvo::TreeBlocks;

namespace
{
const juce::Identifier kMapping ("mapping"), kBank ("bank"), kOther ("x");

juce::ValueTree child (const juce::Identifier& type, int n)
{
    juce::ValueTree t (type);
    t.setProperty ("n", n, nullptr);
    return t;
}

// x, mapping 1, x, mapping 2: no "bank".
juce::ValueTree rootWithChildren()
{
    juce::ValueTree root ("TARVO");
    for (const auto& c : { child (kOther, 0), child (kMapping, 1), child (kOther, 2), child (kMapping, 2) })
        root.appendChild (c, nullptr);
    return root;
}
} // namespace

// Both types asked for once, the root changed, then asked for again: each answer is the
// first child of its type as the root now holds them.
TEST (TreeBlocksNamed, TheFirstChildOfATypeFollowsTheRootsChildren)
{
    const struct
    {
        const char* name;
        std::function<void (juce::ValueTree&)> change;
    } changes[] = {
        { "nothing", [] (juce::ValueTree&) {} },
        { "an attribute set below", [] (juce::ValueTree& r) { r.getChild (1).setProperty ("n", 9, nullptr); } },
        { "one of the type added before it", [] (juce::ValueTree& r) { r.addChild (child (kMapping, 3), 0, nullptr); } },
        { "one of the type appended", [] (juce::ValueTree& r) { r.appendChild (child (kMapping, 3), nullptr); } },
        { "the found one removed", [] (juce::ValueTree& r) { r.removeChild (1, nullptr); } },
        { "the found one moved after the next", [] (juce::ValueTree& r) { r.moveChild (1, 3, nullptr); } },
        { "a missing type added", [] (juce::ValueTree& r) { r.appendChild (child (kBank, 4), nullptr); } },
        { "the tree replaced", [] (juce::ValueTree& r) {
             juce::ValueTree other ("TARVO");
             other.appendChild (child (kBank, 5), nullptr);
             other.appendChild (child (kMapping, 6), nullptr);
             r = other;
         } },
        { "every child removed", [] (juce::ValueTree& r) { r.removeAllChildren (nullptr); } },
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.name);
        auto root = rootWithChildren();
        TreeBlocks blocks (root);
        EXPECT_EQ (blocks.childNamed (kMapping), root.getChild (1));
        EXPECT_FALSE (blocks.childNamed (kBank).isValid());
        c.change (root);
        for (const auto& type : { kMapping, kBank })
            EXPECT_EQ (blocks.childNamed (type), root.getChildWithName (type)) << type.toString();
    }
}
