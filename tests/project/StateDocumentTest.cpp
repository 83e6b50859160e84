// The state document: a state saved by the earlier build still loads into the
// processor, and alone on its parts: the mapping round trip, defaults of a
// sparse mapping, unreadable states, and what a load refreshes.
#include "project/PluginProcessor.h"
#include "project/StateParts.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// What the processor that saved tests/data/state-v1.bin had been given.
void expectVersionOneState (TarvoAudioProcessor& p)
{
    auto& tree = p.getParameterTree();
    // The raw value is in the parameter's own units (Hz, dB, BPM), not the 0 to 1 position a host
    // works with, so the numbers below read as a user would see them.
    const auto raw = [&] (const char* id) { return tree.getRawParameterValue (id)->load(); };
    EXPECT_EQ (raw ("s1_machine"), 3.0f);
    EXPECT_EQ (p.getMachines().requested (0), 3) << "the machine mirrors follow the loaded choice";
    // The expected number is position 0.25 turned into the parameter's own units by its range, so
    // this line states a knob position and not a fixed value.
    EXPECT_FLOAT_EQ (raw ("s3_p2"), tree.getParameter ("s3_p2")->convertFrom0to1 (0.25f));
    EXPECT_FLOAT_EQ (raw ("s5_cutoff"), 800.0f);
    EXPECT_EQ (raw ("s16_mute"), 1.0f);
    EXPECT_FLOAT_EQ (raw ("seq_bpm"), 133.0f);
    EXPECT_FLOAT_EQ (raw ("master_gain"), -4.5f);
    EXPECT_FLOAT_EQ (raw ("mfx_del_time"), 12.0f);
    // A slot's own note is 36 plus its index, so slot 3 has 39. Slot 2 alone was given another
    // note, 60 in place of 38.
    for (int t = 0; t < Kit::kTracks; ++t)
        EXPECT_EQ (p.getKit().noteOfSlot (t), t == 2 ? 60 : 36 + t) << "slot " << t;
    EXPECT_EQ (p.getPatterns().mode(), PatternBank::SEQ);
    EXPECT_FALSE (p.getLive().locksOn.load());
    EXPECT_FALSE (p.getLive().lfoOn.load());
    EXPECT_TRUE (p.getLive().fxOn.load());
}
} // namespace

TEST (StateDocument, StateSavedByTheEarlierBuildLoadsAndSurvivesASecondRoundTrip)
{
    // Without the file the test must stop here, since an empty block would load nothing and each
    // later check would fail for the wrong reason.
    juce::MemoryBlock v1;
    ASSERT_TRUE (juce::File (TARVO_TEST_DATA_DIR "/state-v1.bin").loadFileAsData (v1));

    const auto first = std::make_unique<TarvoAudioProcessor>();
    first->setStateInformation (v1.getData(), (int) v1.getSize());
    {
        // The inner braces end this trace before the second check, so a failure there carries only
        // its own label.
        SCOPED_TRACE ("loaded from the file");
        expectVersionOneState (*first);
    }

    juce::MemoryBlock again;
    first->getStateInformation (again);
    // A fresh processor takes the second load, so what it holds can only have come from the block
    // just saved.
    const auto second = std::make_unique<TarvoAudioProcessor>();
    second->setStateInformation (again.getData(), (int) again.getSize());
    SCOPED_TRACE ("saved and loaded again");
    expectVersionOneState (*second);
}

TEST (StateDocument, MappingRoundTripKeepsNotesModeAndSwitches)
{
    struct Case
    {
        bool locks, lfo, fx, link;
        PatternBank::Mode mode;
    };
    // The second case turns every switch and the mode of the first the other way. A field that is
    // stuck at one value, or lost on the way, therefore fails in at least one of them.
    for (const auto& c : { Case { false, true, false, true, PatternBank::SEQ }, Case { true, false, true, false, PatternBank::JUMP } })
    {
        SCOPED_TRACE (testing::Message() << c.locks << c.lfo << c.fx << c.link << c.mode);
        const auto from = std::make_unique<StateParts>();
        // Notes 0 and 127 are the two ends of the MIDI range, put on slots 0 and 15. Both must
        // come back unchanged, so neither may be taken for a missing note.
        from->kit.setNote (0, 0);
        from->kit.setNote (15, 127);
        from->live.locksOn.store (c.locks);
        from->live.lfoOn.store (c.lfo);
        from->live.fxOn.store (c.fx);
        from->links.restoreInstanceLink (c.link);
        from->bank.restoreMode (c.mode);
        from->host.set (ParamIds::masterGain, -7.5f);

        const auto to = std::make_unique<StateParts>();
        // The target starts with the opposite switches and mode. If the load skipped one of them,
        // the old value would still stand and the check below would catch it.
        to->live.locksOn.store (! c.locks);
        to->live.lfoOn.store (! c.lfo);
        to->live.fxOn.store (! c.fx);
        to->bank.restoreMode (c.mode == PatternBank::SEQ ? PatternBank::JUMP : PatternBank::SEQ);
        to->load (from->saved());
        EXPECT_EQ (to->kit.noteOfSlot (0), 0);
        EXPECT_EQ (to->kit.noteOfSlot (15), 127);
        // Slot 7 was not set on either side, so it still has its own note, 36 + 7 = 43.
        EXPECT_EQ (to->kit.noteOfSlot (7), 43);
        EXPECT_EQ (to->live.locksOn.load(), c.locks);
        EXPECT_EQ (to->live.lfoOn.load(), c.lfo);
        EXPECT_EQ (to->live.fxOn.load(), c.fx);
        EXPECT_EQ (to->links.instanceLinkOn(), c.link);
        EXPECT_EQ (to->bank.mode(), c.mode);
        EXPECT_EQ (to->get (ParamIds::masterGain), -7.5f);
    }
}

