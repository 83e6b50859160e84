// The state document through getStateInformation / setStateInformation of a
// fresh processor: parameters, all 128 patterns, the song and the mapping.
#include "editing/SongDocument.h"
#include "project/PatternDocument.h"
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"
#include "tests/project/SongRenderRig.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Random patterns and distinctive settings go into one processor, its saved bytes go into a second
// one, and the two are compared. The helpers build each pattern together with the content expected
// after loading, so the check does not rely on reading the source's patterns back. The other tests
// look at the order of elements in a new instance's document, at the sequencer switch when a state
// arrives with the transport stopped or running, and at a stored state file loaded over a pattern
// that was changed beforehand.
constexpr int kRatchets[] = { 1, 2, 3, 4, 6, 8 };

seq::Step randomStep (juce::Random& r)
{
    seq::Step s;
    s.trig = 1;
    s.velocity = r.nextFloat();
    // nextInt (47) gives 0 to 46, so the offset covers -23 to 23 with both ends included.
    s.micro = (int8_t) (r.nextInt (47) - 23);
    s.probability = (uint8_t) r.nextInt (101);
    s.slide = (uint8_t) r.nextInt (2);
    s.mute = (uint8_t) r.nextInt (2);
    s.accent = (uint8_t) r.nextInt (2);
    // The 6 must match the number of entries in kRatchets, as it bounds the index into the table.
    s.ratchet = (uint8_t) kRatchets[r.nextInt (6)];
    s.condition = (uint8_t) r.nextInt (16);
    // The draw happens once, before the loop: a 3 sets locks for k = 2, 1 and 0, and a 0 sets
    // none. A target drawn twice is simply set again, so a step may end with fewer distinct locks
    // than draws.
    for (int k = r.nextInt (9); --k >= 0;)
        s.setLock (r.nextInt (seq::kLockTargets), r.nextFloat());
    return s;
}

// A random pattern, and what it must read back as: off steps come back default.
void fillPattern (juce::Random& r, seq::Pattern& pattern, seq::Pattern& expected)
{
    for (int t = 0; t < seq::kTracks; ++t)
    {
        auto& track = pattern.tracks[t];
        track.length = 1 + r.nextInt (64);
        track.speed = (uint8_t) r.nextInt (6);
        track.direction = (uint8_t) r.nextInt (4);
        for (int target = 0; target < seq::kLockTargets; ++target)
            if (r.nextInt (8) == 0)
                track.patternLocks.set (target, r.nextFloat());
        // The copy has to come before the steps are filled. It takes length, speed, direction and
        // pattern locks while the steps are still untouched, so the off-step locks set below never
        // reach the expected pattern. This needs a pattern with default steps on entry.
        expected.tracks[t] = track;
        for (int s = 0; s < seq::kMaxSteps; ++s)
        {
            // One step in eight is on and goes to both patterns. A quarter of the remaining seven
            // eighths, about 7 in 32 of all steps, stay off but carry a lock in the source alone.
            if (r.nextInt (8) == 0)
                track.steps[s] = expected.tracks[t].steps[s] = randomStep (r);
            else if (r.nextInt (4) == 0)
                track.steps[s].setLock (3, 0.5f); // an off step's lock is not stored
        }
    }
}

seq::Song threeRowSong()
{
    seq::Song song;
    song.count = 3;
    // The rows mix zeros, a negative value and numbers above 255, so a lost sign or a cut to eight
    // bits shows up: 300 would come back as 44.
    song.rows[0] = { 5, 2, 0, 0, 0, 0, 0 };
    song.rows[1] = { 127, 99, 0, 63, 64, 300, 0xffff };
    song.rows[2] = { -1, 0, 1, 0, 0, 0, 0 };
    return song;
}

// Pattern content is large: every pattern of the test lives on the heap.
struct Patterns
{
    std::vector<seq::Pattern> expected = std::vector<seq::Pattern> (PatternBank::kPatterns);
};
} // namespace

