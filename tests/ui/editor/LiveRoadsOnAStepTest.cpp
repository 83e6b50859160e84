// Every road a live hit takes in the app, on the sample of a step whose track
// holds a RND HOLD LFO on track 1's SYN A: the pad key and the piano key through
// the key road, a learned MIDI note and MIDI commands pressing a track cell or a
// step pad, a project-window trigger, a MIDI pad note and a MIDI keyboard note.
// 48 kHz, 93.75 BPM and blocks of 512 (the rig's), so that every step starts a
// block. Each live hit of track 1 plays with the SYN A the same hit sequenced
// plays with.
#include "EditorTestAccess.h"
#include "engine/EngineHarness.h"
#include "project/ProcessorHarness.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr float kBpm = 93.75f;
constexpr int kBlocksPerStep = 15; // 7680 samples
constexpr int kTarget = 0;         // track 1, whose SYN A the LFO holds
constexpr int kSource = 1;         // track 2, hit on every step
constexpr float kSynA = 0.8f;
constexpr int kPadNote = Kit::kFirstPadNote + kTarget;
constexpr int kMiddleC = 60;
constexpr int kLearnedNote = 70;

// Live hits on these steps' first sample, then on these steps' sixth block.
constexpr int kOnStep[] = { 1, 2, 4, 7, 11, 14, 17, 22 };
constexpr int kInStep[] = { 3, 9, 20 };
constexpr int kLateBlocks = 5;

constexpr double kMachineRate = ProcessorRig::kRate * 4;
constexpr int kMachineBlock = ProcessorRig::kBlock * 4;

// Records the SYN A of every hit.
class SynARecorder : public ProbeMachine
{
public:
    SynARecorder (ProbeLog& shared, int instance, std::vector<float>& hits) : ProbeMachine (shared, instance, {}), synA (hits) {}

    void trigger (float v) override
    {
        ProbeMachine::trigger (v);
        synA.push_back (value (0));
    }

private:
    std::vector<float>& synA;
};

// A pair recording each hit's SYN A, of the machine the track asks for (no swap replaces it).
std::unique_ptr<MachinePair> recorderPair (ProbeLog& log, std::vector<float>& synA, int machine)
{
    auto pair = std::make_unique<MachinePair>();
    for (int k = 0; k < 2; ++k)
        pair->machines[(size_t) k] = std::make_unique<SynARecorder> (log, k, synA);
    pair->index = machine;
    return pair;
}

enum class Road { padKey, pianoKey, learnedNote, cellCommand, stepPadCommand, projectWindow, midiPad, midiKeyboard };

struct LiveRoad
{
    const char* name;
    Road road;
};

const LiveRoad kRoads[] = {
    { "the pad key", Road::padKey },
    { "a piano key", Road::pianoKey },
    { "a learned MIDI note on the track cell", Road::learnedNote },
    { "a MIDI command on the track cell", Road::cellCommand },
    { "a MIDI command on the step pad", Road::stepPadCommand },
    { "a project-window trigger", Road::projectWindow },
    { "a MIDI pad note", Road::midiPad },
    { "a MIDI keyboard note", Road::midiKeyboard },
};

// The app's processor (48 kHz, blocks of 512, worker off, on the test's clock)
// and its editor, whose key reads are a set of held codes.
struct App
{
    ProcessorRig rig;
    TarvoAudioProcessor& p = rig.p;
    std::unique_ptr<ui::panel::SkinEditor> editor { static_cast<ui::panel::SkinEditor*> (p.createEditor()) };
    juce::Array<int> held;
    ProbeLog targetLog, sourceLog;
    std::vector<float> targetSynA;
    int blocks = 0;

    App (int aim, const seq::Pattern& pattern)
    {
        fakeKeys (*editor, held);
        Voice& target = p.getKit().voice (kTarget);
        Voice& source = p.getKit().voice (kSource);
        swapIn (target, recorderPair (targetLog, targetSynA, target.getMachineId()), kMachineRate, kMachineBlock);
        swapIn (source, probePair (sourceLog, {}, source.getMachineId()), kMachineRate, kMachineBlock);
        for (const int t : { kTarget, kSource })
            rig.set (ParamIds::trackId (t, "p1"), kSynA);
        rig.set (ParamIds::trackId (kSource, "lfop"), 24.0f); // SYN A
        rig.set (ParamIds::trackId (kSource, "lfot"), (float) aim);
        rig.set (ParamIds::trackId (kSource, "lfod"), 127.0f);
        rig.set (ParamIds::trackId (kSource, "lfos"), 127.0f);
        rig.set (ParamIds::trackId (kSource, "lfou"), 2.0f); // HOLD
        rig.set (ParamIds::trackId (kSource, "lfo1"), 5.0f); // RND
        rig.set (ParamIds::seqBpm, kBpm);
        p.getMidiInput().noteCommand[(size_t) kLearnedNote].store (p.getMidiLearn().commandIndex ("slot1"));
        rig.play (pattern);
    }

