// A host loads states on a thread of its own while the message thread turns a knob
// and runs its loop, where the framework's timers fire: a load's tree work, its undo
// step and its mapping writes never meet a write of the message thread into the
// state tree. Run under ThreadSanitizer by scripts/tsan; TARVO_HOST_LOADS sets how
// many loads the host makes (a few thousand to look for a crash by hand).
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

namespace juce
{
// The framework's event loop, one pass: false when nothing was waiting.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kHostLoads = 150;
constexpr int kLoopPasses = 100; // more than a pass of the loop has waiting
constexpr int kKnobSteps = 100;
constexpr const char* kHostMark = "hostmark";

int hostLoads()
{
    const auto* asked = std::getenv ("TARVO_HOST_LOADS");
    return asked != nullptr && std::atoi (asked) > 0 ? std::atoi (asked) : kHostLoads;
}

// The state with track 1's first machine parameter at `value`, its element carrying
// an attribute of the host's own.
juce::MemoryBlock markedState (const juce::MemoryBlock& state, const juce::String& mark, float value)
{
    return editedState (state, [&] (juce::XmlElement& document) {
        for (auto* param : document.getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == ParamIds::machineParam (0, 0))
            {
                param->setAttribute ("value", value);
                param->setAttribute (kHostMark, mark);
            }
    });
}

// Runs what the message loop has waiting, the timers due among it.
void runMessageLoop()
{
    for (int pass = 0; pass < kLoopPasses && juce::dispatchNextMessageOnSystemQueue (true); ++pass)
    {
    }
}

const juce::XmlElement* paramElement (const juce::XmlElement& document, const juce::String& id)
{
    for (const auto* param : document.getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            return param;
    return nullptr;
}
} // namespace

TEST (HostLoadFlushThreads, HostLoadsBesideKnobTurnsAndTheMessageLoop)
{
    const int loads = hostLoads();
    auto rig = std::make_unique<ProcessorRig>();
    auto& p = rig->p;
    juce::MemoryBlock opened;
    p.getStateInformation (opened);
    const juce::MemoryBlock states[] = { markedState (opened, "a", 0.25f), markedState (opened, "b", 0.75f) };

    std::atomic<bool> done { false };
    std::thread host ([&] {
        for (int i = 0; i < loads; ++i)
        {
            const auto& state = states[i % 2];
            p.setStateInformation (state.getData(), (int) state.getSize());
        }
        done.store (true);
    });
    const auto knob = ParamIds::cutoff (1);
    float turned = 0.0f;
    for (int turn = 0; ! done.load(); ++turn)
    {
        turned = (float) (turn % kKnobSteps) / kKnobSteps;
        rig->param (knob).setValueNotifyingHost (turned);
        runMessageLoop();
    }
    host.join();
    rig->param (knob).setValueNotifyingHost (turned = 0.5f);

    // The last load's element whole, and the knob's last turn with no timer run since.
    const auto saved = savedDocument (p);
    ASSERT_NE (saved, nullptr);
    const auto* marked = paramElement (*saved, ParamIds::machineParam (0, 0));
    ASSERT_NE (marked, nullptr);
    EXPECT_EQ (marked->getStringAttribute (kHostMark), loads % 2 == 1 ? "a" : "b");
    const auto* turnedElement = paramElement (*saved, knob);
    ASSERT_NE (turnedElement, nullptr);
    EXPECT_FLOAT_EQ ((float) turnedElement->getDoubleAttribute ("value"), rig->param (knob).convertFrom0to1 (turned));
    rig.reset(); // the instance goes with its tree's listeners
}
