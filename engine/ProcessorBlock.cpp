// One audio block: destinations, live triggers, the play head, the sequencer,
// and the kit rendered in segments so that every trigger falls on its sample.
// Audio thread: no lock, no wait, no allocation.
#include "engine/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
// About 0.787. The trigger masks carry one bit per track and no velocity, so a fixed one is used.
constexpr float kLiveVelocity = 100.0f / 127.0f;

bool hasBit (std::uint32_t mask, int bit) { return (mask >> bit) & 1u; }

// Channel `ch` of bus `bus`, or null when the bus or channel is not in the buffer.
float* busChannel (juce::AudioProcessor& p, juce::AudioBuffer<float>& buffer, bool input, int bus, int ch)
{
    // The upper bound matters too: a host buffer can hold fewer channels than the bus layout
    // announces.
    const int index = p.getChannelIndexInProcessBlockBuffer (input, bus, ch);
    return index >= 0 && index < buffer.getNumChannels() ? buffer.getWritePointer (index) : nullptr;
}

int enabledChannels (const juce::AudioProcessor::Bus* bus)
{
    return bus != nullptr && bus->isEnabled() ? bus->getNumberOfChannels() : 0;
}

tarvo::Kit::Destination offsetBy (const tarvo::Kit::Destination& d, int offset)
{
    // A null destination is passed through unshifted; adding an offset would make it look like a
    // real buffer.
    return d.left == nullptr ? d : tarvo::Kit::Destination { d.left + offset, d.right + offset };
}
} // namespace

void TarvoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Decaying tails sink into denormal numbers, which can slow the processor sharply.
    juce::ScopedNoDenormals noDenormals;
    Bloc b;
    if (! beginBloc (buffer, b))
        return;

    std::fill_n (echoSend.begin(), b.n, 0.0f);
    std::fill_n (reverbSend.begin(), b.n, 0.0f);
    kit.beginBlock();
    // Set here for the live triggers, which fire before the sequencer runs, and again after
    // sequencer.process, which may have changed the tempo.
    kit.setTempo (sequencer.tempo.load());
    // Runs before any trigger, because pollTakeRequests receives b and needs its recorderMask
    // filled in.
    markRecorders (b);
    takeLiveTriggers (b);
    for (int t = 0; t < kTracks; ++t)
        playingStep[(size_t) t].store (pasCapte (t));

    auto* head = choosePlayHead (b.n);
    const bool seqOn = seqOnRaw != nullptr && seqOnRaw->load() > 0.5f;
    const double bpm = seqBpmRaw != nullptr ? seqBpmRaw->load() : 120.0;
    const double swing = swingRaw != nullptr ? swingRaw->load() : 50.0;
    b.eventCount = sequencer.process (head, b.n, seqOn, bpm, swing);
    b.nextEvent = 0;
    kit.setTempo (sequencer.tempo.load());
    cutOnTransportStop();

    // MIDI and sequencer events share one timeline. In a 512-sample block with an event at 100 and
    // a note at 300, the kit renders 0-100, fires the event, renders 100-300, routes the note,
    // then renders 300-512.
    for (const auto meta : midi)
    {
        // Positions stay inside the block and cannot go back: with 200 samples rendered, a message
        // at 150 is handled at 200.
        const int position = std::clamp (meta.samplePosition, b.rendered, b.n);
        fireEventsUpTo (b, position);
        renderUpTo (b, position);
        // Longer messages, such as system exclusive, are not routed.
        if (meta.numBytes <= 3)
            routeMidi (b, meta.data, meta.numBytes, position);
    }
    fireEventsUpTo (b, b.n);
    renderUpTo (b, b.n);
    if (b.mainLeft != nullptr)
        sectionMaster (b.mainLeft, b.mainRight, b.n);
    recordTakes (b);
}

