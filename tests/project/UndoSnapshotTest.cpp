// Undo snapshots share what did not change, and undo and redo put back the
// whole state as the document it was captured from.
#include "machines/ParamIds.h"
#include "project/PresetLibrary.h"
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Every step of every track on with two locks, in all 128 patterns.
void fillPatterns (PatternBank& bank, float base)
{
    // The values depend on the pattern index, so no two patterns end up alike: step 0 gets base in
    // pattern 0 and base + 0.001 in pattern 1. Equal patterns could share one block, which would
    // make the size measured in the sharing test too small to mean anything.
    for (int p = 0; p < PatternBank::kPatterns; ++p)
    {
        for (auto& track : bank.pattern (p).tracks)
            for (int s = 0; s < 16; ++s)
            {
                track.steps[s].trig = 1;
                track.steps[s].velocity = base + 0.001f * (float) (p + s);
                // The two locks are always eight apart and so never land on the same index: step
                // 11 locks 3 and 11, step 15 locks 7 and 15.
                track.steps[s].setLock (s % 8, 0.25f);
                track.steps[s].setLock (8 + s % 8, 0.5f + 0.001f * (float) p);
            }
        // The steps are written through a plain reference, so the bank is told which pattern
        // changed once the last write to it is done.
        bank.markEdited (p);
    }
    bank.push();
}

// Changes one step of one pattern and marks that pattern alone. It leaves push() to the caller:
// changeEverything pushes after its last edit, while the sharing test captures without a push.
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
    // Rounds 0 to 3 touch patterns 40 to 43, a different one each time, while pattern 90 below
    // changes in every round, with lengths 20 to 23. Undo thus meets both patterns edited once and
    // a pattern with a new value per step.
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
    // Over rounds 0 to 3 the two switches take all four combinations: both on, both off, LFO
    // alone, FX alone.
    p.getState().setLfoActive (round % 2 == 0);
    p.getState().setFxActive (round % 3 == 0);
    // Even rounds load and odd rounds clear, here and for the bank slot below, so stepping through
    // the history has to bring a sample back as well as take one away, in both directions.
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
    // The file has to be on disk before round 0 loads it, and it stays there for the undo and redo
    // steps that need it again.
    const auto sample = writeConstantWav (PresetLibrary::sampleFolder().getChildFile ("kit/hit.wav"), 0.1, 8000.0, { 0.3f });
    fillPatterns (p.getPatterns(), 0.3f);
    juce::StringArray captured;
    for (int round = 0; round < 4; ++round)
    {
        changeEverything (p, round, sample);
        p.getUndo().captureSnapshot();
        // The text is taken right after the capture with no edit between, so captured[i] describes
        // the state that round i's snapshot holds.
        captured.add (p.getState().asXmlText());
    }
    auto& undo = p.getUndo();
    // The history stands at the last round, so the first undo leads to the one before it: with
    // four rounds, i runs 2, 1, 0. The redo loop then climbs 1, 2, 3.
    for (int i = captured.size() - 2; i >= 0; --i)
    {
        // A failed step ends the test, since all later comparisons would be off by one round.
        ASSERT_TRUE (undo.undo());
        const auto text = p.getState().asXmlText();
        // Comparing inside EXPECT_TRUE keeps a failure down to the first difference; EXPECT_EQ
        // would print both whole documents.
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
        // 37 and 128 have no common factor, so 64 edits in a row hit 64 different patterns: 0, 37,
        // 74, 111, 20 and so on.
        editStep (p.getPatterns(), (i * 37) % PatternBank::kPatterns, 0.5f + 0.001f * (float) i);
        undo.captureSnapshot();
    }
    // More steps were captured than the history may hold, so this also shows that the oldest ones
    // are dropped at the limit.
    ASSERT_EQ (undo.snapshots().size(), UndoHistory::kMaxSnapshots);
    EXPECT_LT (undo.heldBytes(), one * 2) << "64 one-pattern edits hold little more than one whole state";

    const auto& last = undo.snapshots().back();
    const auto& before = undo.snapshots()[undo.snapshots().size() - 2];
    // The same formula as in the loop, for its last index: 63 * 37 = 2331, and 2331 % 128 = 27.
    const int edited = ((int) UndoHistory::kMaxSnapshots - 1) * 37 % PatternBank::kPatterns;
    // One check covers both directions: for the edited pattern the two entries must differ, for
    // the other 127 they must be equal.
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

namespace
{
// A host's state that keeps an element of its own, "hostdata", with many children.
struct HostElementRig
{
    static constexpr int kChildren = 2000;
    // The rig has to be declared before the two references, because members are initialised in
    // order of declaration and both are taken from it.
    ProcessorRig rig;
    TarvoAudioProcessor& p = rig.p;
    UndoHistory& undo = p.getUndo();

