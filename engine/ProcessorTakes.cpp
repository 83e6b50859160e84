// The take recorder as the processor drives it: polling the recorder machines
// for take requests, starting takes, recording at the end of the block, and
// handing finished takes to their tracks on the tick.
#include "engine/PluginProcessor.h"

#include "engine/PriseFichiers.h"
#include "machines/MachineRegistry.h"

#include <algorithm>

// Takes a recording from a machine's request to a sample on a track. In the audio block, requests
// are polled and started, and the block's sound is recorded once it is complete. On the tick,
// finished takes are collected, delivered and placed on their destination track. The capture mask
// links the two audio steps: it marks the tracks whose own sound has to be kept for a take.
void TarvoAudioProcessor::pollTakeRequests (const Bloc& b, int offset, bool mayStart)
{
    for (int t = 0; t < kTracks; ++t)
    {
        if (((b.recorderMask >> t) & 1u) == 0)
            continue;
        auto* machine = kit.voice (t).activeMachine();
        if (machine == nullptr)
            continue;
        tarvo::DemandePrise request;
        // The machine is asked even when no start is allowed, so a request returned then is
        // dropped and not started late.
        if (machine->prendreDemandePrise (request) && mayStart)
            demarrerPrise (t, request, offset);
    }
}

void TarvoAudioProcessor::demarrerPrise (int track, const tarvo::DemandePrise& request, int offset)
{
    const auto begun = prises.demarrer (track, request, offset, captureMask);
    // A capture track outside the range means that no track buffer is needed.
    if (const int t = begun.captureTrack; t >= 0 && t < kTracks)
    {
        // The buffers are cleared before the track's bit is set, so the take cannot pick up sound
        // left from an earlier capture. Track 3 sets bit value 8.
        std::fill (captureL[(size_t) t].begin(), captureL[(size_t) t].end(), 0.0f);
        std::fill (captureR[(size_t) t].begin(), captureR[(size_t) t].end(), 0.0f);
        captureMask |= 1 << t;
    }
}

void TarvoAudioProcessor::recordTakes (const Bloc& b)
{
    if (b.mainLeft == nullptr)
        return;
    tarvo::SourcesPrise sources;
    sources.mainL = b.mainLeft;
    // A mono output has its one channel recorded on both sides.
    sources.mainR = b.mainMono ? b.mainLeft : b.mainRight;
    for (int t = 0; t < kTracks; ++t)
        if ((captureMask >> t) & 1)
        {
            sources.trackL[(size_t) t] = captureL[(size_t) t].data();
            sources.trackR[(size_t) t] = captureR[(size_t) t].data();
        }
    sources.inputL = inputCopyL.data();
    sources.inputR = inputCopyR.data();
    prises.enregistrer (sources, b.n);
}

void TarvoAudioProcessor::servirPrises()
{
    prises.preparerSiDemande (recorderMachine, requestedMachine);
    const int player = tarvo::MachineRegistry::indexOfId ("rm_play");
    for (auto& take : prises.collecter())
    {
        // The destination is read before the take is moved from, and clamped because it indexes
        // the track arrays.
        const int destination = std::clamp (take.destination, 0, kTracks - 1);
        auto delivered = tarvo::livrerPrise (std::move (take), saveTakes, takeCounters[(size_t) destination], dossierDesPrises());
        poserEchantillon (destination, delivered.file, delivered.sample);
        // The track changes machine only if the requested one does not read a sample, so a sample
        // machine keeps its settings. The requested machine is tested because the swap itself may
        // still be pending.
        if (! tarvo::MachineRegistry::litUnEchantillon (requestedMachine[(size_t) destination].load()))
            selectMachine (destination, player);
        statusMessage = delivered.message;
    }
}

juce::File TarvoAudioProcessor::dossierDesPrises() const
{
    return tarvo::dossierDesPrises (presetDirectory(), instanceId, takesFolderOverride);
}

juce::Array<juce::File> TarvoAudioProcessor::prisesDeLaPiste (int track) const
{
    return tarvo::prisesDeLaPiste (dossierDesPrises(), track);
}
