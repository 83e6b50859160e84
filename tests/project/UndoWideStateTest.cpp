// A host's state with many elements of its own directly under the root: the load,
// a capture, an undo and a redo each look at the root's children a few times over,
// whatever their number.
#include "editing/XmlChildren.h"
#include "machines/ParamIds.h"
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"
#include "project/TreeBlocksCount.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Entries the blocks may look at or move per child of the root, per step.
constexpr std::uint64_t kVisitsPerChild = 16;

// A new instance's state with `count` elements "n" appended to its root.
juce::MemoryBlock wideState (TarvoAudioProcessor& p, int count)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    return editedState (saved, [count] (juce::XmlElement& root) {
        ChildAppender children (root);
        for (int i = 0; i < count; ++i)
            children.add ("n").setAttribute ("v", i);
    });
}
} // namespace

TEST (UndoWideState, EachStepCostsInProportionToTheRootsChildren)
{
    for (const int count : { 20000, 40000 })
    {
        SCOPED_TRACE (count);
        ProcessorRig rig;
        auto& p = rig.p;
        auto& undo = p.getUndo();
        const auto state = wideState (p, count);
        const int children = StateDocument::unpack (state.getData(), (int) state.getSize())->getNumChildElements();
        auto* gain = p.getParameterTree().getParameter (ParamIds::masterGain);
        const std::pair<const char*, std::function<void()>> steps[] = {
            { "load", [&] {
                 p.setStateInformation (state.getData(), (int) state.getSize());
                 undo.captureSnapshot();
             } },
            { "capture", [&] {
                 gain->setValueNotifyingHost (0.3f);
                 undo.captureSnapshot();
             } },
            { "undo", [&] { ASSERT_TRUE (undo.undo()); } },
            { "redo", [&] { ASSERT_TRUE (undo.redo()); } },
        };
        for (const auto& [name, step] : steps)
        {
            SCOPED_TRACE (name);
            const auto before = treeBlocksVisited();
            step();
            EXPECT_LE (treeBlocksVisited() - before, kVisitsPerChild * (std::uint64_t) count);
            const auto& tree = p.getParameterTree().state;
            ASSERT_EQ (tree.getNumChildren(), children);
            EXPECT_EQ ((int) tree.getChild (children - 1)["v"], count - 1);
        }
    }
}
