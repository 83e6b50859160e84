// The machine-swap worker, its scoped pause, the 25 ms tick with its
// message-thread work list and the undo capture.
#include "engine/PluginProcessor.h"

#include <cmath>

namespace
{
// Divides the recurring work between a worker thread, which repeats the machine swap pass, and a
// timer tick, which serves what the audio thread and the links have left behind. The tick makes
// the swap pass itself when the worker is not running. Requests are mostly taken by exchanging
// them for an empty value, so each is served once. After its work list the tick checks for edits
// and takes an undo snapshot when they have settled.
constexpr int kSnapshotTicks = 16;
} // namespace

TarvoAudioProcessor::Servant::Servant (TarvoAudioProcessor& processor)
    : juce::Thread ("TARVO service machines"), owner (processor)
{
}

TarvoAudioProcessor::Servant::~Servant()
{
    // The thread has to end here, while the object that its loop uses still exists.
    arreter();
}

// Asks the thread to exit and waits for it. A pass checks the request between
// tracks, so it ends within the limit; should one machine build take longer,
// the wait goes on rather than killing a thread that may hold a lock.
void TarvoAudioProcessor::Servant::arreter()
{
    if (! isThreadRunning())
        return;
    // The exit flag is set before the wake-up, so the woken thread sees it and leaves its loop.
    signalThreadShouldExit();
    notify();
    if (! waitForThreadToExit (kWorkerStopMs))
        waitForThreadToExit (-1);
}

void TarvoAudioProcessor::Servant::run()
{
    while (! threadShouldExit())
    {
        owner.serviceMachineSwaps();
        wait (1);
    }
}

TarvoAudioProcessor::PauseServant::PauseServant (TarvoAudioProcessor& processor) : owner (processor)
{
    // The state found here decides whether the worker restarts at the end. A pause inside another
    // finds it stopped and leaves the restart to the outer one.
    wasRunning = owner.autoServiceActive();
    if (wasRunning)
        owner.stopWorker();
}

TarvoAudioProcessor::PauseServant::~PauseServant()
{
    if (wasRunning)
        owner.startWorker();
}

void TarvoAudioProcessor::startWorker()
{
    if (servant != nullptr)
        servant->startThread (juce::Thread::Priority::high);
}

void TarvoAudioProcessor::stopWorker()
{
    if (servant != nullptr)
        servant->arreter();
}

void TarvoAudioProcessor::setAutoService (bool on)
{
    autoService = on;
    if (on)
        startWorker();
    else
        stopWorker();
}

bool TarvoAudioProcessor::autoServiceActive() const
{
    return servant != nullptr && servant->isThreadRunning();
}

void TarvoAudioProcessor::timerCallback()
{
    // Without this test the tick and the worker could both run swap passes at the same time.
    if (! autoServiceActive())
        serviceMachineSwaps();
    travailThreadMessage();
    undoCapture();
}

void TarvoAudioProcessor::undoCapture()
{
    const auto h = editHash();
    // Each change restarts the count, so a knob being turned gives one snapshot at the end and not
    // one per tick.
    if (h != liveEditHash)
    {
        liveEditHash = h;
        modified = h != savedEditHash;
        stableTicks = 0;
        return;
    }
    if (stableTicks < 0)
        return;
    // The snapshot falls on the 16th tick without a change, about 400 ms at 25 ms a tick. The
    // count then goes to -1, which blocks further snapshots until the next edit.
    if (stableTicks++ >= kSnapshotTicks - 1)
    {
        stableTicks = -1;
        captureSnapshot();
    }
}

void TarvoAudioProcessor::travailThreadMessage()
{
    servirAblLink();
    reconcilierAttente();
    servirChanson();
    servirChaine();
    servirPrises();
    if (publishLater)
    {
        reconcilierAttente();
        publierCourant();
        if (pendingPattern >= 0)
            deposerAttente (pendingPattern);
    }
    applyPendingCc();
    applyPendingRec();
    applyPendingPads();
    servirMidiAppris();
    serviceProfilsMidi();
    servirEvenementsMidi();
    // Running this on every tick retries a link that is switched on but has not started. It also
    // may drop the link, hence the null test after it.
    appliquerLien();
    if (patternLink != nullptr)
        applyLinkReceived();
    // The mark is cleared before the write, so a mapping change made during the write is saved on
    // the next tick.
    if (mappingDirty.exchange (false))
        writeMappingToState();
    if (reloadRequests.exchange (0) > 0)
        rechargerPresetCourant();
}

void TarvoAudioProcessor::applyLinkReceived()
{
    const int received = patternLink->receivedPattern.exchange (-1);
    if (received >= 0 && ! songMode.load())
    {
        applyingReceived = true;
        selectPattern (received);
        applyingReceived = false;
    }

    auto* bpm = apvts.getParameter (tarvo::ParamIds::seqBpm);
    if (patternLink->estDemarre())
    {
        const double tempo = patternLink->receivedTempo.exchange (-1.0);
        if (tempo > 0.0 && bpm != nullptr)
        {
            bpm->setValueNotifyingHost (bpm->convertTo0to1 ((float) tempo));
            // The received tempo is noted as sent, otherwise the comparison below would send it
            // back to the other instances.
            linkTempoSent = seqBpmRaw->load();
        }
    }

    const int command = patternLink->receivedTransport.exchange (-1);
    // 0 is a stop, 1 a start and -1 means nothing came. A local tempo change goes out only on a
    // tick without a transport command.
    if (command == 0 || command == 1)
        applyReceivedTransport (command);
    else if (linkOn.load() && seqBpmRaw != nullptr)
    {
        const float tempo = seqBpmRaw->load();
        if (tempo != linkTempoSent || std::isnan (tempo) || std::isnan (linkTempoSent))
        {
            patternLink->envoyerTempo (tempo);
            linkTempoSent = tempo;
        }
    }
}

void TarvoAudioProcessor::applyReceivedTransport (int command)
{
    if (estHeberge())
        return;
    const bool play = command == 1;
    if (songMode.load())
    {
        if (! play)
            arreterChanson();
        else if (! songPlaying)
        {
            const auto start = patternLink->receivedStartNs.load();
            // The start time has to be stored before the song starts, so that its first block can
            // wait for it.
            sequencer.startRequestNs.store (start > 0 ? start : 0);
            jouerChanson();
        }
        return;
    }
    if (! play)
        arreterSequence();
    else if (auto* on = apvts.getParameter (tarvo::ParamIds::seqOn); on != nullptr && on->getValue() < 0.5f)
    {
        on->setValueNotifyingHost (1.0f);
    }
}

bool TarvoAudioProcessor::estHeberge() const
{
    // An override of 1 forces hosted and 0 forces not hosted. A negative value leaves the decision
    // to the wrapper type, and an undefined wrapper counts as not hosted.
    if (hostedOverride >= 0)
        return hostedOverride == 1;
    return wrapperType != wrapperType_Undefined && wrapperType != wrapperType_Standalone;
}