// Builds a document with nothing in it but three notes, two of them out of range, to pin down what
// each absent attribute means.
TEST (StateDocument, SparseMappingGivesItsDefaultsAndClampsNotes)
{
    const auto parts = std::make_unique<StateParts>();
    juce::XmlElement xml ("TARVO");
    auto* mapping = xml.createNewChildElement ("mapping");
    // Out-of-range notes go to the nearest end of 0 to 127: 200 becomes 127 and -5 becomes 0,
    // while 61 is in range and stays.
    mapping->setAttribute ("note0", 200);
    mapping->setAttribute ("note1", -5);
    mapping->setAttribute ("note2", 61);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);

    // Both are set against the defaults expected below, so locks on and mode JUMP can only come
    // from the load and not from a value left over.
    parts->live.locksOn.store (false);
    parts->bank.restoreMode (PatternBank::SEQ);
    parts->load (block);
    EXPECT_EQ (parts->kit.noteOfSlot (0), 127);
    EXPECT_EQ (parts->kit.noteOfSlot (1), 0);
    EXPECT_EQ (parts->kit.noteOfSlot (2), 61);
    EXPECT_EQ (parts->kit.noteOfSlot (3), 39) << "a missing note keeps the pad's";
    EXPECT_TRUE (parts->live.locksOn.load()) << "\"extended\" defaults on";
    EXPECT_EQ (parts->bank.mode(), PatternBank::JUMP);
    // Missing "lfo", "fx" and "link" all read as off, unlike "extended". A document without them
    // switches these features off.
    EXPECT_FALSE (parts->live.lfoOn.load());
    EXPECT_FALSE (parts->live.fxOn.load());
    EXPECT_FALSE (parts->links.instanceLinkOn());
}

TEST (StateDocument, UnreadableStateChangesNothing)
{
    // The two blocks fail at different stages: the first is framed correctly but its root is not
    // "TARVO", the second is plain text without a frame. Its size of 18 leaves out the closing
    // NUL.
    juce::MemoryBlock otherTag, garbage ("not a state at all", 18);
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OTHER"), otherTag);
    for (const auto* block : { &otherTag, &garbage })
    {
        const auto parts = std::make_unique<StateParts>();
        parts->host.set (ParamIds::masterGain, -3.0f);
        parts->kit.setNote (4, 90);
        parts->live.lfoOn.store (true);
        parts->load (*block);
        // A null pointer with size zero must also be accepted and ignored, and it must not undo
        // what the load before it left alone.
        parts->state.load (nullptr, 0);
        EXPECT_EQ (parts->get (ParamIds::masterGain), -3.0f);
        EXPECT_EQ (parts->kit.noteOfSlot (4), 90);
        EXPECT_TRUE (parts->live.lfoOn.load());
    }
}

TEST (StateDocument, LoadRefreshesMachineRequestsClearsPendingDefaultsAndKeepsTheWorkerAsItWas)
{
    // The load may not start a stopped worker nor leave a running one stopped, so it is tried from
    // both states.
    for (const bool running : { true, false })
    {
        const auto from = std::make_unique<StateParts>();
        from->host.set (ParamIds::machineExt (5), 21);
        const auto state = from->saved();

        const auto to = std::make_unique<StateParts>();
        // The mark asks for track 5 to be given its machine's defaults. If it outlived the load,
        // those defaults would replace the parameter values just read.
        to->machines.markDefaultsPending (5);
        if (running)
            to->worker.start();
        to->load (state);
        // The extended choice is stored one higher than the machine's index, so 21 asks for
        // machine 20. Zero is left to mean that no extended choice is made.
        EXPECT_EQ (to->machines.requested (5), 20);
        EXPECT_FALSE (to->machines.defaultsPending (5));
        EXPECT_EQ (to->worker.isRunning(), running);
    }
}

TEST (StateDocument, SwitchesAreWrittenToTheMappingAtOnce)
{
    const auto parts = std::make_unique<StateParts>();
    // The child is looked up again on each call, so every check sees the tree as it is at that
    // moment.
    const auto mapping = [&] { return parts->host.tree.state.getChildWithName ("mapping"); };
    // Nothing is saved between these calls and the checks, so the setters themselves must write to
    // the tree as well as to the live flags.
    parts->state.setExtended (false);
    parts->state.setLfoActive (false);
    parts->state.setFxActive (true);
    EXPECT_EQ ((int) mapping().getProperty ("extended"), 0);
    EXPECT_EQ ((int) mapping().getProperty ("lfo"), 0);
    EXPECT_EQ ((int) mapping().getProperty ("fx"), 1);
    EXPECT_FALSE (parts->live.locksOn.load());

    // The bank knows nothing of the document. Its mappingChanged hook, which StateParts ties to
    // writeMapping, is what brings the new mode into the tree, where SEQ is stored as 1.
    parts->bank.setMode (PatternBank::SEQ); // through the bank's hook
    EXPECT_EQ ((int) mapping().getProperty ("patmode"), 1);
    EXPECT_FALSE (mapping().hasProperty ("link")) << "an off link is not stored";
}
