/*
 * Keeps an instance in step with others in two ways: a PatternLink that carries patterns, tempo
 * and transport between instances, and a LinkSync session that supplies a tempo and beat. Setters
 * store an atomic switch and then open, close or enable what it governs. Incoming transport acts
 * at once through a callback that writes only the sequencer's run atomics, while patterns and
 * tempo wait for takeReceived. For the session, choosePlayHead publishes the captured tempo and
 * serviceAbletonTempo compares it with the parameter.
 */
#include "engine/InstanceLinks.h"

#include "engine/StandaloneHost.h"
#include "machines/ParamIds.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
void stopOwnTransport (seq::Sequencer& sequencer) noexcept
{
    // The count rises before the run request falls, so a thread that sees the request cleared here
    // also sees the new count, and a quick restart cannot hide the stop.
    sequencer.stopCount.fetch_add (1);
    sequencer.startRequestNs.store (0);
    sequencer.runRequest.store (false);
}

InstanceLinks::InstanceLinks (seq::Sequencer& seq, juce::AudioProcessorValueTreeState& params,
                              juce::AudioProcessor::WrapperType wrapperType, const MilliClock& millis)
    : sequencer (seq), parameters (params), bpmValue (params.getRawParameterValue (ParamIds::seqBpm)),
      wrapper (wrapperType), clock (millis)
{
}

InstanceLinks::~InstanceLinks()
{
    close();
}

void InstanceLinks::close()
{
    // The slots hold lambdas that capture this, so they must be emptied before the instance dies.
    korvel::standaloneHost().clearLinkSlots (this);
    link.reset();
}

void InstanceLinks::notifyMapping()
{
    if (mappingChanged)
        mappingChanged();
}

void InstanceLinks::notifySwitch()
{
    if (switchSet)
        switchSet();
}

void InstanceLinks::setJoinWindow (bool open)
{
    if (open)
        joinWindow.openAt (clock.nowMs());
    else
        joinWindow.close();
}

void InstanceLinks::prepare (double sampleRate, int blockSize)
{
    sync.prepare (sampleRate, blockSize);
    if (! abletonAvailable())
        return;
    auto& slots = korvel::standaloneHost();
    slots.linkAvailable = [this] { return abletonAvailable(); };
    slots.linkActive = [this] { return ablOn.load(); };
    slots.setLinkActive = [this] (bool on) { setAbletonLink (on); };
    slots.linkPeers = [this] { return peers(); };
    slots.linkOwner = this;
    // Applies a switch that was already on before prepare; under the override the real endpoint
    // stays disabled.
    if (ablOn.load())
        sync.setEnabled (! linkOverride);
}

// Can be called repeatedly: a started link is left alone, and one whose start failed is kept and
// tried again.
void InstanceLinks::applySwitch()
{
    if (! linkOn.load() || isolated)
    {
        link.reset();
        return;
    }
    if (link == nullptr)
    {
        link = std::make_unique<PatternLink>();
        link->transportCallback = [this] (bool play, std::int64_t startNs) {
            // In song mode or inside a host, received starts and stops are both dropped.
            if ((songMode && songMode()) || isHosted())
                return;
            if (! play)
            {
                stopOwnTransport (sequencer);
                return;
            }
            // The start time goes in before the run request, so a thread that sees the request
            // also finds its time.
            sequencer.startRequestNs.store (std::max<std::int64_t> (startNs, 0));
            sequencer.runRequest.store (true);
        };
    }
    if (! link->isStarted())
    {
        link->start();
        // Counts the current tempo as already sent, so opening the link does not impose it on the
        // others; only a later change goes out.
        linkTempoSent = bpmValue != nullptr ? bpmValue->load() : -1.0f;
    }
}

bool InstanceLinks::setInstanceLink (bool on)
{
    linkOn.store (on);
    applySwitch();
    notifyMapping();
    notifySwitch();
    return on == running();
}

void InstanceLinks::restoreInstanceLink (bool on)
{
    linkOn.store (on);
    notifySwitch();
}

bool InstanceLinks::running() const
{
    return link != nullptr && link->isStarted();
}

// An override of -1 defers to the wrapper type, and an undefined wrapper counts as not hosted.
bool InstanceLinks::isHosted() const
{
    if (hostedOverride >= 0)
        return hostedOverride == 1;
    return wrapper != juce::AudioProcessor::wrapperType_Undefined && wrapper != juce::AudioProcessor::wrapperType_Standalone;
}

std::int64_t InstanceLinks::nowNs()
{
    const auto ticks = juce::Time::getHighResolutionTicks();
    const auto perSecond = juce::Time::getHighResolutionTicksPerSecond();
    // Whole seconds and the remainder are scaled apart, because ticks * 1000000000 would overflow
    // 64 bits beyond about 9.2 billion ticks. With 25 ticks at 10 per second, 2 s and 5 ticks give
    // 2500000000.
    return ticks / perSecond * 1000000000 + ticks % perSecond * 1000000000 / perSecond;
}

// Stores only the start time; runRequest is left to the caller.
std::int64_t InstanceLinks::prepareLinkedStart()
{
    if (! linkOn.load() || ! running() || isHosted())
        return 0;
    const std::int64_t t = nowNs() + kLinkedStartLeadNs;
    sequencer.startRequestNs.store (std::max<std::int64_t> (t, 0));
    return t;
}

