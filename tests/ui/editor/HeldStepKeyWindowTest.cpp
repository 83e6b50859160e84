// A learned step key held down in a real X window of this process, on a private
// display, while the pointer drags a knob: the key and the pointer come from
// xdotool as a user's would, the server repeating the held key.
#include "support/EditorInWindow.h"
#include "support/XDisplaySession.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using tarvo::test::EditorWindow;
using tarvo::test::runUntilIdle;
using tarvo::test::XDisplaySession;
using tarvo::ui::panel::SkinEditor;

constexpr int kPad = 4;   // "step5"
constexpr int kKnob = 1;  // knob 2
constexpr int kTrack = 0; // the selected track
} // namespace

// Key down, the pointer drags knob 2 up in two strokes, key up: a lock on the
// held step at the knob's top; the step keeps its trig, the knob's parameter its value.
TEST (HeldStepKeyWindow, APointerDragWhileAStepKeyIsHeldLocksTheStep)
{
    XDisplaySession x;
    ASSERT_TRUE (x.startForThisProcess()) << x.failure();
    const auto processor = std::make_unique<TarvoAudioProcessor>();
    auto& p = *processor;
    std::unique_ptr<SkinEditor> editor (static_cast<SkinEditor*> (p.createEditor()));
    EditorWindow window (*editor);
    ASSERT_NE (window.getPeer(), nullptr) << "no window on " << x.displayName();
    auto& keys = p.getMidiLearn().shortcutKeys();
    keys.armLearning ("step5", "STEP 5");
    keys.learn ('v');
    p.getLive().selectedTrack.store (kTrack);
    auto& step = p.getPatterns().current().tracks[kTrack].steps[kPad];
    step.trig = 1;
    const int lockIndex = p.getKnobs().definition (kKnob).lockIndex;
    auto& parameter = *p.getParameterTree().getParameter (p.getKnobs().paramIdFor (kKnob, kTrack));
    parameter.setValueNotifyingHost (0.0f);
    const float parameterBefore = parameter.getValue();

    const auto centre = tarvo::ui::p2::find ("data2")->bounds().toFloat().getCentre() * editor->panelScale()
                        + editor->panelBounds().getPosition().toFloat();
    const auto knob = editor->localPointToGlobal (centre.toInt());
    const auto held = [&] { return editor->parts().presses().heldPad(); };
    const auto pumped = [] (std::function<bool()> c) {
        return [c] {
            runUntilIdle();
            return c();
        };
    };
    // The keyboard focus: a click on the panel's empty foot.
    const auto panel = editor->panelBounds();
    ASSERT_TRUE (x.waitUntil (pumped ([&] { return window.isShowing(); }), "the window is not shown")) << x.failure();
    ASSERT_TRUE (x.click (editor->localPointToGlobal (juce::Point<int> (panel.getCentreX(), panel.getBottom() - 4))))
        << x.failure();
    ASSERT_TRUE (x.waitUntil (pumped ([&] { return editor->hasKeyboardFocus (false); }), "the editor has no keyboard focus"))
        << x.failure();
    ASSERT_TRUE (x.moveTo (knob)) << x.failure();
    ASSERT_TRUE (x.keyDown ("v")) << x.failure();
    ASSERT_TRUE (x.waitUntil (pumped ([&] { return held() == kPad; }), "V did not hold step 5")) << x.failure();
    // Two strokes up from 0, 90 pixels each, the key held all along: the second one
    // turns the lock that the first one wrote.
    for (const float lockAfter : { 0.5f, 1.0f })
    {
        ASSERT_TRUE (x.moveTo (knob)) << x.failure();
        ASSERT_TRUE (x.mouseDown()) << x.failure();
        ASSERT_TRUE (x.waitUntil (pumped ([&] { return editor->parts().inputs().knobGestures().knobDragged (kKnob); }),
                                  "the pointer did not take knob 2"))
            << x.failure();
        for (int y = 15; y <= 90; y += 15)
            ASSERT_TRUE (x.moveTo (knob.translated (0, -y))) << x.failure();
        const bool locked = x.waitUntil (pumped ([&] {
                                             const float* lock = step.lockFor (lockIndex);
                                             return lock != nullptr && std::abs (*lock - lockAfter) < 0.02f;
                                         }),
                                         "no lock of " + juce::String (lockAfter) + " on the held step");
        EXPECT_TRUE (locked) << x.failure() << "; held pad " << held() << ", parameter " << parameter.getValue();
        ASSERT_TRUE (x.mouseUp()) << x.failure();
        ASSERT_TRUE (x.waitUntil (pumped ([&] { return ! editor->parts().inputs().knobGestures().knobDragged (kKnob); }),
                                  "the pointer's release did not reach the editor"))
            << x.failure();
    }
    EXPECT_EQ (parameter.getValue(), parameterBefore) << "the knob moved its parameter";
    ASSERT_TRUE (x.keyUp ("v")) << x.failure();
    ASSERT_TRUE (x.waitUntil (pumped ([&] { return held() < 0; }), "step 5 is still held")) << x.failure();
    EXPECT_EQ (step.trig, 1) << "the key's release toggled the step";
}
