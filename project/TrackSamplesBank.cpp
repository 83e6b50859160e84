// The sample bank: the slot a bank track plays, loading and clearing slots.
#include "project/TrackSamples.h"

#include "machines/ParamIds.h"
#include "project/SampleReader.h"

#include <cmath>
#include <utility>

namespace tarvo
{
namespace
{
constexpr int kSlotParam = 3; // the bank machine's fourth parameter

juce::String twoDigits (int slot) { return juce::String (slot + 1).paddedLeft ('0', 2); }
} // namespace

// Maps the raw value 0..1 onto slots 0..47: 0.5 gives 0.5 * 47 = 23.5, rounded to slot 24. A track
// whose requested machine is another gives -1.
int TrackSamples::bankSlotOf (int track) const
{
    if (! isTrack (track) || bankMachine < 0 || machines.requested (track) != bankMachine)
        return -1;
    const auto* raw = parameters.getRawParameterValue (ParamIds::machineParam (track, kSlotParam));
    const float v = raw != nullptr ? raw->load() : 0.0f;
    // Written as a negation so that NaN also lands on slot 0; the jmin below caps large values
    // before the cast to int, which is undefined for floats out of its range.
    if (! (v > 0.0f))
        return 0;
    return juce::jlimit (0, kBankSlots - 1, (int) std::round (juce::jmin (v, 1.0f) * (float) (kBankSlots - 1)));
}

bool TrackSamples::loadBankSlot (int slot, const juce::File& f)
{
    if (! isSlot (slot))
        return false;
    juce::String error;
    auto s = readSample (f, error);
    if (s == nullptr)
    {
        status = error + " (BANK " + juce::String (slot + 1) + ")";
        return false;
    }
    status = "BANK " + twoDigits (slot) + ": " + f.getFileNameWithoutExtension() + "  "
             + juce::String ((double) s->frames.size() / s->sampleRate, 2) + " s";
    // Store, announce, rebuild, in this order: the hook and the new pairs must find the new sample
    // in the slot.
    setBankSlot (slot, f, std::move (s));
    announce (bankFilesChanged);
    rebuildBankTracks();
    return true;
}

void TrackSamples::clearBankSlot (int slot)
{
    if (! isSlot (slot))
        return;
    setBankSlot (slot, {}, {});
    announce (bankFilesChanged);
    rebuildBankTracks();
    status = "BANK " + twoDigits (slot) + ": EMPTY";
}

void TrackSamples::setBankSlot (int slot, const juce::File& f, SampleRef s)
{
    if (! isSlot (slot))
        return;
    const std::lock_guard<std::mutex> guard (lock);
    // The old sample leaves in `s`, a parameter that outlives the guard, so its reference is
    // dropped after the unlock.
    std::swap (bankSamples[(size_t) slot], s);
    bankFileList[(size_t) slot] = f;
}

bool TrackSamples::bankSlotHolds (int slot, const juce::File& f) const
{
    const std::lock_guard<std::mutex> guard (lock);
    // An empty file needs no sample to match, while a slot that has the file but no sample gives
    // false.
    return isSlot (slot) && bankFileList[(size_t) slot] == f
           && (f == juce::File() || bankSamples[(size_t) slot] != nullptr);
}

juce::File TrackSamples::bankFile (int slot) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return isSlot (slot) ? bankFileList[(size_t) slot] : juce::File();
}

SampleRef TrackSamples::bankSample (int slot) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return isSlot (slot) ? bankSamples[(size_t) slot] : SampleRef();
}

std::array<juce::File, TrackSamples::kBankSlots> TrackSamples::bankFiles() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return bankFileList;
}

// Bank tracks on other slots are rebuilt too, since giveTo hands each pair the whole bank.
void TrackSamples::rebuildBankTracks()
{
    for (int t = 0; t < kTracks; ++t)
        if (bankMachine >= 0 && machines.requested (t) == bankMachine)
            machines.forceRebuild (t);
}
} // namespace tarvo
