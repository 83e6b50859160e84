// The audio block: triggers at their exact sample offsets, MIDI routing, the
// master gain ramp and the limiter, and a block path that never allocates.
#include "project/ProcessorHarness.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Builds a block's MIDI with a single note-on for channel 1. The offset counts samples from the
// start of the block the buffer is handed to, so it has to stay below that block's length.
juce::MidiBuffer noteAt (int note, int offset, int velocity = 100)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), offset);
    return midi;
}

// The master section on the main pair, with silent sends, as the block runs it.
void masterSection (TarvoAudioProcessor& p, std::vector<float>& l, std::vector<float>& r, int n)
{
    // One zero buffer stands in for both sends, so whatever comes out derives from l and r alone.
    // Both are processed in place and must hold at least n samples. Tempo and the effects switch
    // are read from the processor's own state at each call.
    const std::vector<float> silent ((size_t) n, 0.0f);
    p.getMaster().process (l.data(), r.data(), silent.data(), silent.data(), n, p.getSequencer().tempo.load(), p.getLive().fxOn.load());
}
} // namespace

TEST (ProcessorBlock, PadNoteSoundsFromItsOffsetAndNotBefore)
{
    ProcessorRig rig;
    // Note 36 plays the first pad, offset 100 samples into the block.
    const auto out = rig.block (512, noteAt (36, 100));
    for (int ch = 0; ch < 2; ++ch)
    {
        const float* data = out.getReadPointer (ch);
        // The comparison is with exact zero: even a tiny leak in samples 0 to 99 means that the
        // voice was started at the block start instead of at the note's offset.
        EXPECT_EQ (peakOf (data, 0, 100), 0.0f) << "channel " << ch;
        EXPECT_GE (firstSound (data, 512), 100);
        EXPECT_GT (peakOf (data, 100, 512), 1.0e-3f) << "channel " << ch;
    }
}

TEST (ProcessorBlock, SequencerStepFiresOnItsSampleAcrossBlocks)
{
    // 120 BPM at 48 kHz: 6000 samples per step, so step 4 falls on sample 24000,
    // in the middle of the 47th 512-sample block.
    ProcessorRig rig;
    seq::Pattern pattern;
    // The only trig sits on step 4, so the 24000 samples before it must be silent. Blocks 0 to 45
    // end at 46 x 512 = 23552, which puts the hit at offset 448 of the next block.
    pattern.tracks[0].steps[4].trig = 1;
    rig.play (pattern);

    std::vector<float> left;
    // 50 blocks give 25600 samples, leaving 1600 after the hit in which to find its sound. Joining
    // the blocks lets the checks below use absolute sample positions.
    for (int b = 0; b < 50; ++b)
    {
        const auto out = rig.block();
        left.insert (left.end(), out.getReadPointer (0), out.getReadPointer (0) + 512);
    }
    EXPECT_EQ (peakOf (left.data(), 0, 24000), 0.0f);
    EXPECT_GE (firstSound (left.data(), (int) left.size()), 24000);
    EXPECT_GT (peakOf (left.data(), 24000, (int) left.size()), 1.0e-3f);
}

