// The processor's side of the instance link and of Ableton Link: the switches,
// the link's transport callback and the tick's Link tempo exchange.
#include "engine/PluginProcessor.h"

#include <algorithm>

void TarvoAudioProcessor::appliquerLien()
{
    if (! linkOn.load())
    {
        patternLink.reset();
        return;
    }
    if (patternLink == nullptr)
    {
        patternLink = std::make_unique<tarvo::PatternLink>();
        patternLink->transportCallback = [this] (bool play, std::int64_t startNs) {
            if (songMode.load() || estHeberge())
                return;
            if (! play)
                sequencer.stopCount.fetch_add (1);
            sequencer.startRequestNs.store (play ? std::max<std::int64_t> (startNs, 0) : 0);
            sequencer.runRequest.store (play);
        };
    }
    if (! patternLink->estDemarre())
    {
        patternLink->demarrer();
        linkTempoSent = seqBpmRaw != nullptr ? seqBpmRaw->load() : -1.0f;
    }
}

bool TarvoAudioProcessor::linkDisponible() const
{
    return linkOverride || wrapperType == wrapperType_Standalone;
}

void TarvoAudioProcessor::setAblLink (bool on)
{
    if (on && ! linkDisponible())
        return;
    ablOn.store (on);
    linkJoinTicks = on ? tarvo::kLinkJoinTicks : 0;
    linkSync.setEnabled (on && ! linkOverride);
    writeMappingToState();
}

int TarvoAudioProcessor::linkPeers() const
{
    return linkOverride ? linkOverridePeers : linkSync.numPeers();
}

void TarvoAudioProcessor::servirAblLink()
{
    auto* bpm = apvts.getParameter (tarvo::ParamIds::seqBpm);
    if (! ablOn.load() || ! linkDisponible() || bpm == nullptr || seqBpmRaw == nullptr)
        return;
    const auto step = tarvo::linkTempoTick (linkJoinTicks, linkTempoPushed, seqBpmRaw->load(), linkCapture.tempo.load(), linkPeers());
    using Action = tarvo::LinkTempoStep::Action;
    if (step.action == Action::push && ! linkOverride)
        linkSync.setTempo (step.bpm);
    if (step.action == Action::adopt)
    {
        bpm->setValueNotifyingHost (bpm->convertTo0to1 ((float) step.bpm));
        linkTempoPushed = seqBpmRaw->load();
    }
}