    void block (const juce::MidiBuffer& midi = {})
    {
        rig.block (ProcessorRig::kBlock, midi);
        ++blocks;
    }

    void tapKey (int code)
    {
        held.add (code);
        editor->keyStateChanged (true);
        held.removeFirstMatchingValue (code);
        editor->keyStateChanged (false);
    }

    void command (const char* id)
    {
        editor->midiCommand (id, MidiGesture::press, 100);
        editor->midiCommand (id, MidiGesture::release, 0);
    }

    // Plays the next block with a live hit of track 1 on its first sample.
    void hitLive (Road road)
    {
        p.getMidiInput().keyMode.store (road == Road::pianoKey || road == Road::midiKeyboard);
        p.getPanel().gridEdit.store (road != Road::stepPadCommand);
        juce::MidiBuffer midi;
        switch (road)
        {
            case Road::padKey: tapKey ('Q'); break;
            case Road::pianoKey: tapKey ('Q'); break; // middle C
            case Road::cellCommand: command ("slot1"); break;
            case Road::stepPadCommand: command ("step1"); break;
            case Road::projectWindow: p.getLive().requestTrigger (kTarget, LiveRequests::Source::project); break;
            case Road::midiPad: midi.addEvent (juce::MidiMessage::noteOn (1, kPadNote, (juce::uint8) 100), 0); break;
            case Road::midiKeyboard: midi.addEvent (juce::MidiMessage::noteOn (1, kMiddleC, (juce::uint8) 100), 0); break;
            case Road::learnedNote: break; // played a block before, below
        }
        block (midi);
    }

    // Renders up to the block before `target`; a learned note is played there,
    // and the tick hands its command to the editor.
    void renderBefore (int target, Road road)
    {
        while (blocks < target - 1)
            block();
        if (road != Road::learnedNote)
            return block();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, kLearnedNote, (juce::uint8) 100), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, kLearnedNote), 1);
        block (midi);
        rig.tick();
    }
};

// The blocks that start a live hit: each step's first, and a later one.
std::vector<int> liveBlocks()
{
    std::vector<int> out;
    for (const int s : kOnStep)
        out.push_back (s * kBlocksPerStep);
    for (const int s : kInStep)
        out.push_back (s * kBlocksPerStep + kLateBlocks);
    std::sort (out.begin(), out.end());
    return out;
}

// Track 2 on every step of a two-bar pattern; track 1 sequenced where `sequenced` holds.
seq::Pattern pattern (bool sequenced)
{
    seq::Pattern pat;
    for (const int t : { kTarget, kSource })
        pat.tracks[(size_t) t].length = 32;
    for (int s = 0; s < 32; ++s)
        pat.tracks[(size_t) kSource].steps[(size_t) s].trig = 1;
    if (sequenced)
        for (const int b : liveBlocks())
            pat.tracks[(size_t) kTarget].steps[(size_t) (b / kBlocksPerStep)].trig = 1;
    return pat;
}

// Track 1's SYN A for each hit, sequenced on the steps of the live hits.
std::vector<float> sequencedHits (int aim)
{
    App app (aim, pattern (true));
    while (app.blocks < 32 * kBlocksPerStep)
        app.block();
    return app.targetSynA;
}

std::vector<float> liveHits (int aim, Road road)
{
    App app (aim, pattern (false));
    for (const int b : liveBlocks())
    {
        app.renderBefore (b, road);
        const size_t before = app.targetSynA.size();
        app.hitLive (road);
        EXPECT_EQ (app.targetSynA.size(), before + 1) << "one hit in block " << b;
    }
    return app.targetSynA;
}
} // namespace

TEST (LiveRoadsOnAStep, EachLiveHitOnAStepsSampleSoundsAsTheSameHitSequenced)
{
    for (const int aim : { kTarget + 1, 17 })
    {
        const auto sequenced = sequencedHits (aim);
        ASSERT_EQ (sequenced.size(), liveBlocks().size());
        for (size_t i = 1; i < sequenced.size(); ++i)
            ASSERT_GT (std::abs (sequenced[i] - sequenced[i - 1]), 1e-3f) << "each step holds a value of its own";
        for (const LiveRoad& road : kRoads)
        {
            SCOPED_TRACE (testing::Message() << road.name << ", the LFO aimed at " << (aim == 17 ? "ALL" : "track 1"));
            const auto live = liveHits (aim, road.road);
            ASSERT_EQ (live.size(), sequenced.size());
            const auto blocks = liveBlocks();
            for (size_t i = 0; i < live.size(); ++i)
                EXPECT_EQ (live[i], sequenced[i]) << "the hit in block " << blocks[i] << " (step " << blocks[i] / kBlocksPerStep + 1
                                                  << (blocks[i] % kBlocksPerStep == 0 ? ", its first sample)" : ", later)");
        }
    }
}
