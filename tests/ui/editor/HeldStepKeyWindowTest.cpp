// A learned step key held down in a real X window of this process, on a private
// display with a window manager, while the pointer drags a knob: the key and the
// pointer come from xdotool as a user's would, the server repeating the held key
// (key repeat on, as X sets it by default) through holds of two seconds.
#include "support/EditorOnDisplay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using tarvo::test::EditorOnDisplay;
using tarvo::test::XDisplaySession;

constexpr int kPad = 4;   // "step5"
constexpr int kKnob = 1;  // knob 2
constexpr int kTrack = 0; // the selected track
// Two seconds of a held key: the first press, the 660 ms delay, then 25 repeats a second.
constexpr int kPressesInTwoSeconds = 1 + 34;
constexpr int kStroke = 90, kMove = 15; // pixels of a drag stroke and of each of its moves

// The editor in a window on a private display with openbox and key repeat on; V learned as
// STEP 5, step 5 of the selected track on, knob 2's parameter at a value.
struct HeldKeyWindow : EditorOnDisplay
{
    juce::Point<int> knob;

    // Empty when the window is up with the keyboard focus and the pointer on knob 2, else why not.
    juce::String open (float knobValue)
    {
        const auto why = EditorOnDisplay::open ([knobValue] (TarvoAudioProcessor& p) {
            auto& keys = p.getMidiLearn().shortcutKeys();
            keys.armLearning ("step5", "STEP 5");
            keys.learn ('v');
            p.getLive().selectedTrack.store (kTrack);
            p.getPatterns().current().tracks[kTrack].steps[kPad].trig = 1;
            p.getParameterTree().getParameter (p.getKnobs().paramIdFor (kKnob, kTrack))->setValueNotifyingHost (knobValue);
        });
        if (why.isNotEmpty())
            return why;
        knob = onScreen ("data2");
        return x.moveTo (knob) ? juce::String() : x.failure();
    }

    tarvo::seq::Step& step() { return processor->getPatterns().current().tracks[kTrack].steps[kPad]; }
    juce::RangedAudioParameter& parameter()
    {
        return *processor->getParameterTree().getParameter (processor->getKnobs().paramIdFor (kKnob, kTrack));
    }
    const float* lock() { return step().lockFor (processor->getKnobs().definition (kKnob).lockIndex); }
    bool lockNear (float value)
    {
        const float* l = lock();
        return l != nullptr && std::abs (*l - value) < 0.02f;
    }
    int held() { return editor->parts().presses().heldPad(); }
    bool dragged() { return editor->parts().inputs().knobGestures().knobDragged (kKnob); }

    // V down and held for two seconds of the server's repeats; empty when step 5 is held, else why not.
    juce::String holdV()
    {
        XDisplaySession::KeyWatch watch (x);
        if (! x.keyDown ("v")
            || ! waitFor ([&] { return watch.presses ("v") >= kPressesInTwoSeconds; }, "V did not repeat for two seconds"))
            return x.failure();
        return held() == kPad ? juce::String() : "V held for two seconds does not hold step 5 (held pad " + juce::String (held()) + ")";
    }
    // The pointer takes knob 2 and drags it up by so many moves, from where the last stroke left it.
    bool press()
    {
        return x.moveTo (knob) && x.mouseDown() && waitFor ([this] { return dragged(); }, "the pointer did not take knob 2");
    }
    bool dragUp (int from, int to)
    {
        for (int y = from + kMove; y <= to; y += kMove)
            if (! x.moveTo (knob.translated (0, -y)))
                return false;
        return true;
    }
    bool mouseUp() { return x.mouseUp() && waitFor ([this] { return ! dragged(); }, "the pointer's release did not reach the editor"); }
};
} // namespace

// V held two seconds, the pointer drags knob 2 up in two strokes, V repeating all along, mouse
// up, then V up: a lock on the held step at the knob's top; the step keeps its trig, the knob's
// parameter its value.
TEST (HeldStepKeyWindow, AStepKeyHeldTwoSecondsWithKeyRepeatTakesTheDragAsALock)
{
    HeldKeyWindow w;
    ASSERT_EQ (w.open (0.0f), juce::String());
    const float before = w.parameter().getValue();
    ASSERT_EQ (w.holdV(), juce::String());
    for (const float lockAfter : { 0.5f, 1.0f })
    {
        ASSERT_TRUE (w.press()) << w.x.failure();
        ASSERT_TRUE (w.dragUp (0, kStroke)) << w.x.failure();
        EXPECT_TRUE (w.waitFor ([&] { return w.lockNear (lockAfter); }, "no lock at the knob's top on the held step"))
            << w.x.failure() << "; held pad " << w.held() << ", parameter " << w.parameter().getValue();
        ASSERT_TRUE (w.mouseUp()) << w.x.failure();
    }
    EXPECT_EQ (w.held(), kPad) << "V still down: step 5 is still held";
    EXPECT_EQ (w.parameter().getValue(), before) << "the knob moved its parameter";
    ASSERT_TRUE (w.x.keyUp ("v")) << w.x.failure();
    ASSERT_TRUE (w.waitFor ([&] { return w.held() < 0; }, "step 5 is still held")) << w.x.failure();
    EXPECT_EQ (w.step().trig, 1) << "the key's release toggled the step";
    EXPECT_TRUE (w.lockNear (1.0f)) << "the lock is gone";
}

// V held two seconds, the pointer drags knob 2 half a stroke, V up, the drag goes on:
// the lock keeps the first half, and the knob then moves from where it is by the rest only.
TEST (HeldStepKeyWindow, TheKeysReleaseDuringTheDragLeavesTheKnobWhereItIs)
{
    HeldKeyWindow w;
    ASSERT_EQ (w.open (0.2f), juce::String());
    const float before = w.parameter().getValue();
    const float half = (float) (kStroke / 2) / 180.0f;
    ASSERT_EQ (w.holdV(), juce::String());
    ASSERT_TRUE (w.press()) << w.x.failure();
    ASSERT_TRUE (w.dragUp (0, kStroke / 2)) << w.x.failure();
    ASSERT_TRUE (w.waitFor ([&] { return w.lockNear (before + half); }, "no lock of the first half on the held step"))
        << w.x.failure() << "; held pad " << w.held() << ", parameter " << w.parameter().getValue();
    ASSERT_TRUE (w.x.keyUp ("v")) << w.x.failure();
    ASSERT_TRUE (w.waitFor ([&] { return w.held() < 0; }, "V's release did not end the hold")) << w.x.failure();
    ASSERT_TRUE (w.dragUp (kStroke / 2, kStroke)) << w.x.failure();
    EXPECT_TRUE (w.waitFor ([&] { return std::abs (w.parameter().getValue() - (before + half)) < 0.02f; },
                            "the knob did not move by the rest of the drag"))
        << w.x.failure() << "; parameter " << w.parameter().getValue() << ", from " << before;
    ASSERT_TRUE (w.mouseUp()) << w.x.failure();
    EXPECT_TRUE (w.lockNear (before + half)) << "the lock did not keep the first half";
    EXPECT_EQ (w.step().trig, 1);
}