TEST (StateRoundTrip, ParametersPatternsSongAndMappingComeBack)
{
    ProcessorRig source;
    auto& p = source.p;
    // The fixed seed repeats the same draws on each run, so a failing pattern index can be
    // reproduced.
    juce::Random random (21);
    Patterns patterns;
    for (int i = 0; i < PatternBank::kPatterns; ++i)
        fillPattern (random, p.getPatterns().pattern (i), patterns.expected[(size_t) i]);
    p.getPatterns().setCurrentIndex (77);
    p.getSong().restore (threeRowSong(), true);

    source.set (ParamIds::masterGain, -7.5f);
    source.set (ParamIds::seqBpm, 133.0f);
    // The parameter holds the machine's index plus one, which is why 31 here is checked as
    // requested machine 30 at the end.
    source.set (ParamIds::machineExt (4), 31.0f);
    source.set (ParamIds::machineParam (4, 2), 0.125f);

    p.getKit().setNote (3, 70);
    p.getMidiLearn().setPadKey (5, 'W');
    p.getMidiInput().knobCc[2].store (74);
    p.getMidiInput().padBase.store (48);
    p.getMidiInput().reloadNote.store (61);
    p.getMidiLearn().reloadKey.store (82);
    p.getPresets().setReloadPart (PresetPart::patterns);
    p.getPresets().setFavourite (true);
    p.getMidiInput().noteCommand[40].store (p.getMidiLearn().commandIndex ("play"));
    p.getMidiInput().ccCommand[20].store (p.getMidiLearn().commandIndex ("step5"));
    p.getMidiLearn().setShortcut ("bar:undo", 'Z');
    p.getPatterns().setMode (PatternBank::SEQ);
    // This is read back through locksOn and the next call through fxOn; lfoOn is expected to stay
    // true beside them.
    p.getState().setExtended (false);
    p.getState().setFxActive (false);

    juce::MemoryBlock state;
    p.getStateInformation (state);
    ProcessorRig fresh;
    auto& q = fresh.p;
    q.setStateInformation (state.getData(), (int) state.getSize());

    for (auto* param : p.getParameters())
    {
        // Each parameter must be a RangedAudioParameter, because paramID is read straight from the
        // cast's result. The values are then compared exactly, with no tolerance.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        EXPECT_EQ (fresh.get (ranged->paramID), source.get (ranged->paramID)) << ranged->paramID;
    }
    for (int i = 0; i < PatternBank::kPatterns; ++i)
        EXPECT_TRUE (PatternDocument::same (q.getPatterns().pattern (i), patterns.expected[(size_t) i])) << "pattern " << i;
    EXPECT_EQ (q.getPatterns().currentIndex(), 77);

    const auto& song = q.getSong().song();
    EXPECT_TRUE (q.getSong().songMode());
    ASSERT_EQ (song.count, 3);
    for (int i = 0; i < 3; ++i)
    {
        const auto& a = song.rows[i];
        const auto& b = threeRowSong().rows[i];
        EXPECT_TRUE (a.pattern == b.pattern && a.repetitions == b.repetitions && a.target == b.target && a.offset == b.offset
                     && a.length == b.length && a.tempo == b.tempo && a.mutes == b.mutes)
            << "row " << i;
    }

    EXPECT_EQ (q.getKit().noteOfSlot (3), 70);
    EXPECT_EQ (q.getMidiLearn().padKey (5), 'W');
    EXPECT_EQ (q.getMidiInput().knobCc[2].load(), 74);
    EXPECT_EQ (q.getMidiInput().padBase.load(), 48);
    EXPECT_EQ (q.getMidiInput().reloadNote.load(), 61);
    EXPECT_EQ (q.getMidiLearn().reloadKey.load(), 82);
    EXPECT_EQ (q.getPresets().reloadPart(), PresetPart::patterns);
    EXPECT_TRUE (q.getPresets().favouriteOn());
    // The stored number is turned back into its name, so the check is on the command itself and
    // not on its position in the list.
    EXPECT_EQ (q.getMidiLearn().commandName (q.getMidiInput().noteCommand[40].load()), "play");
    EXPECT_EQ (q.getMidiLearn().commandName (q.getMidiInput().ccCommand[20].load()), "step5");
    EXPECT_EQ (q.getMidiLearn().shortcuts().at ("bar:undo"), 'Z');
    EXPECT_EQ (q.getPatterns().mode(), PatternBank::SEQ);
    EXPECT_FALSE (q.getLive().locksOn.load());
    EXPECT_FALSE (q.getLive().fxOn.load());
    EXPECT_TRUE (q.getLive().lfoOn.load());
    EXPECT_EQ (q.getMachines().requested (4), 30);
}

