// MIDI input alone, on a kit, with a fake player: each message against the
// armed learning, the learned tables and the pad modes, and the command queue.
#include "engine/MidiInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace tarvo;

namespace
{
// Routes raw MIDI messages into a MidiInput and checks where each one ends up: in the notes
// recorded by FakePlayer, in the input's atomic fields, or in its command queue. Most behaviour
// sits in one table, where a case arms the input through those atomics, sends its messages in
// order and then checks the result on a rig of its own. Many cases send a second message to show
// that learning consumed just the first. Two further tests cover truncated messages and a full
// queue.
struct Played
{
    bool keyboard = false;
    int note = 0;
    float velocity = 0.0f;
    int offset = 0;
};

// Records what the input asked it to play.
struct FakePlayer : LivePlayer
{
    // Keyboard and pad notes share one list, so their order is kept and the keyboard flag tells
    // them apart.
    std::vector<Played> played;
    void playKeyboardNote (int note, float velocity, int offset) noexcept override { played.push_back ({ true, note, velocity, offset }); }
    void playPadNote (int note, float velocity, int offset) noexcept override { played.push_back ({ false, note, velocity, offset }); }
};

struct MidiRig
{
    // Declared before input, which is constructed from it; members are built in declaration order.
    Kit kit;
    MidiInput input { kit };
    FakePlayer player;

    // The default position of 10 is nonzero so that a lost offset would show; the first table case
    // expects it back as the played offset.
    void send (const juce::MidiMessage& m, int position = 10) { input.route (m.getRawData(), m.getRawDataSize(), position, player); }

    // Takes the events out of the queue in order, so a second call returns only what was queued
    // since the first.
    std::vector<MidiCommandEvent> drain()
    {
        std::vector<MidiCommandEvent> out;
        input.drainEvents ([&] (const MidiCommandEvent& e) { out.push_back (e); });
        return out;
    }
};

// The cast selects the JUCE overload that takes a velocity byte from 0 to 127; the other one takes
// a float from 0 to 1. A velocity of 0 gives a note-on that MIDI treats as a note-off, which one
// case relies on.
juce::MidiMessage on (int note, int velocity = 100, int channel = 1) { return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity); }
juce::MidiMessage off (int note) { return juce::MidiMessage::noteOff (1, note); }
juce::MidiMessage cc (int controller, int value) { return juce::MidiMessage::controllerEvent (1, controller, value); }

// Empties the queue as it checks. The ASSERT guards the indexing below it but leaves only this
// helper, so the caller carries on after a failure.
void expectOneEvent (MidiRig& r, int command, MidiGesture gesture, int value)
{
    const auto events = r.drain();
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].command, command);
    EXPECT_EQ (events[0].gesture, gesture);
    EXPECT_EQ (events[0].value, value);
}
} // namespace

