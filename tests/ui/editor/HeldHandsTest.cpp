// The hands that hold a step pad or FILL: the pointer, each learned key by its own code and
// each learned MIDI command. A hold ends when the last hand on it lets go, whatever else is
// down, on the panel's road and the bar's alike, and when the editor ends.
#include "ui/editor/HeldHandsRig.h"

#include <gtest/gtest.h>

using namespace tarvo;

using namespace tarvo::test::hands;

// V (STEP 5) and B or N (FILL) down together and let go in either order: each key's release
// ends its own hold. Step 5 toggles once and is held no more (a knob turned later writes no
// lock), FILL ends, and a later tap of V toggles step 5 again.
TEST (HeldHands, TwoLearnedKeysDownTogetherEachEndTheirOwnHold)
{
    for (const int fillKey : { 'b', 'n' })
        for (const bool stepKeyUpFirst : { true, false })
        {
            SCOPED_TRACE (juce::String ("V and ") + (char) fillKey + (stepKeyUpFirst ? ", V up first" : ", FILL's key up first"));
            HandsRig rig;
            rig.key ('v', true);
            rig.key (fillKey, true);
            ASSERT_EQ (rig.heldPad(), kPad);
            ASSERT_TRUE (rig.fill());
            rig.key (stepKeyUpFirst ? 'v' : fillKey, false);
            rig.key (stepKeyUpFirst ? fillKey : 'v', false);
            EXPECT_EQ (rig.heldPad(), -1) << "step 5 is still held";
            EXPECT_FALSE (rig.fill()) << "FILL stays on";
            EXPECT_EQ (rig.step (kPad).trig, 0) << "V's release did not toggle step 5";
            rig.turnKnob();
            EXPECT_EQ (rig.lock(), nullptr) << "a knob turned with no key down wrote a lock on step 5";
            rig.key ('v', true);
            rig.key ('v', false);
            EXPECT_EQ (rig.step (kPad).trig, 1) << "a later tap of V did not toggle step 5";
        }
}

// FILL's key held while V taps step 5: FILL ends with its key's release, and a tap of the
// panel's FILL with the pointer leaves it off.
TEST (HeldHands, AStepKeysTapLeavesFillToItsOwnKey)
{
    for (const int fillKey : { 'b', 'n' })
    {
        SCOPED_TRACE (juce::String ("FILL on ") + (char) fillKey);
        HandsRig rig;
        rig.key (fillKey, true);
        rig.key ('v', true);
        rig.key ('v', false);
        EXPECT_TRUE (rig.fill()) << "V's tap ended FILL";
        EXPECT_EQ (rig.step (kPad).trig, 0);
        rig.key (fillKey, false);
        EXPECT_FALSE (rig.fill()) << "FILL stays on after its key is up";
        rig.pointer ("fillBtn", true);
        rig.pointer ("fillBtn", false);
        EXPECT_FALSE (rig.fill()) << "a tap of the panel's FILL left it on";
    }
}

// Any two hands on FILL, the panel's or the bar's, pressed and let go in every order: FILL
// stays on while either holds it, and ends with the second release.
TEST (HeldHands, FillHeldByTwoHandsEndsWithTheLastRelease)
{
    for (size_t a = 0; a < std::size (kFillHands); ++a)
        for (size_t b = a + 1; b < std::size (kFillHands); ++b)
        {
            HandsRig rig;
            for (const bool aFirst : { true, false })
                for (const bool aUpFirst : { true, false })
                {
                    const auto& first = kFillHands[aFirst ? a : b];
                    const auto& second = kFillHands[aFirst ? b : a];
                    const auto& firstUp = kFillHands[aUpFirst ? a : b];
                    const auto& secondUp = kFillHands[aUpFirst ? b : a];
                    SCOPED_TRACE (juce::String (first.name) + " down, " + second.name + " down, " + firstUp.name + " up first");
                    rig.fillHand (first.hand, true);
                    rig.fillHand (second.hand, true);
                    EXPECT_TRUE (rig.fill());
                    rig.fillHand (firstUp.hand, false);
                    EXPECT_TRUE (rig.fill()) << "FILL ended while the other hand holds it";
                    rig.fillHand (secondUp.hand, false);
                    EXPECT_FALSE (rig.fill()) << "FILL stays on with no hand on it";
                }
        }
}