TEST (ProcessorBlock, MidiRoutingByTheLearnedTables)
{
    // One routing rule per row: arm puts the tables and flags in place before the block, message
    // is the only MIDI event in it, and check reads what the block left behind.
    struct Case
    {
        const char* name;
        std::function<void (TarvoAudioProcessor&)> arm;
        juce::MidiMessage message;
        std::function<void (TarvoAudioProcessor&)> check;
    };
    // Expects exactly one queued command and drains it to compare its fields. In the rows below,
    // gesture 0 is a press, 1 a release and 2 a continuous controller move. The ASSERT leaves only
    // this lambda, not the whole test.
    const auto queued = [] (TarvoAudioProcessor& p, int command, int gesture, int value) {
        ASSERT_EQ (p.getMidiInput().queuedEvents(), 1);
        p.getMidiInput().drainEvents ([&] (const MidiCommandEvent& e) {
            EXPECT_EQ (e.command, command);
            EXPECT_EQ ((int) e.gesture, gesture);
            EXPECT_EQ (e.value, value);
        });
    };
    // A learned event packs the command and its source into one number: command x 256 + note, with
    // 128 more for a controller. Command 3 on note 41 gives 809, command 2 on controller 20 gives
    // 660. The pad base stops at 112 because sixteen pads from there end on note 127, the highest
    // in MIDI; that top pad is 127 - 112 = 15, hence bit 15. A value of -1 means unbound or not
    // learning.
    const Case cases[] = {
        { "bound note presses", [] (auto& p) { p.getMidiInput().noteCommand[40].store (7); }, juce::MidiMessage::noteOn (1, 40, (juce::uint8) 90),
          [&] (auto& p) { queued (p, 7, 0, 90); } },
        { "velocity 0 releases", [] (auto& p) { p.getMidiInput().noteCommand[40].store (7); }, juce::MidiMessage::noteOn (1, 40, (juce::uint8) 0),
          [&] (auto& p) { queued (p, 7, 1, 0); } },
        { "learn takes the note", [] (auto& p) { p.getMidiInput().learnArmed.store (3); }, juce::MidiMessage::noteOn (1, 41, (juce::uint8) 90),
          [] (auto& p) { EXPECT_EQ (p.getMidiInput().learnedEvent.load(), 3 * 256 + 41); EXPECT_EQ (p.getMidiInput().learnArmed.load(), -1); } },
        { "learn takes the controller", [] (auto& p) { p.getMidiInput().learnArmed.store (2); }, juce::MidiMessage::controllerEvent (1, 20, 64),
          [] (auto& p) { EXPECT_EQ (p.getMidiInput().learnedEvent.load(), 2 * 256 + 20 + 128); } },
        { "reload learning beats a bound note", [] (auto& p) { p.getMidiInput().noteCommand[45].store (1); p.getMidiInput().learnFlags.store (1); },
          juce::MidiMessage::noteOn (1, 45, (juce::uint8) 90),
          [] (auto& p) { EXPECT_EQ (p.getMidiInput().reloadNote.load(), 45); EXPECT_EQ (p.getMidiInput().noteCommand[45].load(), -1); EXPECT_TRUE (p.getMidiInput().mappingDirty.load()); } },
        { "reload note counts", [] (auto& p) { p.getMidiInput().reloadNote.store (50); }, juce::MidiMessage::noteOn (1, 50, (juce::uint8) 90),
          [] (auto& p) { EXPECT_EQ (p.getMidiInput().reloadRequests.load(), 1); } },
        { "pad note learning", [] (auto& p) { p.getMidiInput().padNoteLearn.store (5); }, juce::MidiMessage::noteOn (1, 70, (juce::uint8) 90),
          [] (auto& p) { EXPECT_EQ (p.getKit().noteOfSlot (5), 70); EXPECT_EQ (p.getMidiInput().padNoteLearn.load(), -1); } },
        { "pad base learning clamps", [] (auto& p) { p.getMidiInput().padBaseLearn.store (true); }, juce::MidiMessage::noteOn (1, 120, (juce::uint8) 90),
          [] (auto& p) { EXPECT_EQ (p.getMidiInput().padBase.load(), 112); } },
        { "top pad of base 112", [] (auto& p) { p.getMidiInput().padBaseMode.store (true); p.getMidiInput().padBase.store (112); }, juce::MidiMessage::noteOn (1, 127, (juce::uint8) 127),
          [] (auto& p) { EXPECT_EQ (p.getMidiInput().padsPressed.load(), 1u << 15); EXPECT_EQ (p.getMidiInput().padVelocities[15].load(), 1000); } },
        { "below the pad base plays the kit", [] (auto& p) { p.getMidiInput().padBaseMode.store (true); p.getMidiInput().padBase.store (112); p.getKit().setNote (0, 111); },
          juce::MidiMessage::noteOn (1, 111, (juce::uint8) 127),
          [] (auto& p) { EXPECT_EQ (p.getMidiInput().padsPressed.load(), 0u); EXPECT_EQ (p.getKit().voice (0).getTriggerCount(), 1); } },
        { "pads choose patterns", [] (auto& p) { p.getMidiInput().padBaseMode.store (true); p.getMidiInput().padBase.store (60); p.getMidiInput().padsSelectPatterns.store (true); },
          juce::MidiMessage::noteOn (1, 63, (juce::uint8) 127), [] (auto& p) { EXPECT_EQ (p.getMidiInput().padPatternSelect.load(), 3); } },
        { "mute window marks the pad's track", [] (auto& p) { p.getMidiInput().muteWindowOpen.store (true); }, juce::MidiMessage::noteOn (1, 38, (juce::uint8) 90),
          [] (auto& p) { EXPECT_EQ (p.getMidiInput().muteByNoteMask.load(), 1u << 2); EXPECT_EQ (p.getKit().voice (2).getTriggerCount(), 0); } },
        { "keyboard mode plays the selected track", [] (auto& p) { p.getMidiInput().keyMode.store (true); p.getLive().selectedTrack.store (4); },
          juce::MidiMessage::noteOn (1, 72, (juce::uint8) 90), [] (auto& p) { EXPECT_EQ (p.getKit().voice (4).getTriggerCount(), 1); } },
        { "knob learning takes a bound controller", [] (auto& p) { p.getMidiInput().ccCommand[21].store (4); p.getMidiInput().knobCcLearn.store (2); },
          juce::MidiMessage::controllerEvent (1, 21, 10),
          [] (auto& p) { EXPECT_EQ (p.getMidiInput().knobCc[2].load(), 21); EXPECT_EQ (p.getMidiInput().ccCommand[21].load(), -1); EXPECT_EQ (p.getMidiInput().queuedEvents(), 0); } },
        { "two knobs share a controller", [] (auto& p) { p.getMidiInput().knobCc[1].store (30); p.getMidiInput().knobCc[6].store (30); },
          juce::MidiMessage::controllerEvent (1, 30, 99),
          [] (auto& p) { EXPECT_EQ (p.getMidiInput().pendingKnobCc[1].load(), 99); EXPECT_EQ (p.getMidiInput().pendingKnobCc[6].load(), 99); } },
        { "bound controller queues a continuous event", [&] (auto& p) { p.getMidiInput().ccCommand[22].store (9); }, juce::MidiMessage::controllerEvent (1, 22, 33),
          [&] (auto& p) { queued (p, 9, 2, 33); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new processor for each row keeps bindings, learn flags and trigger counts of one case
        // from reaching the next.
        ProcessorRig rig;
        c.arm (rig.p);
        juce::MidiBuffer midi;
        midi.addEvent (c.message, 10);
        rig.block (512, midi);
        c.check (rig.p);
    }
}

TEST (ProcessorBlock, LimiterHoldsAFullScaleBlockAtItsThreshold)
{
    for (const bool on : { true, false })
    {
        ProcessorRig rig;
        rig.set (ParamIds::masterLimit, on ? 1.0f : 0.0f);
        // Opposite signs on the two channels check that the limiter treats negative peaks like
        // positive ones.
        std::vector<float> l (512, 1.0f), r (512, -1.0f);
        masterSection (rig.p, l, r, 512);
        // 0.94406 is 10^(-0.5/20), half a decibel below full scale. The peak is taken from sample
        // 0, so the very first sample must already be held down; with the limiter off the input
        // passes at unity.
        const float expected = on ? 0.94406f : 1.0f;
        EXPECT_FLOAT_EQ (peakOf (l.data(), 0, 512), expected) << "limiter " << on;
        EXPECT_FLOAT_EQ (peakOf (r.data(), 0, 512), expected) << "limiter " << on;
    }
}

TEST (ProcessorBlock, MasterGainChangeRampsOverTwentyMilliseconds)
{
    ProcessorRig rig;
    // The input of 1.0 lies above the limiter's threshold, so with the limiter on it would bend
    // the start of the ramp.
    rig.set (ParamIds::masterLimit, 0.0f);
    rig.set (ParamIds::masterGain, -6.0f);
    const int ramp = 960; // floor(0.02 x 48000)
    std::vector<float> l (2048, 1.0f), r (2048, 1.0f);
    masterSection (rig.p, l, r, 2048);

    // -6 dB as a factor: 10^(-6/20) = 10^-0.3, about 0.501.
    const float target = std::pow (10.0f, -0.3f);
    // The ramp is linear and its first step already applies to sample 0: 1 - 0.499 / 960, about
    // 0.99948.
    EXPECT_NEAR (l[0], 1.0f + (target - 1.0f) / ramp, 1.0e-6f);
    for (int i = 1; i < ramp; ++i)
        ASSERT_LT (l[(size_t) i], l[(size_t) i - 1]) << i;
    // Sample 958 is still above the target and sample 959, the last of the 960 steps, equals it
    // exactly, so no rounding error from the steps remains in the gain that is held afterwards.
    EXPECT_GT (l[ramp - 2], target);
    EXPECT_EQ (l[ramp - 1], target);
    EXPECT_EQ (r[2047], target);
}

TEST (ProcessorBlock, MasterGainAtMinusSixtyIsSilenceFromPreparation)
{
    ProcessorRig rig;
    rig.set (ParamIds::masterGain, -60.0f);
    // Preparing again after the change makes the gain start at its target. Without it the gain
    // would ramp down from unity as in the test above, and the start of the note would be heard.
    rig.p.prepareToPlay (ProcessorRig::kRate, 512);
    // -60 dB by the formula would be a factor of 0.001; the bottom of the range counts as a true
    // zero instead.
    EXPECT_EQ (rig.p.getMaster().gainCurrent(), 0.0f);
    EXPECT_EQ (rig.p.getMaster().gainTarget(), 0.0f);
    const auto out = rig.block (512, noteAt (36, 0));
    EXPECT_EQ (peakOf (out.getReadPointer (0), 0, 512), 0.0f);
}

TEST (ProcessorBlock, BlockLongerThanPreparedPlaysInPieces)
{
    ProcessorRig rig;
    // The empty pattern keeps the sequencer running without triggering a voice, so the counts
    // below come from the two MIDI notes alone.
    rig.play (seq::Pattern {});
    // A pad at the start and one in the second piece.
    auto midi = noteAt (36, 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 37, (juce::uint8) 100), 8500);
    const auto out = rig.block (9000, midi);
    EXPECT_GT (peakOf (out.getReadPointer (0), 0, 9000), 1.0e-3f);
    // Exactly one trigger each: cutting the block into pieces must neither drop an event nor play
    // it again in a later piece.
    EXPECT_EQ (rig.p.getKit().voice (0).getTriggerCount(), 1);
    EXPECT_EQ (rig.p.getKit().voice (1).getTriggerCount(), 1);
    EXPECT_TRUE (rig.p.getSequencer().playing.load());
    // The position counts steps, four to a beat: 9000 samples at 120 BPM and 48 kHz are 1.5 steps.
    // It must advance by the whole block, not just by one piece.
    EXPECT_NEAR (rig.p.getSequencer().position.load(), 9000.0 * 120.0 / 60.0 * 4.0 / ProcessorRig::kRate, 1.0e-9);
}

TEST (ProcessorBlock, BusyBlocksAndMachineAutomationNeverTouchTheHeap)
{
    ProcessorRig rig;
    seq::Pattern pattern;
    for (auto& track : pattern.tracks)
        for (int s = 0; s < 16; s += 2)
            track.steps[s].trig = 1;
    rig.play (pattern);
    for (int b = 0; b < 4; ++b) // warm-up: the pattern copy is taken, every path runs once
        rig.block (512, noteAt (36 + b, 20));

    // The MIDI events, the parameter names and the audio buffer are built ahead of the counter,
    // since creating them allocates and would be counted against the block.
    juce::MidiBuffer midi = noteAt (37, 10);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 64), 300);
    midi.addEvent (juce::MidiMessage::noteOff (1, 37), 400);
    juce::StringArray ids;
    for (int t = 0; t < 16; ++t)
        ids.add (ParamIds::machineExt (t));
    juce::AudioBuffer<float> buffer (2, 512);
    ScopedAllocationCounter counter;
    // 200 blocks are 102400 samples, more than sixteen steps of 6000 samples, so the trigs on all
    // tracks come round while counting.
    for (int b = 0; b < 200; ++b)
    {
        buffer.clear();
        // Called directly on this thread, so that its own allocations would be counted too. Each
        // block moves on to the next of the 16 tracks with another value from 0 to 59: block 59
        // sends 59 to track index 11.
        rig.p.getMachines().parameterChanged (ids[b % 16], (float) (b % 60));
        rig.p.processBlock (buffer, midi);
    }
    EXPECT_EQ (counter.counts().allocations, 0);
    // Frees count as well, because giving back an old object inside the block touches the heap
    // just as creating one does.
    EXPECT_EQ (counter.counts().frees, 0);
}