    HostElementRig()
    {
        juce::String children;
        for (int i = 0; i < kChildren; ++i)
            children << "<n v=\"" << i << "\"><m w=\"" << i << "\"/></n>";
        loadText (p, document ("<hostdata>" + children + "</hostdata>"));
    }
    // Returns a handle to the node in the state, not a copy, so changes made through it reach the
    // state. It is looked up anew on each call because an undo or redo may put another node in its
    // place.
    juce::ValueTree element() { return p.getParameterTree().state.getChildWithName ("hostdata"); }
    // A parameter's edit, captured at once.
    void editAndCapture (float value)
    {
        p.getParameterTree().getParameter (ParamIds::masterGain)->setValueNotifyingHost (value);
        undo.captureSnapshot();
    }
    // The block each snapshot holds for the element.
    std::vector<const void*> blocks()
    {
        // Snapshots without the element add nothing, so the result can be shorter than the
        // history. The raw addresses are for comparing while the snapshots still hold the blocks.
        std::vector<const void*> found;
        for (const auto& s : undo.snapshots())
            for (const auto& child : s.outline->children)
                if (child.tree != nullptr && child.tree->hasType ("hostdata"))
                    found.push_back (child.tree.get());
        return found;
    }
};
} // namespace

// Parameter edits over a host's element: every step holds the one block of it, and an undo
// or a redo leaves the element the state holds in place (no copy of it is made back).
TEST (UndoSnapshot, AnElementNoEditTouchedIsHeldOnceAndNeverCopiedBack)
{
    HostElementRig h;
    // Equality of two ValueTree handles means the same node, not the same content, so a copy with
    // identical text would fail the check in the loop below.
    const auto live = h.element();
    // Without this guard a failed load would go unnoticed: two invalid trees compare equal, and so
    // do their texts.
    ASSERT_EQ (live.getNumChildren(), HostElementRig::kChildren);
    for (int i = 0; i < 3; ++i)
        h.editAndCapture (0.3f + 0.1f * (float) i);
    const auto blocks = h.blocks();
    // One block for the loaded state and one for each of the three edits.
    ASSERT_EQ (blocks.size(), 4u);
    for (const auto* block : blocks)
        EXPECT_EQ (block, blocks.front());

    const auto text = live.toXmlString();
    // Two undos go back from the third edit to the first, and two redos return. The load itself is
    // not undone, so the element belongs to the state at every stop.
    for (const bool redo : { false, false, true, true })
    {
        ASSERT_TRUE (redo ? h.undo.redo() : h.undo.undo());
        EXPECT_TRUE (h.element() == live) << "the element was replaced by a copy";
        EXPECT_EQ (h.element().toXmlString(), text);
    }
}

// A change made inside an element in place (as a writer rewrites its element) reaches the
// next step: undo puts back the element as it was, redo as changed.
TEST (UndoSnapshot, AChangeInsideAnElementReachesTheNextStep)
{
    // Each function gets its handle by value but changes the shared node. The nullptr means no
    // juce::UndoManager records the change, so putting it back is up to the history under test.
    // The last case changes the element while it is detached, when a listener on the root hears of
    // the removal and the return but not of the change between.
    const std::pair<const char*, std::function<void (juce::ValueTree)>> changes[] = {
        { "an attribute deep inside", [] (juce::ValueTree e) { e.getChild (5).getChild (0).setProperty ("w", "changed", nullptr); } },
        { "an attribute of the element", [] (juce::ValueTree e) { e.setProperty ("value", 3, nullptr); } },
        { "a child added", [] (juce::ValueTree e) { e.getChild (7).appendChild (juce::ValueTree ("added"), nullptr); } },
        { "a child removed", [] (juce::ValueTree e) { e.removeChild (9, nullptr); } },
        { "two children swapped", [] (juce::ValueTree e) { e.moveChild (1, 2, nullptr); } },
        { "taken out, changed and put back", [] (juce::ValueTree e) {
             // The parent and the index are read first, since a removed tree no longer has a
             // parent to ask; e keeps the node alive meanwhile.
             auto root = e.getParent();
             const int at = root.indexOf (e);
             root.removeChild (e, nullptr);
             e.getChild (0).setProperty ("v", "away", nullptr);
             root.addChild (e, at, nullptr);
         } },
    };
    for (const auto& [name, change] : changes)
    {
        SCOPED_TRACE (name);
        HostElementRig h;
        h.editAndCapture (0.3f);
        const auto before = h.element().toXmlString();
        change (h.element());
        const auto after = h.element().toXmlString();
        // A change that did nothing would let the undo check below pass without proving anything.
        ASSERT_NE (after, before);
        // The change inside the element has no capture of its own: it goes into the same step as
        // this parameter edit, so a single undo takes back both.
        h.editAndCapture (0.4f);
        ASSERT_TRUE (h.undo.undo());
        EXPECT_EQ (h.element().toXmlString(), before);
        ASSERT_TRUE (h.undo.redo());
        EXPECT_EQ (h.element().toXmlString(), after);
    }
}
