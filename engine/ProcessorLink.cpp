// The processor's side of the instance link and of Ableton Link: the switches,
// the link's transport callback and the tick's Link tempo exchange.
#include "engine/PluginProcessor.h"

#include <algorithm>

// Keeps instances of the program in step over two separate links, with the tempo parameter as the
// value both of them share. The instance link is built or dropped from its switch, and that step
// can be repeated freely because it changes nothing once the link runs. A local start or stop acts
// on this processor first and is then announced. Starts and stops that arrive reach the sequencer
// through its atomics, where a start time has to be in place before the run request. The Ableton
// Link exchange either pushes the local tempo or adopts the session's.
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
            // In song mode the callback does nothing, because applyReceivedTransport starts and
            // stops the song on the tick.
            if (songMode.load() || estHeberge())
                return;
            if (! play)
            {
                arreterSequence();
                return;
            }
            // The start time goes in before the run request, so the block that sees the request
            // also finds the time to start at. A negative time becomes 0, which the sequencer
            // takes as no set time.
            sequencer.startRequestNs.store (std::max<std::int64_t> (startNs, 0));
            sequencer.runRequest.store (true);
        };
    }
    if (! patternLink->estDemarre())
    {
        patternLink->demarrer();
        // Noting the present tempo as already sent keeps the next tick from sending it out just
        // because the link came up.
        linkTempoSent = seqBpmRaw != nullptr ? seqBpmRaw->load() : -1.0f;
    }
}

bool TarvoAudioProcessor::setLien (bool on)
{
    linkOn.store (on);
    appliquerLien();
    writeMappingToState();
    // True means the link ended up in the state asked for. Switching on returns false when the
    // link did not start.
    return on == (patternLink != nullptr && patternLink->estDemarre());
}

std::int64_t TarvoAudioProcessor::maintenantNs()
{
    const auto ticks = juce::Time::getHighResolutionTicks();
    const auto perSecond = juce::Time::getHighResolutionTicksPerSecond();
    // Whole seconds and the rest are converted apart, because ticks times 1000000000 could
    // overflow 64 bits. With 10000000 ticks a second, 25000000 ticks give 2000000000 + 500000000 =
    // 2500000000 ns.
    return ticks / perSecond * 1000000000 + ticks % perSecond * 1000000000 / perSecond;
}

std::int64_t TarvoAudioProcessor::preparerDepartLie()
{
    // Returning 0 means an unlinked start: nothing is stored and the sequencer does not wait.
    if (! linkOn.load() || patternLink == nullptr || ! patternLink->estDemarre() || estHeberge())
        return 0;
    const std::int64_t t = maintenantNs() + kLinkedStartLeadNs;
    sequencer.startRequestNs.store (std::max<std::int64_t> (t, 0));
    return t;
}

juce::String TarvoAudioProcessor::transportLocal (bool start)
{
    if (! start)
    {
        if (songMode.load())
            arreterChanson();
        else
            arreterSequence();
        annoncerTransport (false, 0);
        return {};
    }

    // This has to come before the run request below, or a block could start at once instead of at
    // the shared time.
    const std::int64_t t = preparerDepartLie();
    juce::String message;
    if (songMode.load())
    {
        message = jouerChanson();
        // A song that did not start is not announced, so the other instances stay as they are.
        if (! songPlaying)
            return message;
    }
    else
    {
        // The sequencer sounds only when this switch and the run request are both on, so a start
        // sets both.
        if (auto* on = apvts.getParameter (tarvo::ParamIds::seqOn))
            on->setValueNotifyingHost (1.0f);
        sequencer.runRequest.store (true);
    }
    annoncerTransport (true, t);
    return message;
}

void TarvoAudioProcessor::annoncerTransport (bool play, std::int64_t startNs)
{
    if (estHeberge() || ! linkOn.load() || patternLink == nullptr || ! patternLink->estDemarre())
        return;
    if (play)
    {
        // While the song plays, the pattern of its row is not known here: only the tempo goes out.
        if (! (songMode.load() && songPlaying))
            patternLink->envoyer (currentPattern);
        if (seqBpmRaw != nullptr)
        {
            // Recording the tempo as sent keeps the tick from sending the same value again.
            linkTempoSent = seqBpmRaw->load();
            patternLink->envoyerTempo (linkTempoSent);
        }
    }
    patternLink->envoyerTransport (play, startNs);
}

int TarvoAudioProcessor::instancesLiees() const
{
    int files = tarvo::PatternLink::dossier().getNumberOfChildFiles (juce::File::findFiles, "*.port");
    if (patternLink != nullptr && patternLink->estDemarre())
        --files;
    return std::max (files, 0);
}

void TarvoAudioProcessor::arreterSequence()
{
    sequencer.stopCount.fetch_add (1);
    // A start time still waiting is dropped too, or the next start could be held to it.
    sequencer.startRequestNs.store (0);
    sequencer.runRequest.store (false);
}

bool TarvoAudioProcessor::linkDisponible() const
{
    return linkOverride || wrapperType == wrapperType_Standalone;
}

void TarvoAudioProcessor::setAblLink (bool on)
{
    // Only switching on is refused. Switching off works even where Link is not available.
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
        // The value is read back from the parameter, whose range may have altered it, so later
        // comparisons use what the parameter really holds.
        linkTempoPushed = seqBpmRaw->load();
    }
}
