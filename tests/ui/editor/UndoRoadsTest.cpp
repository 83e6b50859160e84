// UNDO and REDO by every road a user has (the bar's buttons, Ctrl+Z as Linux delivers it,
// a learned MIDI note) right after an edit the tick has not yet captured.
#include "EditorTestAccess.h"
#include "machines/ParamIds.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::EditorRig;
using tarvo::test::LinuxKeys;
using tarvo::test::ScreenPaints;
using Mods = juce::ModifierKeys;
namespace ParamIds = tarvo::ParamIds;

enum class Road
{
    barButton,
    ctrlZ,
    learnedNote
};

const std::pair<const char*, Road> kRoads[] = { { "bar buttons", Road::barButton },
                                                { "Ctrl+Z", Road::ctrlZ },
                                                { "learned note", Road::learnedNote } };

struct UndoRoads
{
    static constexpr int kUndoNote = 60, kRedoNote = 62;
    static constexpr juce::juce_wchar kCtrlZ = 0x1a; // the text character Ctrl+Z types

    EditorRig rig;
    ScreenPaints screen { *rig.editor };
    LinuxKeys keys { *rig.editor, rig.editor->getTopBar() };

    UndoRoads()
    {
        auto& p = rig.processor;
        p.getClock().setSource ([this] { return rig.now; });
        p.getWorker().setAutoService (false);
        p.prepareToPlay (48000.0, 512);
        auto& learn = p.getMidiLearn();
        p.getMidiInput().noteCommand[kUndoNote].store (learn.commandIndex ("bar:undo"));
        p.getMidiInput().noteCommand[kRedoNote].store (learn.commandIndex ("bar:redo"));
    }

    // UNDO or REDO by the road; what the bar says.
    juce::String press (Road road, bool redo)
    {
        auto& bar = rig.editor->getTopBar();
        switch (road)
        {
            case Road::barButton:
                bar.tick(); // the buttons as the screen shows them
                EXPECT_TRUE (bar.commands().pressButton (redo ? "redo" : "undo"));
                break;
            case Road::ctrlZ:
                EXPECT_TRUE (redo ? keys.press ('Z', Mods::ctrlModifier | Mods::shiftModifier, kCtrlZ)
                                  : keys.press ('z', Mods::ctrlModifier, kCtrlZ));
                keys.release ('z');
                break;
            case Road::learnedNote:
            {
                const int note = redo ? kRedoNote : kUndoNote;
                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 1);
                juce::AudioBuffer<float> buffer (rig.processor.getTotalNumOutputChannels(), 512);
                buffer.clear();
                rig.processor.processBlock (buffer, midi);
                rig.processor.tick(); // hands the note's command to the editor
                break;
            }
        }
        return bar.messageText();
    }

    void wait (int ms)
    {
        if (ms > 0)
            rig.runFor (screen, ms);
    }
    float gain() { return rig.processor.getParameterTree().getRawParameterValue (ParamIds::masterGain)->load(); }
    tarvo::seq::Step& step()
    {
        auto& bank = rig.processor.getPatterns();
        return bank.pattern (bank.currentIndex()).tracks[0].steps[0];
    }
    void toggleStep()
    {
        auto& bank = rig.processor.getPatterns();
        const std::lock_guard<std::recursive_mutex> guard (bank.editLock());
        step().trig = step().trig ? 0 : 1;
        bank.markEdited (bank.currentIndex());
    }
};
} // namespace

// Gain -1 captured; a step and gain -2, then UNDO at once, 50 or 300 ms later: UNDO takes
// back that edit (gain -1, the step off) and REDO brings it back. An edit after an UNDO
// makes the REDO find nothing, and the edit stays.
TEST (UndoRoads, UndoTakesBackTheEditNotYetCaptured)
{
    for (const auto& [name, road] : kRoads)
        for (const int delay : { 0, 50, 300 })
        {
            SCOPED_TRACE (testing::Message() << name << ", " << delay << " ms");
            UndoRoads u;
            u.rig.set (ParamIds::masterGain, -1.0f);
            u.wait ((int) tarvo::UndoHistory::kQuietMs + 100);
            ASSERT_EQ (u.step().trig, 0);
            u.toggleStep();
            u.rig.set (ParamIds::masterGain, -2.0f);
            u.wait (delay);

            EXPECT_EQ (u.press (road, false), "UNDONE");
            EXPECT_EQ (u.gain(), -1.0f);
            EXPECT_EQ (u.step().trig, 0);
            EXPECT_EQ (u.press (road, true), "REDONE");
            EXPECT_EQ (u.gain(), -2.0f);
            EXPECT_EQ (u.step().trig, 1) << "the edit is gone for good";

            EXPECT_EQ (u.press (road, false), "UNDONE");
            u.rig.set (ParamIds::masterGain, -3.0f);
            u.wait (delay);
            EXPECT_EQ (u.press (road, true), "NOTHING TO REDO");
            EXPECT_EQ (u.gain(), -3.0f) << "the new edit was replaced";
            EXPECT_EQ (u.step().trig, 0);
            EXPECT_EQ (u.press (road, false), "UNDONE");
            EXPECT_EQ (u.gain(), -1.0f);
            EXPECT_EQ (u.press (road, true), "REDONE");
            EXPECT_EQ (u.gain(), -3.0f);
        }
}

// The first edit of a session, UNDO at once or 50 ms later (before the tick captures it):
// every road takes it back, the bar's button too (it was greyed at the last refresh).
TEST (UndoRoads, UndoTakesBackTheFirstEditOfASession)
{
    for (const auto& [name, road] : kRoads)
        for (const int delay : { 0, 50 })
        {
            SCOPED_TRACE (testing::Message() << name << ", " << delay << " ms");
            UndoRoads u;
            const float gainAtStart = u.gain();
            u.rig.editor->getTopBar().tick();
            u.toggleStep();
            u.rig.set (ParamIds::masterGain, -2.0f);
            u.wait (delay);

            EXPECT_EQ (u.press (road, false), "UNDONE");
            EXPECT_EQ (u.gain(), gainAtStart);
            EXPECT_EQ (u.step().trig, 0);
            EXPECT_EQ (u.press (road, true), "REDONE");
            EXPECT_EQ (u.gain(), -2.0f);
        }
}
