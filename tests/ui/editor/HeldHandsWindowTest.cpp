// Releases the editor's window never sees, in a real X window of this process on a private
// display with a window manager and key repeat on: the pointer's button let go while the
// window is unmapped, a learned key let go while another program's window has the keys.
// The hold ends with the hand that made it, and stays while that hand is still down.
#include "support/EditorOnDisplay.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::EditorOnDisplay;
using tarvo::test::XDisplaySession;
using tarvo::ui::panel::SkinEditor;

constexpr int kPad = 4;   // "step5"
constexpr int kTrack = 0; // the selected track
// Two seconds of a held key: the first press, the 660 ms delay, then 25 repeats a second.
constexpr int kPressesInTwoSeconds = 1 + 34;
constexpr int kTicksWatched = 10; // editor ticks that must leave a hold alone

// The editor in a window with the keyboard focus, V learned as STEP 5 and B as the bar's
// FILL, step 5 of the selected track on.
struct HandsWindow : EditorOnDisplay
{
    juce::String open()
    {
        return EditorOnDisplay::open ([] (TarvoAudioProcessor& p) {
            auto& keys = p.getMidiLearn().shortcutKeys();
            keys.armLearning ("step5", "STEP 5");
            keys.learn ('v');
            keys.armLearning ("bar:fill", "FILL");
            keys.learn ('b');
            p.getLive().selectedTrack.store (kTrack);
            p.getPatterns().current().tracks[kTrack].steps[kPad].trig = 1;
        });
    }

    // Waits until the editor has ticked so many times more.
    bool ticks (int n)
    {
        auto& tick = editor->parts().tick();
        const auto from = tick.nowMs();
        return waitFor ([&tick, from, n] { return tick.nowMs() - from >= (juce::uint32) (n * 1000 / SkinEditor::kTickHz); },
                        "the editor does not tick");
    }

    tarvo::seq::Step& step() { return processor->getPatterns().current().tracks[kTrack].steps[kPad]; }
    int held() { return editor->parts().presses().heldPad(); }
    bool fill() { return processor->getSequencer().fill.load(); }
    unsigned long windowId() { return (unsigned long) (juce::pointer_sized_uint) editor->getPeer()->getNativeHandle(); }

    // The key held two seconds of the server's repeats.
    bool holdKey (const char* keysym)
    {
        XDisplaySession::KeyWatch watch (x);
        return x.keyDown (keysym)
               && waitFor ([&] { return watch.presses (keysym) >= kPressesInTwoSeconds; }, "the key did not repeat for two seconds");
    }
    // Another program's window takes the keyboard; the editor sees its focus lost.
    bool otherProgramTakesTheKeys()
    {
        const auto other = x.showOtherProgram();
        return other && x.activateWindow (*other)
               && waitFor ([this] { return ! editor->hasKeyboardFocus (true); }, "the editor kept the keyboard focus");
    }
};
} // namespace

// Step pad 5 pressed, the window unmapped, the button let go, the window mapped again: the
// hold ends as the click's release (step 5 toggles), and a click on an empty part of the
// panel then toggles nothing.
TEST (HeldHandsWindow, APointerReleaseInAnUnmappedWindowEndsTheHold)
{
    HandsWindow w;
    ASSERT_EQ (w.open(), juce::String());
    ASSERT_TRUE (w.x.moveTo (w.onScreen ("step5")) && w.x.mouseDown()) << w.x.failure();
    ASSERT_TRUE (w.waitFor ([&] { return w.held() == kPad; }, "the press did not hold step 5")) << w.x.failure();
    const auto id = w.windowId();
    ASSERT_TRUE (w.x.unmapWindow (id)) << w.x.failure();
    ASSERT_TRUE (w.x.mouseUp()) << w.x.failure();
    ASSERT_TRUE (w.x.mapWindow (id)) << w.x.failure();
    EXPECT_TRUE (w.waitFor ([&] { return w.held() < 0; }, "step 5 is still held after the button went up"))
        << w.x.failure();
    EXPECT_EQ (w.step().trig, 0) << "the click's release did not toggle step 5";
    ASSERT_TRUE (w.x.click (w.panelFoot())) << w.x.failure();
    ASSERT_TRUE (w.ticks (2)) << w.x.failure();
    EXPECT_EQ (w.step().trig, 0) << "a click on the panel's foot toggled step 5";
}

// V (STEP 5) and B (FILL) held two seconds, another program's window takes the keyboard:
// both holds stay while the keys are down, and end when the keys go up there.
TEST (HeldHandsWindow, KeysLetGoWhileAnotherProgramHasTheKeyboardEndTheirHolds)
{
    HandsWindow w;
    ASSERT_EQ (w.open(), juce::String());
    ASSERT_TRUE (w.holdKey ("b") && w.holdKey ("v")) << w.x.failure();
    ASSERT_TRUE (w.waitFor ([&] { return w.held() == kPad && w.fill(); }, "V and B do not hold step 5 and FILL"))
        << w.x.failure();
    ASSERT_TRUE (w.otherProgramTakesTheKeys()) << w.x.failure();
    ASSERT_TRUE (w.ticks (kTicksWatched)) << w.x.failure();
    EXPECT_EQ (w.held(), kPad) << "the focus lost ended the hold of a key still down";
    EXPECT_TRUE (w.fill()) << "the focus lost ended FILL while B is down";
    ASSERT_TRUE (w.x.keyUp ("v") && w.x.keyUp ("b")) << w.x.failure();
    EXPECT_TRUE (w.waitFor ([&] { return w.held() < 0 && ! w.fill(); }, "the keys are up and their holds go on"))
        << w.x.failure() << "; held pad " << w.held() << ", fill " << (int) w.fill();
    EXPECT_EQ (w.step().trig, 0) << "V's release did not toggle step 5";
}