TEST (StateRoundTrip, ANewInstanceWritesParametersThenMappingThenPatternsThenSamples)
{
    ProcessorRig rig;
    const auto xml = savedDocument (rig.p);
    ASSERT_NE (xml, nullptr);
    juce::StringArray order;
    // Neighbours with the same tag count once, so a run of PARAM elements gives one entry. A tag
    // that came back after another would be listed again, so the check also proves that each group
    // is unbroken.
    for (const auto* child : xml->getChildIterator())
        if (order.isEmpty() || order[order.size() - 1] != child->getTagName())
            order.add (child->getTagName());
    EXPECT_EQ (order.joinIntoString (" "), "PARAM mapping patterns samples");

    const auto* patterns = xml->getChildByName ("patterns");
    EXPECT_EQ (patterns->getNumChildElements(), PatternBank::kPatterns) << "the empty song with song mode off is not written";
    // Fifty characters reach exactly through the pattern's opening tag (11), the whole of track 0
    // (29) and the start of track 1 (10). Track 0 closes itself, which shows that its default
    // steps are not written.
    EXPECT_EQ (patterns->getChildElement (0)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).substring (0, 50),
               juce::String ("<pat i=\"0\"><trk i=\"0\" len=\"16\" spd=\"2\"/><trk i=\"1\""));
}

// A host load never starts or stops what plays: while the transport runs (the
// own run request, or the host's transport) "Seq On" stays as it is; while it
// is stopped the state's "Seq On" is taken, arming the transport or not, as the
// host saved it (an undo step always keeps it: see UndoRedo).
TEST (StateRoundTrip, AHostLoadTakesTheSavedRunStateOnlyWhileTheTransportIsStopped)
{
    enum class Transport { stopped, own, host };
    for (const auto transport : { Transport::stopped, Transport::own, Transport::host })
        for (const float saved : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << "transport " << (int) transport << ", saved " << saved);
            ProcessorRig source;
            source.set (ParamIds::seqOn, saved);
            juce::MemoryBlock state;
            source.p.getStateInformation (state);

            ProcessorRig rig;
            HostTransport host (120.0);
            // Starting from the opposite value makes the outcomes distinguishable: with saved 0
            // the switch begins at 1, drops to 0 if stopped and stays 1 if running.
            rig.set (ParamIds::seqOn, 1.0f - saved);
            if (transport == Transport::own)
                rig.p.getSequencer().runRequest.store (true);
            if (transport == Transport::host)
                rig.p.setPlayHead (&host);
            rig.block();
            rig.p.setStateInformation (state.getData(), (int) state.getSize());
            EXPECT_EQ (rig.get (ParamIds::seqOn), transport == Transport::stopped ? saved : 1.0f - saved);
            rig.block();
            // Sound needs both a running transport and a switch that was on before the load, which
            // is the case when saved is 0.
            EXPECT_EQ (rig.p.getSequencer().sounding.load(), transport != Transport::stopped && saved == 0.0f)
                << "what plays goes on as it was";
            // The host is declared after the rig and so is destroyed first; detaching it keeps the
            // processor from holding a dead pointer.
            rig.p.setPlayHead (nullptr);
        }
}

TEST (StateRoundTrip, AStateOfTheEarlierBuildLoadsAndKeepsThePatterns)
{
    juce::MemoryBlock old;
    ASSERT_TRUE (juce::File (TARVO_TEST_DATA_DIR).getChildFile ("state-v1.bin").loadFileAsData (old));
    ProcessorRig rig;
    // The step is marked before the load, so finding it afterwards shows that the load left this
    // pattern alone.
    rig.p.getPatterns().pattern (9).tracks[2].steps[5].trig = 1;
    rig.p.setStateInformation (old.getData(), (int) old.getSize());
    EXPECT_EQ (rig.get (ParamIds::masterGain), -4.5f);
    EXPECT_EQ (rig.get (ParamIds::seqBpm), 133.0f);
    EXPECT_EQ (rig.p.getPatterns().mode(), PatternBank::SEQ);
    EXPECT_FALSE (rig.p.getLive().locksOn.load());
    EXPECT_EQ (rig.p.getPatterns().pattern (9).tracks[2].steps[5].trig, 1) << "no \"patterns\": the patterns stay";
    EXPECT_TRUE (SongDocument::isEmpty (rig.p.getSong().song()));
}
