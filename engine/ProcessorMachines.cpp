// Machine choice of a track: the parameter listener and its mirrors, the
// machine-swap pass, machine selection with or without defaults, and the hook
// that gives newly built pairs their samples.
#include "engine/PluginProcessor.h"

#include "machines/MachineRegistry.h"
#include "machines/sample/SampleHandOut.h"

#include <algorithm>

// Turns the two machine parameters of each track into one requested machine id, then brings the
// kit into line with it. Parameter changes land in atomic mirrors, from which the request is
// worked out again, so the listener builds nothing itself. The swap pass later compares each
// request with the machine in the kit and asks for a new one where they differ. Choosing a machine
// by hand also raises a flag that loads its defaults once the kit has accepted the swap.
void TarvoAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Runs on any thread, the audio thread included: compares prebuilt ids only.
    for (int t = 0; t < kTracks; ++t)
    {
        if (parameterID == machineIds[(size_t) t])
            return storeMirror (machineMirror[(size_t) t], t, (int) newValue);
        if (parameterID == machineExtIds[(size_t) t])
            return storeMirror (machineExtMirror[(size_t) t], t, (int) newValue);
    }
}

void TarvoAudioProcessor::storeMirror (std::atomic<int>& mirror, int track, int value)
{
    // The mirror is stored first because the request is worked out from both mirrors.
    mirror.store (value);
    recomputeRequest (track);
}

void TarvoAudioProcessor::recomputeRequest (int track)
{
    const int ext = machineExtMirror[(size_t) track].load();
    // The extended parameter wins when it is not 0, and it holds the id plus one: 13 requests
    // machine 12. At 0 the basic parameter decides.
    const int request = ext != 0 ? ext - 1 : machineMirror[(size_t) track].load();
    // A reserved id leaves the last request standing, so the track keeps its machine.
    if (! tarvo::MachineRegistry::isReserved (request))
        requestedMachine[(size_t) track].store (request);
}

void TarvoAudioProcessor::refreshMachineMirrors()
{
    const auto rounded = [this] (const juce::String& id) {
        const auto* raw = apvts.getRawParameterValue (id);
        return raw != nullptr ? (int) std::lround (raw->load()) : 0;
    };
    for (int t = 0; t < kTracks; ++t)
    {
        machineMirror[(size_t) t].store (rounded (machineIds[(size_t) t]));
        machineExtMirror[(size_t) t].store (rounded (machineExtIds[(size_t) t]));
        // Both mirrors are filled by now, so the request does not mix a new value with an old one.
        recomputeRequest (t);
    }
}

bool TarvoAudioProcessor::machineSlotIsReserved (int track) const
{
    if (track < 0 || track >= kTracks)
        return false;
    // This reads the mirrors rather than the request, because a reserved choice never reaches the
    // request.
    const int ext = machineExtMirror[(size_t) track].load();
    return tarvo::MachineRegistry::isReserved (ext != 0 ? ext - 1 : machineMirror[(size_t) track].load());
}

void TarvoAudioProcessor::writeMachineChoice (int track, int id)
{
    const auto set = [this] (const juce::String& paramId, int value) {
        if (auto* p = apvts.getParameter (paramId))
            p->setValueNotifyingHost (p->convertTo0to1 ((float) value));
    };
    if (id < 12)
    {
        // The basic parameter is written while the extended one still rules. Going from machine 12
        // to 3, the request stays 12 until the extended parameter drops to 0, then becomes 3. The
        // other order would briefly request the old basic machine.
        set (machineIds[(size_t) track], id);
        set (machineExtIds[(size_t) track], 0);
    }
    else
    {
        // The basic parameter keeps its old value, which counts for nothing while this one is not
        // 0. Id 14 is stored as 15.
        set (machineExtIds[(size_t) track], id + 1);
    }
}

void TarvoAudioProcessor::selectMachine (int track, int id)
{
    if (track < 0 || track >= kTracks || apvts.getParameter (machineIds[(size_t) track]) == nullptr
        || apvts.getParameter (machineExtIds[(size_t) track]) == nullptr)
        return;
    id = std::clamp (id, 0, tarvo::MachineRegistry::count() - 1);
    if (id == requestedMachine[(size_t) track].load())
    {
        // The request can already match while the parameters still name a reserved slot. They are
        // then rewritten, without loading defaults.
        if (! machineSlotIsReserved (track))
            return;
    }
    else
    {
        // The flag is raised before the parameters change, because the worker may carry out the
        // swap as soon as the request does.
        loadDefaultsOnSwap[(size_t) track].store (true);
    }
    writeMachineChoice (track, id);
}

void TarvoAudioProcessor::setMachineWithoutDefaults (int track, int id)
{
    if (track < 0 || track >= kTracks || apvts.getParameter (machineIds[(size_t) track]) == nullptr
        || apvts.getParameter (machineExtIds[(size_t) track]) == nullptr)
        return;
    writeMachineChoice (track, std::clamp (id, 0, tarvo::MachineRegistry::count() - 1));
}

void TarvoAudioProcessor::loadMachineDefaults (int track)
{
    if (track < 0 || track >= kTracks)
        return;
    const auto& layout = tarvo::MachineRegistry::get (requestedMachine[(size_t) track].load()).layout;
    for (int k = 0; k < tarvo::ParamIds::kMachineParams; ++k)
    {
        auto* p = apvts.getParameter (tarvo::ParamIds::machineParam (track, k));
        if (p == nullptr)
            continue;
        // Parameters past the machine's own count go to 0, so nothing of the previous machine's
        // settings stays in them.
        const float value = k < layout.count ? layout.specs[k].defaultValue : 0.0f;
        p->beginChangeGesture();
        p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
        p->endChangeGesture();
    }
}

void TarvoAudioProcessor::serviceMachineSwaps()
{
    kit.collectRetired();
    sequencer.collectRetired();
    // On the worker, a stop request ends the pass between tracks, so the
    // worker never outlives its stop limit by more than one machine build.
    for (int t = 0; t < kTracks && ! juce::Thread::currentThreadShouldExit(); ++t)
        swapTrack (t);
}

void TarvoAudioProcessor::swapTrack (int track)
{
    const auto i = (size_t) track;
    const int want = requestedMachine[i].load();
    if (want == kit.voice (track).getMachineId() && ! forceMachineRequest[i].load())
        return;
    // When the kit refuses, both flags stay up and the next pass tries again.
    if (! kit.requestMachine (track, want))
        return;
    forceMachineRequest[i].exchange (false);
    // The exchange uses the flag up, so one selection loads defaults once and later knob moves are
    // kept.
    if (loadDefaultsOnSwap[i].exchange (false))
        loadMachineDefaults (track);
}

void TarvoAudioProcessor::serviceMachineChanges()
{
    serviceMachineSwaps();
    travailThreadMessage();
}

void TarvoAudioProcessor::giveSamples (int track, tarvo::MachinePair& pair)
{
    tarvo::SampleRef trackSample;
    if (track >= 0 && track < kTracks)
    {
        // The references are copied under the lock and handed out after it is released, so the
        // lock is not held while the machines take them.
        const std::lock_guard<std::mutex> lock (sampleMutex);
        trackSample = trackSamples[(size_t) track];
    }
    tarvo::RmBase::Bank bank;
    {
        const std::lock_guard<std::mutex> lock (sampleMutex);
        bank = bankSamples;
    }
    for (int k = 0; k < 2; ++k)
        if (auto* machine = pair.get (k))
            tarvo::confierEchantillons (*machine, trackSample, bank);
}