void InstanceLinks::announceTransport (bool play, std::int64_t startNs, int pattern)
{
    if (isHosted() || ! linkOn.load() || ! running())
        return;
    if (play)
    {
        if (pattern >= 0)
            link->sendPattern (pattern);
        if (bpmValue != nullptr)
        {
            // Recorded as sent, so sendTempoIfChanged does not repeat it.
            linkTempoSent = bpmValue->load();
            link->sendTempo (linkTempoSent);
        }
    }
    link->sendTransport (play, startNs);
}

void InstanceLinks::sendPattern (int pattern)
{
    if (linkOn.load() && ! applyingReceived && link != nullptr)
        link->sendPattern (pattern);
}

void InstanceLinks::sendSongPattern (int pattern)
{
    if (linkOn.load() && running())
        link->sendPattern (pattern);
}

void InstanceLinks::sendSongStop()
{
    if (linkOn.load() && running())
        link->sendTransport (false, 0);
}

int InstanceLinks::linkedInstances() const
{
    // The running link's own port file is among those counted: three files give 2, and none while
    // running gives -1, raised to 0.
    int files = PatternLink::portFolder().getNumberOfChildFiles (juce::File::findFiles, "*.port");
    if (running())
        --files;
    return std::max (files, 0);
}

// Each exchange empties its slot, so a message is handed out once. startNs is not cleared and may
// be old when transport is -1.
InstanceLinks::Received InstanceLinks::takeReceived()
{
    Received r;
    if (link == nullptr)
        return r;
    r.pattern = link->receivedPattern.exchange (-1);
    if (link->isStarted())
        r.tempo = link->receivedTempo.exchange (-1.0);
    r.transport = link->receivedTransport.exchange (-1);
    r.startNs = link->receivedStartNs.load();
    return r;
}

void InstanceLinks::tempoReceived()
{
    if (bpmValue != nullptr)
        linkTempoSent = bpmValue->load();
}

void InstanceLinks::sendTempoIfChanged()
{
    if (! linkOn.load() || bpmValue == nullptr || link == nullptr)
        return;
    const float tempo = bpmValue->load();
    // NaN counts as changed, so a NaN tempo is sent on each call.
    if (tempo != linkTempoSent || std::isnan (tempo) || std::isnan (linkTempoSent))
    {
        link->sendTempo (tempo);
        linkTempoSent = tempo;
    }
}

bool InstanceLinks::abletonAvailable() const
{
    return ! isolated && (linkOverride || wrapper == juce::AudioProcessor::wrapperType_Standalone);
}

void InstanceLinks::setAbletonLink (bool on)
{
    if (on && ! abletonAvailable())
        return;
    ablOn.store (on);
    setJoinWindow (on);
    sync.setEnabled (on && ! linkOverride);
    notifyMapping();
    notifySwitch();
}

// Unlike setAbletonLink, this keeps an on switch even where Link is unavailable, and enables the
// endpoint only where it is. An unchanged switch returns early, leaving the join window as it was.
void InstanceLinks::restoreAbletonLink (bool on)
{
    if (on == ablOn.load())
        return;
    ablOn.store (on);
    setJoinWindow (on);
    sync.setEnabled (on && abletonAvailable() && ! linkOverride);
    notifySwitch();
}

int InstanceLinks::peers() const
{
    return linkOverride ? overridePeers : sync.numPeers();
}

void InstanceLinks::serviceAbletonTempo()
{
    auto* bpm = parameters.getParameter (ParamIds::seqBpm);
    if (! ablOn.load() || ! abletonAvailable() || bpm == nullptr || bpmValue == nullptr)
        return;
    const auto step = linkTempoTick (joinWindow, clock.nowMs(), linkTempoPushed, bpmValue->load(), linkCapture.tempo.load(), peers());
    using Action = LinkTempoStep::Action;
    if (step.action == Action::push && ! linkOverride)
        sync.setTempo (step.bpm);
    if (step.action == Action::adopt)
    {
        bpm->setValueNotifyingHost (bpm->convertTo0to1 ((float) step.bpm));
        // Read back because the parameter's range may clamp or snap step.bpm; the stored tempo
        // then matches what the next tick loads.
        linkTempoPushed = bpmValue->load();
    }
}

juce::AudioPlayHead* InstanceLinks::choosePlayHead (juce::AudioPlayHead* host, int n, double sampleRate) noexcept
{
    if (! ablOn.load() || ! abletonAvailable())
    {
        linkCapturing = false;
        return host;
    }
    const auto capture = linkCapture.source ? linkCapture.source() : sync.capture();
    // A failed capture leaves linkCapturing set, so the next valid one carries on without
    // forgetting the start.
    if (! capture.valid)
        return host;

    // The first capture after Link was off drops the start remembered from the earlier run.
    if (! linkCapturing)
    {
        playHead.forgetStart();
        linkCapturing = true;
    }
    playHead.follow (capture.tempo, capture.beat, sequencer.runRequest.load(), n, sampleRate);
    linkCapture.tempo.store (capture.tempo);
    return &playHead;
}
} // namespace tarvo