// Several cases set up two claims on the same message to pin down which wins: learning comes
// before a bound command, and a bound command comes before playing. Throughout, -1 stands for
// nothing armed, bound or pending.
TEST (MidiInput, EachMessageHasItsEffect)
{
    struct Case
    {
        const char* name;
        // Runs before the first message and sets only the state the case needs; the rest keeps its
        // defaults.
        std::function<void (MidiRig&)> arm;
        std::vector<juce::MidiMessage> messages;
        // Runs once, after the last message, so it sees the combined effect of them all.
        std::function<void (MidiRig&)> check;
    };
    // Pad cases follow from 16 pads starting at the base: base 60 covers notes 60 to 75, so 59 and
    // 76 go to the kit, and note 63 chooses pattern 3. A learned base of 120 becomes 112, because
    // 112 + 15 = 127 is the highest MIDI note. In the mute case note 38 belongs to slot 2 by
    // default and to slot 9 by setNote, which sets bits 2 and 9; note 100 adds no bit.
    const Case cases[] = {
        { "a plain note plays its pad at its offset", [] (MidiRig&) {}, { on (38, 127) },
          [] (MidiRig& r) {
              // A failed ASSERT returns from this lambda only, so the remaining cases still run.
              ASSERT_EQ (r.player.played.size(), 1u);
              EXPECT_FALSE (r.player.played[0].keyboard);
              EXPECT_EQ (r.player.played[0].note, 38);
              EXPECT_FLOAT_EQ (r.player.played[0].velocity, 1.0f);
              EXPECT_EQ (r.player.played[0].offset, 10);
          } },
        { "any channel plays", [] (MidiRig&) {}, { on (40, 64, 10) },
          [] (MidiRig& r) { ASSERT_EQ (r.player.played.size(), 1u); EXPECT_FLOAT_EQ (r.player.played[0].velocity, 64.0f / 127.0f); } },
        { "key mode plays the keyboard", [] (MidiRig& r) { r.input.keyMode.store (true); }, { on (72, 90) },
          [] (MidiRig& r) { ASSERT_EQ (r.player.played.size(), 1u); EXPECT_TRUE (r.player.played[0].keyboard); EXPECT_EQ (r.player.played[0].note, 72); } },
        { "note-offs and velocity 0 play nothing", [] (MidiRig&) {}, { off (38), on (38, 0) },
          [] (MidiRig& r) { EXPECT_TRUE (r.player.played.empty()); EXPECT_EQ (r.input.queuedEvents(), 0); } },
        { "a bound note presses and releases", [] (MidiRig& r) { r.input.noteCommand[40].store (7); }, { on (40, 90), off (40) },
          [] (MidiRig& r) {
              // The press carries the note's velocity; the note-off becomes a release of the same
              // command, and the pad stays silent.
              const auto events = r.drain();
              ASSERT_EQ (events.size(), 2u);
              EXPECT_EQ (events[0].gesture, MidiGesture::press);
              EXPECT_EQ (events[0].value, 90);
              EXPECT_EQ (events[1].gesture, MidiGesture::release);
              EXPECT_EQ (events[1].command, 7);
              EXPECT_TRUE (r.player.played.empty());
          } },
        { "a bound controller queues a continuous event", [] (MidiRig& r) { r.input.ccCommand[22].store (9); }, { cc (22, 33) },
          [] (MidiRig& r) { expectOneEvent (r, 9, MidiGesture::continuous, 33); } },
        { "learning is taken by exactly one note", [] (MidiRig& r) { r.input.learnArmed.store (3); }, { off (50), on (41), on (42) },
          [] (MidiRig& r) {
              // The armed number sits above the low byte and the note within it: 3 * 256 + 41 =
              // 809.
              EXPECT_EQ (r.input.learnedEvent.load(), 3 * 256 + 41) << "a note-off leaves the arm";
              EXPECT_EQ (r.input.learnArmed.load(), -1);
              ASSERT_EQ (r.player.played.size(), 1u) << "the learned note does not play, the next one does";
              EXPECT_EQ (r.player.played[0].note, 42);
          } },
        { "learning is taken by exactly one controller", [] (MidiRig& r) { r.input.learnArmed.store (2); r.input.ccCommand[20].store (5); }, { cc (20, 64), cc (20, 65) },
          [] (MidiRig& r) {
              // Adding 128 marks a controller, since note and controller numbers end at 127: 2 *
              // 256 + 20 + 128 = 660.
              EXPECT_EQ (r.input.learnedEvent.load(), 2 * 256 + 20 + 128);
              // The learned message itself is not queued. The existing binding to command 5
              // survives the learning, so the second message, with value 65, is the one event.
              expectOneEvent (r, 5, MidiGesture::continuous, 65);
          } },
        { "reload learning beats a bound note", [] (MidiRig& r) { r.input.noteCommand[45].store (1); r.input.learnFlags.store (1); }, { on (45) },
          [] (MidiRig& r) {
              // Learning the reload note clears its flag, takes the note away from command 1 and
              // marks the mapping as changed, all from one message that neither queues an event
              // nor plays.
              EXPECT_EQ (r.input.reloadNote.load(), 45);
              EXPECT_EQ (r.input.learnFlags.load(), 0);
              EXPECT_EQ (r.input.noteCommand[45].load(), -1);
              EXPECT_TRUE (r.input.mappingDirty.load());
              EXPECT_EQ (r.input.queuedEvents(), 0);
              EXPECT_TRUE (r.player.played.empty());
          } },
        { "the reload note counts and plays nothing", [] (MidiRig& r) { r.input.reloadNote.store (50); }, { on (50), on (50), on (51) },
          [] (MidiRig& r) {
              // Requests add up rather than merge: two presses of note 50 leave 2, while note 51
              // plays as usual.
              EXPECT_EQ (r.input.reloadRequests.load(), 2);
              ASSERT_EQ (r.player.played.size(), 1u);
              EXPECT_EQ (r.player.played[0].note, 51);
          } },
        { "pad note learning sets the kit", [] (MidiRig& r) { r.input.padNoteLearn.store (5); r.input.noteCommand[70].store (4); }, { on (70), on (70) },
          [] (MidiRig& r) {
              // The first note 70 is used up by learning. Had its binding to command 4 stayed, the
              // second would be queued instead of played.
              EXPECT_EQ (r.kit.noteOfSlot (5), 70);
              EXPECT_EQ (r.input.padNoteLearn.load(), -1);
              EXPECT_EQ (r.input.noteCommand[70].load(), -1) << "the note leaves its command";
              EXPECT_TRUE (r.input.mappingDirty.load());
              ASSERT_EQ (r.player.played.size(), 1u) << "only the second note plays";
          } },
        { "pad base learning clamps to 112", [] (MidiRig& r) { r.input.padBaseLearn.store (true); }, { on (120) },
          [] (MidiRig& r) { EXPECT_EQ (r.input.padBase.load(), 112); EXPECT_FALSE (r.input.padBaseLearn.load()); EXPECT_TRUE (r.player.played.empty()); } },
        { "pad base mode presses pads with their velocity",
          [] (MidiRig& r) { r.input.padBaseMode.store (true); r.input.padBase.store (112); }, { on (127, 127), on (112, 64) },
          [] (MidiRig& r) {
              // A pad's bit is the note minus the base: 127 - 112 = 15 and 112 - 112 = 0. Both
              // bits stay set together until read.
              EXPECT_EQ (r.input.padsPressed.load(), (1u << 15) | 1u);
              EXPECT_EQ (r.input.padVelocities[15].load(), 1000);
              // Velocities are stored in thousandths and rounded: 64 / 127 x 1000 = 503.9 becomes
              // 504.
              EXPECT_EQ (r.input.padVelocities[0].load(), 504);
              EXPECT_TRUE (r.player.played.empty());
          } },
        { "notes outside the 16 pads play the kit", [] (MidiRig& r) { r.input.padBaseMode.store (true); r.input.padBase.store (60); }, { on (59), on (76) },
          [] (MidiRig& r) { EXPECT_EQ (r.input.padsPressed.load(), 0u); EXPECT_EQ (r.player.played.size(), 2u); } },
        { "a pad base is ignored outside pad-base mode", [] (MidiRig& r) { r.input.padBase.store (60); }, { on (61) },
          [] (MidiRig& r) { EXPECT_EQ (r.input.padsPressed.load(), 0u); EXPECT_EQ (r.player.played.size(), 1u); } },
        { "pad-base mode without a base plays the kit", [] (MidiRig& r) { r.input.padBaseMode.store (true); }, { on (36) },
          [] (MidiRig& r) { EXPECT_EQ (r.input.padsPressed.load(), 0u); EXPECT_EQ (r.player.played.size(), 1u); } },
        { "pads choose patterns", [] (MidiRig& r) { r.input.padBaseMode.store (true); r.input.padBase.store (60); r.input.padsSelectPatterns.store (true); }, { on (63) },
          [] (MidiRig& r) { EXPECT_EQ (r.input.padPatternSelect.load(), 3); EXPECT_EQ (r.input.padsPressed.load(), 0u); } },
        { "the mute window marks every track of the note", [] (MidiRig& r) { r.input.muteWindowOpen.store (true); r.kit.setNote (9, 38); }, { on (38), on (100) },
          [] (MidiRig& r) { EXPECT_EQ (r.input.muteByNoteMask.load(), (1u << 2) | (1u << 9)); EXPECT_TRUE (r.player.played.empty()); } },
        { "knob learning takes a bound controller", [] (MidiRig& r) { r.input.ccCommand[21].store (4); r.input.knobCcLearn.store (2); }, { cc (21, 10), cc (21, 11) },
          [] (MidiRig& r) {
              // The first message binds controller 21 to knob 2 and removes it from command 4, so
              // the second cannot trigger that command.
              EXPECT_EQ (r.input.knobCc[2].load(), 21);
              EXPECT_EQ (r.input.knobCcLearn.load(), -1);
              EXPECT_EQ (r.input.ccCommand[21].load(), -1);
              EXPECT_TRUE (r.input.mappingDirty.load());
              EXPECT_EQ (r.input.queuedEvents(), 0);
              EXPECT_EQ (r.input.pendingKnobCc[2].load(), 11) << "the learned controller then moves the knob";
          } },
        { "two knobs share a controller", [] (MidiRig& r) { r.input.knobCc[1].store (30); r.input.knobCc[6].store (30); }, { cc (30, 99), cc (31, 5) },
          [] (MidiRig& r) {
              // One controller may drive several knobs; each gets the raw value 99, not a scaled
              // one.
              EXPECT_EQ (r.input.pendingKnobCc[1].load(), 99);
              EXPECT_EQ (r.input.pendingKnobCc[6].load(), 99);
              // Knob 0 has no controller, and controller 31 belongs to no knob, so nothing becomes
              // pending here.
              EXPECT_EQ (r.input.pendingKnobCc[0].load(), -1);
          } },
        { "other messages change nothing", [] (MidiRig& r) { r.input.learnArmed.store (1); },
          { juce::MidiMessage::pitchWheel (1, 100), juce::MidiMessage::aftertouchChange (1, 40, 50), juce::MidiMessage::programChange (1, 3) },
          [] (MidiRig& r) { EXPECT_EQ (r.input.learnArmed.load(), 1); EXPECT_TRUE (r.player.played.empty()); EXPECT_EQ (r.input.queuedEvents(), 0); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new rig for each case, because armed learning, bindings and queued events would
        // otherwise reach the next one.
        const auto rig = std::make_unique<MidiRig>();
        c.arm (*rig);
        for (const auto& m : c.messages)
            rig->send (m);
        c.check (*rig);
    }
}

TEST (MidiInput, ShortMessagesAreIgnored)
{
    const auto rig = std::make_unique<MidiRig>();
    // Armed so that a truncated note-on taken as a note would be noticed even if it played
    // nothing.
    rig->input.learnArmed.store (4);
    const juce::uint8 noteOn[] = { 0x90, 40, 100 };
    // The array holds a complete note-on, but the stated size cuts off its velocity; the next call
    // states no bytes at all. The size has to decide, not what lies behind the pointer.
    rig->input.route (noteOn, 2, 0, rig->player);
    rig->input.route (noteOn, 0, 0, rig->player);
    EXPECT_EQ (rig->input.learnArmed.load(), 4);
    EXPECT_TRUE (rig->player.played.empty());
}

TEST (MidiInput, CommandQueueHolds511EventsInOrderAndDropsTheRest)
{
    const auto rig = std::make_unique<MidiRig>();
    rig->input.ccCommand[1].store (12);
    // Sends 89 events more than the queue can hold. The value wraps at 128 because a controller
    // value has seven bits.
    for (int k = 0; k < MidiInput::kQueueSize + 88; ++k)
        rig->send (cc (1, k % 128));
    EXPECT_EQ (rig->input.queuedEvents(), MidiInput::kQueueSize - 1);

    const auto events = rig->drain();
    ASSERT_EQ (events.size(), (size_t) MidiInput::kQueueSize - 1);
    // Values counting up from 0 show that the oldest events were kept and the late ones dropped;
    // overwriting the oldest would start the sequence at 89.
    for (size_t k = 0; k < events.size(); ++k)
        ASSERT_EQ (events[k].value, k % 128) << "event " << k;
    EXPECT_EQ (rig->input.queuedEvents(), 0);

    // After the drain the queue takes events again, across the wrap.
    rig->send (cc (1, 77));
    rig->send (cc (1, 78));
    const auto more = rig->drain();
    // Exactly the two new events come back, so nothing dropped earlier reappears and the full
    // queue has not upset its order.
    ASSERT_EQ (more.size(), 2u);
    EXPECT_EQ (more[0].value, 77);
    EXPECT_EQ (more[1].value, 78);
}
