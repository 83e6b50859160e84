#pragma once

// An editor whose step pad and FILL are held by the pointer, learned keys and learned MIDI
// commands, for the tests of the hands that hold them.
#include "ui/bar/BarLearnMenu.h"
#include "ui/editor/EditorTestAccess.h"

namespace tarvo::test::hands
{
constexpr int kPad = 4;   // "step5"
constexpr int kTrack = 2; // the selected track
constexpr int kKnob = 1;  // knob 2
const auto kLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto kCtrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

// A hand that can hold FILL.
enum class Hand { pointer, barKey, panelKey, barNote, panelNote };

struct FillHand
{
    const char* name;
    Hand hand;
};
const FillHand kFillHands[] = { { "the pointer on the panel's FILL", Hand::pointer },
                                { "key B learned as the bar's FILL", Hand::barKey },
                                { "key N learned as the panel's FILL", Hand::panelKey },
                                { "a MIDI note learned as the bar's FILL", Hand::barNote },
                                { "a MIDI note learned as the panel's FILL", Hand::panelNote } };

// An editor with V learned as STEP 5, B as the bar's FILL and N as the panel's FILL; step 5 of
// track 3 on; knob controllers acting at once.
struct HandsRig : test::EditorRig
{
    test::LinuxKeys keys { *editor, editor->getTopBar() };

    HandsRig()
    {
        learnKey ('v', "step5", "STEP 5");
        learnKey ('b', "bar:fill", "FILL");
        learnKey ('n', "fillBtn", "FILL");
        processor.getMidiLearn().pickupRecords().setSwitch (false);
        processor.getLive().selectedTrack.store (kTrack);
        step (kPad).trig = 1;
    }

    void learnKey (int letter, const char* id, const char* label)
    {
        ui::BarLearnMenu::apply (processor.getMidiLearn(), ui::BarLearnMenu::kLearnKey, id, label);
        keys.typeOn (letter);
    }

    seq::Step& step (int pad) { return processor.getPatterns().current().tracks[kTrack].steps[pad]; }
    int heldPad() { return editor->parts().presses().heldPad(); }
    bool fill() { return processor.getSequencer().fill.load(); }
    const float* lock() { return step (kPad).lockFor (processor.getKnobs().definition (kKnob).lockIndex); }

    void key (int letter, bool down)
    {
        down ? (void) keys.press (letter, {}, (juce::juce_wchar) letter) : keys.release (letter);
    }
    void note (const char* command, bool down)
    {
        editor->midiCommand (command, down ? MidiGesture::press : MidiGesture::release, down ? 100 : 0);
    }
    juce::Point<float> centre (const juce::String& id)
    {
        return ui::p2::find (id)->bounds().toFloat().getCentre() * editor->panelScale()
               + editor->panelBounds().getPosition().toFloat();
    }
    juce::MouseEvent event (juce::Point<float> pos)
    {
        const auto time = juce::Time::getCurrentTime();
        auto& e = *editor;
        return { juce::Desktop::getInstance().getMainMouseSource(), pos, kLeft, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &e, &e,
                 time, pos, time, 1, false };
    }
    void pointer (const juce::String& id, bool down)
    {
        const auto at = centre (id);
        keys.pointer = at;
        down ? editor->mouseDown (event (at)) : editor->mouseUp (event (at));
    }
    void fillHand (Hand h, bool down)
    {
        switch (h)
        {
            case Hand::pointer: return pointer ("fillBtn", down);
            case Hand::barKey: return key ('b', down);
            case Hand::panelKey: return key ('n', down);
            case Hand::barNote: return note ("bar:fill", down);
            case Hand::panelNote: return note ("fillBtn", down);
        }
    }
    // A learned knob controller sent to its top.
    void turnKnob()
    {
        processor.getMidiInput().pendingKnobCc[(size_t) kKnob].store (127);
        processor.getMidiLearn().applyPendingKnobs();
    }
};
} // namespace tarvo::test::hands