// The editor closed while a hand holds FILL: FILL ends with it, and the release that follows
// reaches an editor opened again without changing anything.
TEST (HeldHands, TheEditorsEndEndsFillWhateverHoldsIt)
{
    for (const auto& h : kFillHands)
    {
        SCOPED_TRACE (h.name);
        HandsRig rig;
        rig.fillHand (h.hand, true);
        ASSERT_TRUE (rig.fill());
        rig.keys.held.clear();
        rig.editor.reset();
        EXPECT_FALSE (rig.fill()) << "FILL plays on without the editor";
        rig.editor.reset (static_cast<ui::panel::SkinEditor*> (rig.processor.createEditor()));
        test::LinuxKeys keys { *rig.editor, rig.editor->getTopBar() };
        if (h.hand == Hand::barNote || h.hand == Hand::panelNote)
            rig.note (h.hand == Hand::barNote ? "bar:fill" : "fillBtn", false);
        else
            rig.editor->keyStateChanged (false);
        rig.ticks (2);
        EXPECT_FALSE (rig.fill());
        EXPECT_EQ (rig.heldPad(), -1);
    }
}

// A copy or a paste on the held step (Ctrl+C / Ctrl+V as Linux sends them, the pointer on
// the pad) is what the hold did: the release toggles nothing. Held by the pointer or a note.
TEST (HeldHands, ACopyOrPasteOnTheHeldStepKeepsItFromTheRelease)
{
    constexpr int kHeld = 3, kSource = 0; // "step4", "step1"
    for (const bool byNote : { false, true })
        for (const bool paste : { false, true })
        {
            SCOPED_TRACE (juce::String (byNote ? "a note holds step 4, " : "the pointer holds step 4, ") + (paste ? "paste" : "copy"));
            HandsRig rig;
            rig.step (kSource).trig = 1;
            rig.step (kHeld).trig = paste ? 0 : 1;
            if (paste)
            {
                rig.keys.pointer = rig.centre ("step1");
                rig.keys.press ('c', kCtrl, 0x03);
                rig.keys.release ('c');
                ASSERT_EQ (rig.editor->messageText(), "STEP 1 COPIED");
            }
            byNote ? rig.note ("step4", true) : rig.pointer ("step4", true);
            ASSERT_EQ (rig.heldPad(), kHeld);
            rig.keys.pointer = rig.centre ("step4");
            rig.keys.press (paste ? 'v' : 'c', kCtrl, paste ? 0x16 : 0x03);
            rig.keys.release (paste ? 'v' : 'c');
            ASSERT_EQ (rig.editor->messageText(), paste ? "STEP 4 PASTED" : "STEP 4 COPIED");
            byNote ? rig.note ("step4", false) : rig.pointer ("step4", false);
            EXPECT_EQ (rig.heldPad(), -1);
            EXPECT_EQ (rig.step (kHeld).trig, 1) << "the release toggled the step the clipboard just wrote";
        }
}

// The pointer holds the panel's FILL, V taps step 5: FILL is drawn held as before the tap,
// not as the button under a pointer at rest.
TEST (HeldHands, AKeysTapLeavesThePointersFillDrawnHeld)
{
    HandsRig rig;
    const auto at = rig.centre ("fillBtn");
    const auto shotAt = [&rig, at] {
        rig.ticks (1);
        return rig.editor->createComponentSnapshot (rig.editor->getLocalBounds(), true, 1.0f).getPixelAt ((int) at.x, (int) at.y);
    };
    rig.editor->mouseMove (rig.event (at));
    const auto resting = shotAt();
    rig.pointer ("fillBtn", true);
    const auto held = shotAt();
    ASSERT_NE (held, resting) << "FILL held looks as at rest";
    rig.key ('v', true);
    rig.key ('v', false);
    ASSERT_TRUE (rig.fill());
    EXPECT_EQ (shotAt(), held) << "V's tap changed how the pointer's FILL is drawn";
    rig.pointer ("fillBtn", false);
    EXPECT_FALSE (rig.fill());
}
