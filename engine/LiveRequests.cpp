/*
 * Passes triggers, keyboard notes, caught steps and parameter locks between threads through
 * atomics. Triggers gather as one bit per track until taken, so repeats before a take merge into
 * one. A caught step decides whether its lock is taken, so a lock belonging to it should be stored
 * first.
 */
#include "engine/LiveRequests.h"

#include "engine/MachineChoice.h"
#include "machines/MachineRegistry.h"
#include "machines/ParamLaw.h"


namespace tarvo
{
LiveRequests::LiveRequests()
{
    // -1 means nothing caught, as 0 is a valid parameter index.
    for (auto* values : { &caughtStep, &caughtParam })
        for (auto& v : *values)
            v.store (-1);
}

void LiveRequests::requestTrigger (int track, Source source) noexcept
{
    if (track >= 0 && track < kTracks)
        (source == Source::editor ? editorTriggers : projectTriggers).fetch_or (1u << track);
}

std::uint32_t LiveRequests::takeTriggers (Source source) noexcept
{
    return (source == Source::editor ? editorTriggers : projectTriggers).exchange (0);
}

bool LiveRequests::pushKeyboardNote (int note, int velocity) noexcept
{
    // Calls must not overlap, or two could claim one slot. A full ring refuses the note.
    const auto write = ringWrite.load();
    if (write - ringRead.load() >= (std::uint32_t) kNoteRing)
        return false;
    // Note 60 at velocity 100 packs to 15460.
    ring[write % kNoteRing] = (note & 0x7f) * 256 + (velocity & 0xff);
    ringWrite.store (write + 1);
    return true;
}

int LiveRequests::packCaughtStep (const seq::Sequencer& sequencer, int track) noexcept
{
    int which = -1;
    const int step = sequencer.quantisedStep (track, &which);
    // The 512 keeps the result positive when which is -1: step 5 then packs to 261.
    return step < 0 ? -1 : which * 256 + step + 512;
}

void LiveRequests::catchStep (const seq::Sequencer& sequencer, int track) noexcept
{
    if (track >= 0 && track < kTracks)
        catchPackedStep (track, packCaughtStep (sequencer, track));
}

void LiveRequests::catchPackedStep (int track, int packedStep) noexcept
{
    if (track >= 0 && track < kTracks)
        caughtStep[(size_t) track].store (packedStep);
}

void LiveRequests::catchLock (int track, int param, float value) noexcept
{
    if (track < 0 || track >= kTracks)
        return;
    // The value goes in before the index, since takeCaught reads them in the opposite order.
    caughtValue[(size_t) track].store (value);
    caughtParam[(size_t) track].store (param);
}

void LiveRequests::catchKeyboardPitch (const MachineChoice& machines, int track, float semitones) noexcept
{
    if (track < 0 || track >= kTracks)
        return;
    // Drops an earlier lock first, so none lingers if the machine has no pitch parameter.
    caughtParam[(size_t) track].store (-1);
    const int machine = machines.requested (track);
    if (machine < 0 || machine >= MachineRegistry::count())
        return;
    const auto& layout = MachineRegistry::get (machine).layout;
    const int p = pitchParamIndex (layout);
    if (p < 0)
        return;
    const auto& spec = layout.specs[p];
    const auto* raw = machineParams[(size_t) track][(size_t) p];
    const float current = raw != nullptr ? raw->load() : spec.defaultValue;
    catchLock (track, p, juce::jlimit (0.0f, 1.0f, transposed (spec, current, semitones)));
}

LiveRequests::Caught LiveRequests::takeCaught (int track) noexcept
{
    Caught c;
    c.packedStep = caughtStep[(size_t) track].exchange (-1);
    // Without a step, a stored lock stays for a later call.
    if (c.packedStep < 0)
        return c;
    c.param = caughtParam[(size_t) track].exchange (-1);
    c.value = caughtValue[(size_t) track].load();
    return c;
}
} // namespace tarvo
