/*
 * Sorts three-byte MIDI messages into learned commands, notes to play, mutes and knob values. The
 * routing entry decodes the message, claims an armed learn if there is one, and hands note-ons and
 * controllers to their own handlers, where the first rule that accepts a message ends its
 * handling. Results for other threads leave as atomics or through the event queue, and learning
 * that changes a table here also raises mappingDirty.
 */
#include "engine/MidiInput.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
MidiInput::MidiInput (Kit& k) : kit (k)
{
    // Value-initialised atomics hold 0, which would read as command 0 or controller 0, so each
    // entry needs -1 to mean none.
    for (auto* table : { &noteCommand, &ccCommand })
        for (auto& v : *table)
            v.store (-1);
    for (auto* table : { &knobCc, &pendingKnobCc })
        for (auto& v : *table)
            v.store (-1);
}

void MidiInput::route (const juce::uint8* data, int size, int position, LivePlayer& player) noexcept
{
    if (size != 3)
        return;
    const int kind = data[0] & 0xf0;
    // The 7-bit mask keeps the number in 0..127, so it always fits the 128-entry tables.
    const int number = data[1] & 0x7f;
    const int value = data[2] & 0x7f;
    // A note-on with velocity 0 is MIDI's other way of sending a note-off.
    const bool noteOn = kind == 0x90 && value > 0;
    const bool noteOff = kind == 0x80 || (kind == 0x90 && value == 0);
    const bool controller = kind == 0xb0;

    int learnTaken = -1;
    // The exchange takes the arm once; if it was disarmed since the load, it yields -1 and the
    // message is routed as usual. Note-offs leave the arm in place.
    if ((noteOn || controller) && learnArmed.load() >= 0)
        learnTaken = learnArmed.exchange (-1);

    if (noteOn)
    {
        // Command 3 caught on note 60 gives 3 * 256 + 60 = 828; on controller 60 the added 128
        // makes it 956.
        if (learnTaken >= 0)
            learnedEvent.store (learnTaken * 256 + number);
        else
            routeNoteOn (number, value, position, player);
    }
    else if (noteOff)
    {
        if (const int command = noteCommand[(size_t) number].load(); command >= 0)
            queueEvent (command, MidiGesture::release, 0);
    }
    else if (controller)
    {
        routeController (number, value, learnTaken);
    }
}

void MidiInput::routeNoteOn (int note, int velocity, int position, LivePlayer& player) noexcept
{
    // While one of these learns waits, a mapped note must reach the learn steps below instead of
    // firing its command.
    const bool learning = (learnFlags.load() & 1) != 0 || padNoteLearn.load() >= 0 || padBaseLearn.load();
    if (const int command = noteCommand[(size_t) note].load(); ! learning && command >= 0)
        return queueEvent (command, MidiGesture::press, velocity);
    if (learnReloadNote (note))
        return;
    if (const int reload = reloadNote.load(); reload >= 0 && reload == note)
    {
        reloadRequests.fetch_add (1);
        return;
    }
    if (learnPadNote (note))
        return;
    const float level = (float) velocity / 127.0f;
    if (playPadBase (note, level))
        return;
    // An open mute window swallows the note even when no track matches; several tracks sharing the
    // note all get their bit.
    if (muteWindowOpen.load())
    {
        for (int t = 0; t < kTracks; ++t)
            if (kit.noteOfSlot (t) == note)
                muteByNoteMask.fetch_or (1u << t);
        return;
    }
    if (keyMode.load())
        return player.playKeyboardNote (note, level, position);
    player.playPadNote (note, level, position);
}

bool MidiInput::learnReloadNote (int note) noexcept
{
    if ((learnFlags.load() & 1) == 0)
        return false;
    reloadNote.store (note);
    learnFlags.store (0);
    // A command left on this note would be matched first and keep the reload from being reached.
    noteCommand[(size_t) note].store (-1);
    mappingDirty.store (true);
    return true;
}

// A pad's note or the pad base, when one of them is being learned.
bool MidiInput::learnPadNote (int note) noexcept
{
    if (const int pad = padNoteLearn.load(); pad >= 0)
    {
        kit.setNote (pad, note);
        padNoteLearn.store (-1);
        noteCommand[(size_t) note].store (-1);
        mappingDirty.store (true);
        return true;
    }
    if (padBaseLearn.load())
    {
        // The cap of 112 lets the sixteenth pad end at note 127.
        padBase.store (std::min (note, kPadBaseTop));
        padBaseLearn.store (false);
        mappingDirty.store (true);
        return true;
    }
    return false;
}

// A note within the 16 pads above the pad base, in pad-base mode.
bool MidiInput::playPadBase (int note, float level) noexcept
{
    const int base = padBase.load();
    // A base of 36 takes notes 36 to 51.
    if (! padBaseMode.load() || base < 0 || note < base || note >= base + 16)
        return false;
    const int k = note - base;
    if (padsSelectPatterns.load())
        padPatternSelect.store (k);
    else
    {
        // Stored in thousandths (velocity 100 gives 787) and before the press bit, so a reader
        // that sees the bit finds its velocity.
        padVelocities[(size_t) k].store ((int) std::lround (level * 1000.0f));
        padsPressed.fetch_or (1u << k);
    }
    return true;
}

void MidiInput::routeController (int controller, int value, int learnTaken) noexcept
{
    if (learnTaken >= 0)
    {
        learnedEvent.store (learnTaken * 256 + controller + 128);
        return;
    }
    const int knobLearn = knobCcLearn.load();
    const int command = ccCommand[(size_t) controller].load();
    // A waiting knob learn goes ahead of a command mapped to the same controller.
    if (knobLearn < 0 && command >= 0)
        return queueEvent (command, MidiGesture::continuous, value);

    if (knobLearn >= 0 && knobLearn < kKnobs)
    {
        knobCc[(size_t) knobLearn].store (controller);
        knobCcLearn.store (-1);
        ccCommand[(size_t) controller].store (-1);
        mappingDirty.store (true);
        return;
    }
    // One controller may drive several knobs; a newer value replaces one not yet taken.
    for (int k = 0; k < kKnobs; ++k)
        if (knobCc[(size_t) k].load() == controller)
            pendingKnobCc[(size_t) k].store (value);
}

void MidiInput::queueEvent (int command, MidiGesture gesture, int value) noexcept
{
    // A full queue gives an empty block and the event is dropped. The write is published when
    // scope ends, after the slot is filled.
    const auto scope = queue.write (1);
    if (scope.blockSize1 > 0)
        events[(size_t) scope.startIndex1] = { (std::int16_t) command, gesture, (std::uint16_t) value };
}
} // namespace tarvo