bool TarvoAudioProcessor::beginBloc (juce::AudioBuffer<float>& buffer, Bloc& b)
{
    b.n = buffer.getNumSamples();
    // The input has to be saved before the clear, as input and output share the channels of this
    // buffer.
    copyInput (buffer, b.n);
    buffer.clear();
    // Tested after the clear, so a refused block leaves silence rather than the host's input.
    if (b.n == 0 || buffer.getNumChannels() == 0 || b.n > (int) scratchBuffer.size())
        return false;

    if (const int channels = enabledChannels (getBus (false, 0)); channels > 0)
    {
        b.mainLeft = busChannel (*this, buffer, false, 0, 0);
        b.mainMono = channels < 2;
        b.mainRight = b.mainMono ? scratchBuffer.data() : busChannel (*this, buffer, false, 0, 1);
        if (b.mainMono)
            std::fill_n (scratchBuffer.begin(), b.n, 0.0f);
        // A half-available pair is dropped entirely, which also makes processBlock skip the master
        // section.
        if (b.mainLeft != nullptr && b.mainRight != nullptr)
            b.outputs[0] = { b.mainLeft, b.mainRight };
        else
            b.mainLeft = b.mainRight = nullptr;
    }
    for (int i = 1; i < kOutputPairs; ++i)
        if (enabledChannels (getBus (false, i)) >= 2)
            if (auto* l = busChannel (*this, buffer, false, i, 0), * r = busChannel (*this, buffer, false, i, 1); l != nullptr && r != nullptr)
                b.outputs[i] = { l, r };
    return true;
}

void TarvoAudioProcessor::copyInput (juce::AudioBuffer<float>& buffer, int n)
{
    // Clears the full length, not just n, so nothing from a longer earlier block remains and a
    // missing input bus reads as silence.
    std::fill (inputCopyL.begin(), inputCopyL.end(), 0.0f);
    std::fill (inputCopyR.begin(), inputCopyR.end(), 0.0f);
    const int channels = getBusCount (true) > 0 ? enabledChannels (getBus (true, 0)) : 0;
    if (channels == 0)
        return;
    const int k = std::min ((int) inputCopyL.size(), n);
    const float* left = busChannel (*this, buffer, true, 0, 0);
    // A mono input feeds both copies.
    const float* right = channels > 1 ? busChannel (*this, buffer, true, 0, 1) : left;
    if (left != nullptr)
        std::copy_n (left, k, inputCopyL.begin());
    if (right != nullptr)
        std::copy_n (right, k, inputCopyR.begin());
}

void TarvoAudioProcessor::markRecorders (Bloc& b)
{
    b.recorderMask = 0;
    if (recorderMachine >= 0 && prises.prepared())
        for (int t = 0; t < kTracks; ++t)
            if (kit.voice (t).getMachineId() == recorderMachine)
                b.recorderMask |= 1u << t;

    captureMask = prises.masqueCapture();
    for (int t = 0; t < kTracks; ++t)
        if (hasBit ((std::uint32_t) captureMask, t))
        {
            std::fill_n (captureL[(size_t) t].begin(), b.n, 0.0f);
            std::fill_n (captureR[(size_t) t].begin(), b.n, 0.0f);
        }
}

void TarvoAudioProcessor::takeLiveTriggers (Bloc& b)
{
    // Exchange reads and clears in one step: a bit set just afterwards stays for the next block
    // instead of being lost.
    const auto fromEditor = triggerMaskEditor.exchange (0);
    const auto fromProject = triggerMaskProject.exchange (0);

    for (auto read = padRingRead.load(); read != padRingWrite.load(); read = padRingRead.load())
    {
        const int entry = padRing[read % kPadRing];
        playKeyboardNote (b, entry / 256, (float) (entry % 256) / 127.0f, 0);
        // The slot is released only once its entry has been used, so the writer cannot reuse it
        // too early.
        padRingRead.store (read + 1);
    }

    const auto* pattern = locksOn.load() ? motifJoue() : nullptr;
    for (int t = 0; t < kTracks; ++t)
    {
        const bool editor = hasBit (fromEditor, t);
        if (! editor && ! hasBit (fromProject, t))
            continue;
        kit.trigger (t, kLiveVelocity, nullptr, 0, pattern != nullptr ? &pattern->tracks[t].verrous : nullptr);
        pollTakeRequests (b, 0, editor);
        if (editor && recordOn.load() && sequencer.playing.load())
            recordedStep[(size_t) t].store (pasCapte (t));
    }
}

