/*
 * Turns two parameters per track into one requested machine and has the track's voice swapped to
 * it. A parameter change stores a mirror and recomputes the atomic request. servicePass later
 * compares that request with what the voice was last asked for and hands the kit a new pair. A new
 * choice made through select also sets a mark, which the swap consumes to load the machine's
 * defaults. Mirrors, requests and marks are atomics because the listener, the pass and the message
 * thread share them.
 */
#include "engine/MachineChoice.h"

#include "machines/MachineRegistry.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
MachineChoice::MachineChoice (juce::AudioProcessorValueTreeState& params, RequestedMachines& requested, Kit& k, seq::Sequencer& seq)
    : parameters (params), requests (requested), kit (k), sequencer (seq)
{
    for (int t = 0; t < kTracks; ++t)
    {
        machineIds[(size_t) t] = ParamIds::machine (t);
        machineExtIds[(size_t) t] = ParamIds::machineExt (t);
        parameters.addParameterListener (machineIds[(size_t) t], this);
        parameters.addParameterListener (machineExtIds[(size_t) t], this);
    }
    // Registering a listener does not report present values, so the mirrors are filled here, after
    // the registration, and a change in between is not lost.
    refreshMirrors();
}

MachineChoice::~MachineChoice()
{
    for (int t = 0; t < kTracks; ++t)
    {
        parameters.removeParameterListener (machineIds[(size_t) t], this);
        parameters.removeParameterListener (machineExtIds[(size_t) t], this);
    }
}

void MachineChoice::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread, the audio thread included: compares prebuilt ids only.
    for (int t = 0; t < kTracks; ++t)
    {
        if (parameterID == machineIds[(size_t) t])
            return storeMirror (machineMirror[(size_t) t], t, (int) newValue);
        if (parameterID == machineExtIds[(size_t) t])
            return storeMirror (machineExtMirror[(size_t) t], t, (int) newValue);
    }
}

void MachineChoice::storeMirror (std::atomic<int>& mirror, int track, int value)
{
    // The mirror must be stored first, since recomputeRequest reads it back.
    mirror.store (value);
    recomputeRequest (track);
}

void MachineChoice::recomputeRequest (int track)
{
    // A nonzero ext value wins and holds the machine plus one: ext 15 asks for machine 14, while
    // ext 0 with machine 5 asks for 5. A reserved id leaves the earlier request standing.
    const int ext = machineExtMirror[(size_t) track].load();
    const int request = ext != 0 ? ext - 1 : machineMirror[(size_t) track].load();
    if (! MachineRegistry::isReserved (request))
        requests[(size_t) track].store (request);
}

void MachineChoice::refreshMirrors()
{
    const auto rounded = [this] (const juce::String& id) {
        const auto* raw = parameters.getRawParameterValue (id);
        return raw != nullptr ? (int) std::lround (raw->load()) : 0;
    };
    for (int t = 0; t < kTracks; ++t)
    {
        machineMirror[(size_t) t].store (rounded (machineIds[(size_t) t]));
        machineExtMirror[(size_t) t].store (rounded (machineExtIds[(size_t) t]));
        recomputeRequest (t);
    }
}

// Judged from the mirrors, because recomputeRequest keeps reserved ids out of the requests.
bool MachineChoice::slotIsReserved (int track) const
{
    if (track < 0 || track >= kTracks)
        return false;
    const int ext = machineExtMirror[(size_t) track].load();
    return MachineRegistry::isReserved (ext != 0 ? ext - 1 : machineMirror[(size_t) track].load());
}

void MachineChoice::writeChoice (int track, int id)
{
    const auto set = [this] (const juce::String& paramId, int value) {
        if (auto* p = parameters.getParameter (paramId))
            p->setValueNotifyingHost (p->convertTo0to1 ((float) value));
    };
    if (id < 12)
    {
        // When a track goes from machine 14 to 5, ext still reads 15 while 5 is written, so the
        // request stays 14 until ext is cleared. Clearing ext first would briefly ask for whatever
        // the other parameter held before.
        set (machineIds[(size_t) track], id);
        set (machineExtIds[(size_t) track], 0);
    }
    else
    {
        set (machineExtIds[(size_t) track], id + 1);
    }
    askForSwap();
}

