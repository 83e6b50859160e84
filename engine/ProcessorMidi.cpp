// Routing of one incoming MIDI message inside the block: learning, learned
// commands, the reload note, pad learning and the pad modes, the keyboard mode
// and the kit. Audio thread: values for the message thread leave as atomics or
// through the learned-command queue.
#include "engine/PluginProcessor.h"

namespace
{
// Sends each note or controller message to one use, with learning ahead of normal playing. A note
// that no learning mode takes is tried as a learned command, then as the reload note, a pad, a
// mute choice, a keyboard note and at last a kit hit, and the first match ends the search. Results
// for the message thread wait in atomics or the queue until the tick collects them. Whatever
// changes a mapping also marks it dirty, so that the tick writes the state.
constexpr int kPadBaseTop = 112;
} // namespace

void TarvoAudioProcessor::routeMidi (const Bloc& b, const juce::uint8* data, int size, int position)
{
    if (size < 3)
        return;
    // The channel bits are masked off, so messages are treated alike on every channel.
    const int kind = data[0] & 0xf0;
    const int number = data[1] & 0x7f;
    const int value = data[2] & 0x7f;
    const bool noteOn = kind == 0x90 && value > 0;
    // In MIDI a note-on with velocity 0 is a note-off.
    const bool noteOff = kind == 0x80 || (kind == 0x90 && value == 0);
    const bool controller = kind == 0xb0;

    int learnTaken = -1;
    // Note-offs do not use up the armed slot, so releasing a key cannot be learned by mistake.
    if ((noteOn || controller) && learnArmed.load() >= 0)
        learnTaken = learnArmed.exchange (-1);

    if (noteOn)
    {
        // Slot and number share one integer: slot 3 with note 60 gives 828. Controllers add 128,
        // so controller 7 gives 903.
        if (learnTaken >= 0)
            learnedEvent.store (learnTaken * 256 + number);
        else
            routeNoteOn (b, number, value, position);
    }
    else if (noteOff)
    {
        if (const int command = noteCommand[(size_t) number].load(); command >= 0)
            queueMidiEvent (command, ExecuteurMidi::release, 0);
    }
    else if (controller)
    {
        routeController (number, value, learnTaken);
    }
}

void TarvoAudioProcessor::routeNoteOn (const Bloc& b, int note, int velocity, int position)
{
    // Any pending learning suspends the learned commands, so a note that already has one can be
    // given a new role.
    const bool learning = (learnFlags.load() & 1) != 0 || padNoteLearn.load() >= 0 || padBaseLearn.load();
    if (const int command = noteCommand[(size_t) note].load(); ! learning && command >= 0)
        return queueMidiEvent (command, ExecuteurMidi::press, velocity);

    if ((learnFlags.load() & 1) != 0)
    {
        reloadNote.store (note);
        learnFlags.store (0);
        // The note loses its learned command, which would otherwise catch it before the reload
        // test below.
        noteCommand[(size_t) note].store (-1);
        mappingDirty.store (true);
        return;
    }
    if (const int reload = reloadNote.load(); reload >= 0 && reload == note)
    {
        // The tick takes the whole count at once, so several presses between two ticks cause one
        // reload.
        reloadRequests.fetch_add (1);
        return;
    }
    if (const int pad = padNoteLearn.load(); pad >= 0)
    {
        kit.setNote (pad, note);
        padNoteLearn.store (-1);
        noteCommand[(size_t) note].store (-1);
        mappingDirty.store (true);
        return;
    }
    if (padBaseLearn.load())
    {
        // The cap leaves room for 16 pads, since 112 + 15 = 127 is the highest MIDI note.
        padBase.store (std::min (note, kPadBaseTop));
        padBaseLearn.store (false);
        mappingDirty.store (true);
        return;
    }
    const float level = (float) velocity / 127.0f;
    if (const int base = padBase.load(); padBaseMode.load() && base >= 0 && note >= base && note < base + 16)
    {
        const int k = note - base;
        if (padsSelectPatterns.load())
            padPatternSelect.store (k);
        else
        {
            // The velocity is stored before the pad's bit, so a reader that sees the bit finds its
            // velocity. Velocity 64 is stored as 504.
            padVelocities[(size_t) k].store ((int) std::lround (level * 1000.0f));
            padsPressed.fetch_or (1u << k);
        }
        return;
    }
    if (muteWindowOpen.load())
    {
        for (int t = 0; t < kTracks; ++t)
            if (kit.noteOfSlot (t) == note)
                muteByNoteMask.fetch_or (1u << t);
        return;
    }
    if (keyMode.load())
        return playKeyboardNote (b, note, level, position);

    kit.triggerNote (note, level, locksOn.load() ? motifJoue() : nullptr);
    // Polling right after the hit lets a take that it asked for start at this message's position
    // in the block.
    pollTakeRequests (b, position, true);
    if (recordOn.load() && sequencer.playing.load())
        if (const int slot = kit.slotForNote (note); slot >= 0)
            recordedStep[(size_t) slot].store (pasCapte (slot));
}

void TarvoAudioProcessor::routeController (int controller, int value, int learnTaken)
{
    if (learnTaken >= 0)
    {
        learnedEvent.store (learnTaken * 256 + controller + 128);
        return;
    }
    const int knobLearn = knobCcLearn.load();
    const int command = ccCommand[(size_t) controller].load();
    if (knobLearn < 0 && command >= 0)
        return queueMidiEvent (command, ExecuteurMidi::continuous, value);

    if (knobLearn >= 0 && knobLearn < kKnobs)
    {
        knobCc[(size_t) knobLearn].store (controller);
        knobCcLearn.store (-1);
        // As with notes, an old command on this controller would otherwise keep its values from
        // the knob.
        ccCommand[(size_t) controller].store (-1);
        mappingDirty.store (true);
        return;
    }
    // The loop does not stop at a match, so several knobs may share a controller. Each keeps the
    // latest value.
    for (int k = 0; k < kKnobs; ++k)
        if (knobCc[(size_t) k].load() == controller)
            pendingKnobCc[(size_t) k].store (value);
}

void TarvoAudioProcessor::queueMidiEvent (int command, int gesture, int value)
{
    const auto scope = midiEventFifo.write (1);
    // When the queue is full the event is dropped, so the audio thread does not wait.
    if (scope.blockSize1 > 0)
        midiEvents[(size_t) scope.startIndex1] = { (std::int16_t) command, (std::uint8_t) gesture, (std::uint16_t) value };
}