// Plays the selected track transposed from middle C, as the computer keyboard
// and the MIDI keyboard mode do.
void TarvoAudioProcessor::playKeyboardNote (const Bloc& b, int note, float velocity, int offset)
{
    const int track = selectedTrack.load();
    // Note 60 plays untransposed, 67 plays seven semitones up and 48 twelve down.
    kit.triggerTransposed (track, velocity, (float) (note - 60), locksOn.load() ? motifJoue() : nullptr);
    pollTakeRequests (b, offset, true);
    if (track >= 0 && track < kTracks && recordOn.load() && sequencer.playing.load())
    {
        noterHauteurClavier (track, (float) (note - 60));
        recordedStep[(size_t) track].store (pasCapte (track));
    }
}

juce::AudioPlayHead* TarvoAudioProcessor::choosePlayHead (int n)
{
    if (! ablOn.load() || ! linkDisponible())
    {
        // Leaving Link clears the flag, so the next time it is followed begins with forgetStart().
        linkCapturing = false;
        return getPlayHead();
    }
    const auto capture = linkCapture.source ? linkCapture.source() : linkSync.capture();
    // A failed capture uses the host's play head for this block but leaves linkCapturing alone, so
    // following resumes without forgetting the start.
    if (! capture.valid)
        return getPlayHead();

    if (! linkCapturing)
    {
        linkPlayHead.forgetStart();
        linkCapturing = true;
    }
    linkPlayHead.follow (capture.tempo, capture.beat, sequencer.runRequest.load(), n, getSampleRate());
    linkCapture.tempo.store (capture.tempo);
    return &linkPlayHead;
}

void TarvoAudioProcessor::cutOnTransportStop()
{
    const bool playingNow = sequencer.playing.load();
    const auto stops = sequencer.stopCount.load();
    // The two tests overlap on purpose: the flag shows a plain stop, the count also one hidden by
    // a quick restart.
    if ((seqWasPlaying && ! playingNow) || stops != seqStopsSeen)
        kit.couperSansFin();
    seqWasPlaying = playingNow;
    seqStopsSeen = stops;
}

void TarvoAudioProcessor::renderUpTo (Bloc& b, int position)
{
    // Asking for a position already rendered does nothing, so callers can repeat a position
    // without rendering samples twice.
    const int target = std::clamp (position, b.rendered, b.n);
    if (target <= b.rendered)
        return;
    const int at = b.rendered;
    tarvo::Kit::Destination outputs[kOutputPairs];
    for (int i = 0; i < kOutputPairs; ++i)
        outputs[i] = offsetBy (b.outputs[i], at);
    tarvo::Kit::Destination captures[kTracks];
    for (int t = 0; t < kTracks; ++t)
        captures[t] = hasBit ((std::uint32_t) captureMask, t)
                          ? tarvo::Kit::Destination { captureL[(size_t) t].data() + at, captureR[(size_t) t].data() + at }
                          : tarvo::Kit::Destination {};
    // The sends get the same offset as the outputs, which keeps the segments aligned; null
    // captures tell the kit that no track is recorded.
    kit.render (outputs, echoSend.data() + at, reverbSend.data() + at, target - at, captureMask != 0 ? captures : nullptr);
    b.rendered = target;
}

void TarvoAudioProcessor::fireEventsUpTo (Bloc& b, int position)
{
    const auto* events = sequencer.eventData();
    // Stops at the first later event, so events must come in ascending offset order; one out of
    // order would hold back those behind it.
    while (b.nextEvent < b.eventCount && events[b.nextEvent].offset <= position)
    {
        const auto& e = events[b.nextEvent];
        // Rendering up to the event first lets the old sound run to that sample and the new one
        // start exactly on it.
        renderUpTo (b, e.offset);
        if (locksOn.load())
            kit.trigger (e.track, e.velocity, e.step, e.slide, e.locks);
        else
            kit.trigger (e.track, e.velocity, nullptr, 0, nullptr);
        pollTakeRequests (b, e.offset, true);
        ++b.nextEvent;
    }
}

const tarvo::seq::Pattern* TarvoAudioProcessor::motifJoue() const
{
    return &sequencer.playingPattern();
}
