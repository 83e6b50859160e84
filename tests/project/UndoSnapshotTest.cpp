// Undo snapshots share what did not change, and undo and redo put back the
// whole state as the document it was captured from.
#include "machines/ParamIds.h"
#include "project/PresetLibrary.h"
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Every step of every track on with two locks, in all 128 patterns.
void fillPatterns (PatternBank& bank, float base)
{
    for (int p = 0; p < PatternBank::kPatterns; ++p)
    {
        for (auto& track : bank.pattern (p).tracks)
            for (int s = 0; s < 16; ++s)
            {
                track.steps[s].trig = 1;
                track.steps[s].velocity = base + 0.001f * (float) (p + s);
                track.steps[s].setLock (s % 8, 0.25f);
                track.steps[s].setLock (8 + s % 8, 0.5f + 0.001f * (float) p);
            }
        bank.markEdited (p);
    }
    bank.push();
}

void editStep (PatternBank& bank, int p, float velocity)
{
    bank.pattern (p).tracks[3].steps[5].velocity = velocity;
    bank.markEdited (p);
}

// A change of everything an undo step restores but the switches it keeps (the
// MIDI set-up follows the global "MidiLearn.xml" once that exists).
void changeEverything (TarvoAudioProcessor& p, int round, const juce::File& sample)
{
    auto& tree = p.getParameterTree();
    for (const auto* id : { ParamIds::masterGain, ParamIds::seqBpm })
        if (auto* param = tree.getParameter (id))
            param->setValueNotifyingHost (0.1f * (float) (round + 2));
    auto& bank = p.getPatterns();
    editStep (bank, bank.currentIndex(), 0.1f * (float) (round + 1));
    editStep (bank, 40 + round, 0.3f);
    bank.pattern (90).tracks[1].length = 20 + round;
    bank.markEdited (90);
    bank.restoreCurrent (round);
    bank.push();
    seq::Song song;
    song.count = 2 + round;
    song.rows[0].pattern = (int16_t) round;
    song.rows[1].pattern = 7;
    p.getSong().setSong (song);
    p.getState().setLfoActive (round % 2 == 0);
    p.getState().setFxActive (round % 3 == 0);
    if (round % 2 == 0)
        p.getSamples().loadSample (2, sample, false);
    else
        p.getSamples().clearSample (2);
    if (round % 2 == 0)
        p.getSamples().loadBankSlot (5, sample);
    else
        p.getSamples().clearBankSlot (5);
    p.getState().writeMapping();
}
} // namespace

TEST (UndoSnapshot, UndoAndRedoPutBackTheDocumentAsCaptured)
{
    ProcessorRig rig;
    auto& p = rig.p;
    const auto sample = writeConstantWav (PresetLibrary::sampleFolder().getChildFile ("kit/hit.wav"), 0.1, 8000.0, { 0.3f });
    fillPatterns (p.getPatterns(), 0.3f);
    juce::StringArray captured;
    for (int round = 0; round < 4; ++round)
    {
        changeEverything (p, round, sample);
        p.getUndo().captureSnapshot();
        captured.add (p.getState().asXmlText());
    }
    auto& undo = p.getUndo();
    for (int i = captured.size() - 2; i >= 0; --i)
    {
        ASSERT_TRUE (undo.undo());
        const auto text = p.getState().asXmlText();
        EXPECT_TRUE (text == captured[i]) << "undo to round " << i << " " << firstDifference (text, captured[i]);
    }
    for (int i = 1; i < captured.size(); ++i)
    {
        ASSERT_TRUE (undo.redo());
        const auto text = p.getState().asXmlText();
        EXPECT_TRUE (text == captured[i]) << "redo to round " << i << " " << firstDifference (text, captured[i]);
    }
}

TEST (UndoSnapshot, SnapshotsShareThePatternsAndValuesThatDidNotChange)
{
    ProcessorRig rig;
    auto& p = rig.p;
    auto& undo = p.getUndo();
    fillPatterns (p.getPatterns(), 0.4f);
    undo.captureSnapshot();
    const auto one = undo.heldBytes();
    for (int i = 0; i < (int) UndoHistory::kMaxSnapshots; ++i)
    {
        editStep (p.getPatterns(), (i * 37) % PatternBank::kPatterns, 0.5f + 0.001f * (float) i);
        undo.captureSnapshot();
    }
    ASSERT_EQ (undo.snapshots().size(), UndoHistory::kMaxSnapshots);
    EXPECT_LT (undo.heldBytes(), one * 2) << "64 one-pattern edits hold little more than one whole state";

    const auto& last = undo.snapshots().back();
    const auto& before = undo.snapshots()[undo.snapshots().size() - 2];
    const int edited = ((int) UndoHistory::kMaxSnapshots - 1) * 37 % PatternBank::kPatterns;
    for (int q = 0; q < PatternBank::kPatterns; ++q)
        EXPECT_EQ (last.patterns[(size_t) q] == before.patterns[(size_t) q], q != edited) << q;
    EXPECT_EQ (last.parameters, before.parameters) << "unchanged values are shared";
}

TEST (UndoSnapshot, DefaultPatternsAreOneSharedBlock)
{
    ProcessorRig rig;
    const auto& first = rig.p.getUndo().snapshots().front();
    for (const auto& block : first.patterns)
        EXPECT_EQ (block, first.patterns[0]);
    EXPECT_LT (rig.p.getUndo().heldBytes(), 2 * sizeof (seq::Pattern)) << "a new project's snapshot holds one pattern";
}