// Guards select and setWithoutDefaults, as writeChoice indexes the ids without a range check.
bool MachineChoice::hasChoiceParameters (int track) const
{
    return track >= 0 && track < kTracks && parameters.getParameter (machineIds[(size_t) track]) != nullptr
           && parameters.getParameter (machineExtIds[(size_t) track]) != nullptr;
}

void MachineChoice::select (int track, int id)
{
    if (! hasChoiceParameters (track))
        return;
    id = std::clamp (id, 0, MachineRegistry::count() - 1);
    if (id == requested (track))
    {
        // Choosing the requested machine again does nothing, except on a reserved slot, where the
        // parameters are rewritten without marking defaults.
        if (! slotIsReserved (track))
            return;
    }
    else
    {
        // Marked before the write, because writeChoice can wake the worker, whose swap might
        // otherwise be over before the mark is set.
        markDefaultsPending (track);
    }
    writeChoice (track, id);
}

void MachineChoice::setWithoutDefaults (int track, int id)
{
    if (hasChoiceParameters (track))
        writeChoice (track, std::clamp (id, 0, MachineRegistry::count() - 1));
}

void MachineChoice::loadDefaults (int track)
{
    if (track < 0 || track >= kTracks)
        return;
    const auto& layout = MachineRegistry::get (requested (track)).layout;
    for (int k = 0; k < ParamIds::kMachineParams; ++k)
    {
        auto* p = parameters.getParameter (ParamIds::machineParam (track, k));
        if (p == nullptr)
            continue;
        // Parameters past the end of the machine's layout go to 0, so no value of the previous
        // machine lingers there.
        const float value = k < layout.count ? layout.specs[k].defaultValue : 0.0f;
        p->beginChangeGesture();
        p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
        p->endChangeGesture();
    }
}

void MachineChoice::clearDefaultsPending() noexcept
{
    for (auto& mark : loadDefaultsOnSwap)
        mark.store (false);
}

void MachineChoice::servicePass()
{
    // Freed first, since a voice that still holds a retired pair cannot take a new one in this
    // pass.
    kit.collectRetired();
    sequencer.collectRetired();
    // On the worker, a stop request ends the pass between tracks, so the
    // worker never outlives its stop limit by more than one machine build.
    for (int t = 0; t < kTracks && ! juce::Thread::currentThreadShouldExit(); ++t)
        swapTrack (t);
}

bool MachineChoice::workLeft() const
{
    if (sequencer.freeRetireSlots() < seq::Sequencer::kRetireSlots)
        return true;
    for (int t = 0; t < kTracks; ++t)
    {
        const auto& voice = kit.voice (t);
        if (voice.hasRetired() || swapAwaited (t))
            return true;
    }
    return false;
}

// Compared with the latest pair handed over, not with the one playing: a
// request made since that no block has heard is still awaited.
bool MachineChoice::swapAwaited (int track) const
{
    return requested (track) != kit.voice (track).machineAsked() || forceRequest[(size_t) track].load();
}

bool MachineChoice::swapsPending() const
{
    for (int t = 0; t < kTracks; ++t)
    {
        const auto& voice = kit.voice (t);
        // Unlike workLeft, this leaves out an awaited swap whose voice is still busy.
        if (swapAwaited (t) && (voice.canSwap() || voice.hasRetired() || voice.swapHandedOver()))
            return true;
    }
    return false;
}

// A pair handed over for an earlier request gives way to the latest one while no
// block has taken it; once a block has, it plays until the next swap.
void MachineChoice::swapTrack (int track)
{
    const auto i = (size_t) track;
    if (! swapAwaited (track))
        return;
    if (kit.voice (track).swapHandedOver() && ! kit.withdrawMachine (track))
        return;
    const int want = requested (track);
    // With 3 playing and an untaken 7 just withdrawn, a request for 3 needs no new pair unless a
    // rebuild is forced.
    const bool playing = want == kit.voice (track).getMachineId() && ! forceRequest[i].load();
    if (! playing && ! kit.requestMachine (track, want))
        return;
    // A refused request returns above with both marks intact, so the next pass tries again with
    // them.
    forceRequest[i].exchange (false);
    if (loadDefaultsOnSwap[i].exchange (false))
        loadDefaults (track);
}
} // namespace tarvo
