// Releases that never reach the editor: the devices themselves, asked on focus loss and at
// each tick while a hand holds something, end the hold of a hand they show up, and leave the
// hold of a hand they show down, whatever the framework's copy of the keys says.
#include "ui/editor/HeldHandsRig.h"

#include <gtest/gtest.h>

#include <set>

using namespace tarvo;
using namespace tarvo::test::hands;

namespace
{
// What the devices say, as a test sets it.
struct Devices
{
    bool pointerDown = true;
    std::set<int> keysDown;

    ui::panel::DeviceReads reads()
    {
        return { [this] (int code) { return std::optional<bool> (keysDown.count (code) > 0); },
                 [this] { return std::optional<bool> (pointerDown); } };
    }
};

// A hold and the hand that makes it.
enum class By { pointerOnStep, keyOnStep, pointerOnFill, barKeyOnFill, panelKeyOnFill };
struct HoldRoad
{
    const char* name;
    By by;
};
const HoldRoad kHoldRoads[] = { { "the pointer on step pad 5", By::pointerOnStep },
                                { "V learned as STEP 5", By::keyOnStep },
                                { "the pointer on the panel's FILL", By::pointerOnFill },
                                { "B learned as the bar's FILL", By::barKeyOnFill },
                                { "N learned as the panel's FILL", By::panelKeyOnFill } };

struct DevicesRig : HandsRig
{
    Devices devices;

    DevicesRig() { editor->parts().inputs().handCheck().setDeviceReads (devices.reads()); }

    static int letterOf (By by) { return by == By::keyOnStep ? 'v' : by == By::barKeyOnFill ? 'b' : 'n'; }
    static bool byPointer (By by) { return by == By::pointerOnStep || by == By::pointerOnFill; }
    static bool onStep (By by) { return by == By::pointerOnStep || by == By::keyOnStep; }

    // The hand goes down, on the devices and in the editor's events.
    void hold (By by)
    {
        if (byPointer (by))
            return pointer (onStep (by) ? "step5" : "fillBtn", true);
        devices.keysDown.insert (letterOf (by));
        key (letterOf (by), true);
    }
    // The hand goes up on the devices only: the editor is sent nothing.
    void letGoUnseen (By by)
    {
        if (byPointer (by))
            devices.pointerDown = false;
        else
            devices.keysDown.erase (letterOf (by));
    }
    bool holding (By by) { return onStep (by) ? heldPad() == kPad : fill(); }
};
} // namespace

// The hand let go where the editor does not see it, its window keeping the focus: the next
// tick ends the hold as its release would (a step pad toggles).
TEST (HeldHandsDevices, AHandUpOnTheDevicesEndsItsHoldAtTheNextTick)
{
    for (const auto& road : kHoldRoads)
    {
        SCOPED_TRACE (road.name);
        DevicesRig rig;
        rig.hold (road.by);
        rig.ticks (3);
        ASSERT_TRUE (rig.holding (road.by)) << "the devices say the hand is down";
        rig.letGoUnseen (road.by);
        rig.ticks (1);
        EXPECT_FALSE (rig.holding (road.by)) << "the hold outlives its hand";
        if (DevicesRig::onStep (road.by))
        {
            EXPECT_EQ (rig.step (kPad).trig, 0) << "the release did not toggle step 5";
        }
        rig.turnKnob();
        EXPECT_EQ (rig.lock(), nullptr) << "a knob turned after the release wrote a lock on step 5";
    }
}

// The focus lost (a window taking it at a click, or another window) while the devices say the
// hand is down: the hold stays, and a knob turned meanwhile writes a lock on the held step.
// The hand then let go there ends it at the next tick, the lock kept.
TEST (HeldHandsDevices, AFocusLostKeepsTheHoldOfAHandStillDown)
{
    for (const auto cause : { juce::Component::focusChangedByMouseClick, juce::Component::focusChangedDirectly })
        for (const auto& road : kHoldRoads)
        {
            SCOPED_TRACE (road.name);
            DevicesRig rig;
            rig.hold (road.by);
            rig.editor->focusLost (cause);
            rig.ticks (3);
            EXPECT_TRUE (rig.holding (road.by)) << "the focus lost ended the hold of a hand still down";
            rig.turnKnob();
            if (DevicesRig::onStep (road.by))
            {
                EXPECT_NE (rig.lock(), nullptr) << "no lock on the held step";
            }
            rig.letGoUnseen (road.by);
            rig.ticks (1);
            EXPECT_FALSE (rig.holding (road.by)) << "the hold outlives its hand";
            EXPECT_EQ (rig.step (kPad).trig, 1) << "the release toggled a step that took a lock";
        }
}

// The devices up as the focus goes: the holds end with the focus lost, before any tick.
TEST (HeldHandsDevices, AFocusLostWithTheHandUpEndsTheHold)
{
    for (const auto& road : kHoldRoads)
    {
        SCOPED_TRACE (road.name);
        DevicesRig rig;
        rig.hold (road.by);
        rig.letGoUnseen (road.by);
        rig.editor->focusLost (juce::Component::focusChangedDirectly);
        EXPECT_FALSE (rig.holding (road.by)) << "the hold outlives its hand";
    }
}
