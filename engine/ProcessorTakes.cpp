// Take slots as the block drives them: polling the recorder machines for take
// requests and recording the slots at the end of the block. Starting and
// finishing takes are in their minimal form: no take starts yet.
#include "engine/PluginProcessor.h"

#include <cmath>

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
        if (machine->prendreDemandePrise (request) && mayStart)
            demarrerPrise (t, request, offset);
    }
}

void TarvoAudioProcessor::recordTakes (const Bloc& b)
{
    for (auto& slot : prises)
    {
        if (slot.state.load() != 1)
            continue;
        const bool fromMain = slot.source < 0 || slot.source >= kTracks;
        if (fromMain && b.mainLeft == nullptr)
            continue;
        const float* l = fromMain ? b.mainLeft : captureL[(size_t) slot.source].data();
        const float* r = fromMain ? (b.mainMono ? b.mainLeft : b.mainRight) : captureR[(size_t) slot.source].data();
        for (int i = slot.start; i < b.n; ++i)
        {
            if (slot.skip > 0)
            {
                --slot.skip;
                continue;
            }
            if (slot.phase == 0 && slot.written < (int) slot.buffer.size())
                slot.buffer[(size_t) slot.written++] = l[i] * slot.mainL + r[i] * slot.mainR
                                                       + inputCopyL[(size_t) i] * slot.inL + inputCopyR[(size_t) i] * slot.inR;
            slot.phase = (slot.phase + 1) % std::max (slot.divisor, 1);
            if (slot.remaining-- <= 1)
            {
                slot.state.store (2);
                break;
            }
        }
        slot.start = 0;
    }
}

void TarvoAudioProcessor::preparerPrises()
{
    if (takesPrepared.load())
        return;
    for (auto& slot : prises)
    {
        slot.buffer.assign ((size_t) std::ceil (24.5 * takeSampleRate), 0.0f);
        slot.state.store (0);
    }
    takesPrepared.store (true);
}

void TarvoAudioProcessor::demarrerPrise (int, const tarvo::DemandePrise&, int) {}

void TarvoAudioProcessor::servirPrises() {}
