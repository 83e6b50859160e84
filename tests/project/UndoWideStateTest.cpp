// A host's state with many elements of its own directly under the root: the load,
// a capture, an undo and a redo each look at the root's children a few times over,
// whatever their number.
#include "editing/XmlChildren.h"
#include "machines/ParamIds.h"
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"
#include "project/TreeBlocksCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Entries the blocks may look at or move per child of the root, per step.
constexpr std::uint64_t kVisitsPerChild = 16;

// A new instance's state with an element "n" for each value appended to its root, or
// standing before the instrument's own elements.
juce::MemoryBlock hostState (TarvoAudioProcessor& p, const std::vector<int>& values, bool first = false)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    return editedState (saved, [&values, first] (juce::XmlElement& root) {
        std::vector<std::unique_ptr<juce::XmlElement>> own;
        if (first)
        {
            for (const auto* child : root.getChildIterator())
                own.push_back (std::make_unique<juce::XmlElement> (*child));
            root.deleteAllChildElements();
        }
        ChildAppender children (root);
        for (const int v : values)
            children.add ("n").setAttribute ("v", v);
        for (auto& child : own)
            children.add (std::move (child));
    });
}

std::vector<int> counting (int from, int count, bool down = false)
{
    std::vector<int> values ((size_t) count);
    std::iota (values.begin(), values.end(), from);
    if (down)
        std::reverse (values.begin(), values.end());
    return values;
}

// 0 to count - 1 but the one in the middle.
std::vector<int> oneChanged (int count)
{
    auto values = counting (0, count);
    values[(size_t) count / 2] = -1;
    return values;
}

juce::MemoryBlock wideState (TarvoAudioProcessor& p, int count) { return hostState (p, counting (0, count)); }

// The values of the root's elements "n", in order.
std::vector<int> hostValues (const juce::ValueTree& root)
{
    std::vector<int> values;
    for (const auto& child : root)
        if (child.hasType ("n"))
            values.push_back (child["v"]);
    return values;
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

// One knob's turn captured, undone and redone beside a few or many host elements, after the
// instrument's own or before them: each step looks at a few entries, whatever their number,
// and the state saved after the undo and after the redo is the state saved before the turn
// and after it, byte for byte.
TEST (UndoWideState, AKnobsStepLooksAtAFewEntriesWhateverTheHostsElements)
{
    constexpr std::uint64_t kStepVisits = 64;
    for (const bool first : { false, true })
        for (const int count : { 10, 20000 })
        {
            SCOPED_TRACE (testing::Message() << count << (first ? " before" : " after"));
            ProcessorRig rig;
            auto& p = rig.p;
            auto& undo = p.getUndo();
            const auto state = hostState (p, counting (0, count), first);
            p.setStateInformation (state.getData(), (int) state.getSize());
            undo.captureSnapshot();
            juce::MemoryBlock beforeTurn, afterTurn, saved;
            p.getStateInformation (beforeTurn);
            rig.set (ParamIds::masterGain, 0.3f);
            const std::pair<const char*, std::function<void()>> steps[] = {
                { "capture", [&] { undo.captureSnapshot(); } },
                { "undo", [&] { ASSERT_TRUE (undo.undo()); } },
                { "redo", [&] { ASSERT_TRUE (undo.redo()); } },
            };
            const juce::MemoryBlock* expected[] = { nullptr, &beforeTurn, &afterTurn };
            for (size_t i = 0; i < std::size (steps); ++i)
            {
                SCOPED_TRACE (steps[i].first);
                const auto before = treeBlocksVisited();
                steps[i].second();
                EXPECT_LE (treeBlocksVisited() - before, kStepVisits);
                p.getStateInformation (saved);
                if (expected[i] == nullptr)
                    afterTurn = saved;
                else
                    EXPECT_TRUE (saved == *expected[i]);
            }
            EXPECT_NEAR (rig.get (ParamIds::masterGain), 0.3f, 1.0e-4f);
            EXPECT_EQ (hostValues (p.getParameterTree().state), counting (0, count));
        }
}

// A host's loads one after the other, a parameter's edit captured, then every step undone
// and redone: each step looks at and moves a few entries per child of the widest root,
// whatever the loads added, removed or reordered, and puts back the elements in order.
TEST (UndoWideState, EachStepCostsInProportionToTheRootsChildrenWhateverTheLoadsChanged)
{
    constexpr int kCount = 5000;
    const struct
    {
        const char* name;
        std::vector<std::vector<int>> loads;
        bool first;
    } shapes[] = {
        { "host elements before the parameters", { counting (0, 2 * kCount) }, true },
        { "elements appended", { counting (0, kCount), counting (0, 2 * kCount) }, false },
        { "elements removed", { counting (0, 2 * kCount), counting (0, kCount) }, false },
        { "elements reordered", { counting (0, kCount), counting (0, kCount, true) }, false },
        { "other elements", { counting (0, kCount), counting (kCount, kCount) }, false },
        { "one element changed", { counting (0, kCount), oneChanged (kCount) }, false },
        { "one element changed, before the parameters", { counting (0, kCount), oneChanged (kCount) }, true },
    };
    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.name);
        ProcessorRig rig;
        auto& p = rig.p;
        auto& undo = p.getUndo();
        std::vector<juce::MemoryBlock> states;
        std::uint64_t widest = 0;
        for (const auto& values : shape.loads)
        {
            states.push_back (hostState (p, values, shape.first));
            const auto& state = states.back();
            widest = std::max (widest, (std::uint64_t) StateDocument::unpack (state.getData(), (int) state.getSize())->getNumChildElements());
        }
        // The step at each place of the history: each load (the first opens it), the edit.
        auto held = shape.loads;
        held.push_back (shape.loads.back());
        const auto measured = [&] (const std::string& name, size_t at, const std::function<void()>& step) {
            SCOPED_TRACE (name);
            const auto before = treeBlocksVisited();
            step();
            EXPECT_LE (treeBlocksVisited() - before, kVisitsPerChild * widest);
            EXPECT_EQ (hostValues (p.getParameterTree().state), held[at]);
        };
        for (size_t i = 0; i < states.size(); ++i)
            measured ("load " + std::to_string (i), i, [&] {
                p.setStateInformation (states[i].getData(), (int) states[i].getSize());
                undo.captureSnapshot();
            });
        measured ("capture", held.size() - 1, [&] {
            p.getParameterTree().getParameter (ParamIds::masterGain)->setValueNotifyingHost (0.3f);
            undo.captureSnapshot();
        });
        for (size_t at = held.size() - 1; at-- > 0;)
            measured ("undo to " + std::to_string (at), at, [&] { ASSERT_TRUE (undo.undo()); });
        for (size_t at = 1; at < held.size(); ++at)
            measured ("redo to " + std::to_string (at), at, [&] { ASSERT_TRUE (undo.redo()); });
    }
}
