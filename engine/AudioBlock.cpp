/*
 * Renders one host block: it merges live triggers, sequencer events and MIDI into kit hits at
 * their exact samples, then runs the master stage and records takes. process cuts a long block
 * into pieces, and processPiece renders each in stretches, stopping wherever something has to
 * sound. The helpers share the state in b, whose rendered count only grows within a piece. prepare
 * has to size the buffers first, as begin turns down a piece longer than scratch.
 */
#include "engine/AudioBlock.h"

#include "machines/ParamIds.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr float kLiveVelocity = 100.0f / 127.0f;

bool hasBit (std::uint32_t mask, int bit) { return (mask >> bit) & 1u; }

// What a waiting hit keeps for its take request: its offset, and whether it may start a take.
std::uint32_t takeMark (int offset, bool mayStart) { return ((std::uint32_t) offset << 1) | (mayStart ? 1u : 0u); }

// Channel `ch` of bus `bus`, or null when the bus or channel is not in the buffer.
float* busChannel (juce::AudioProcessor& p, juce::AudioBuffer<float>& buffer, bool input, int bus, int ch)
{
    const int index = p.getChannelIndexInProcessBlockBuffer (input, bus, ch);
    return index >= 0 && index < buffer.getNumChannels() ? buffer.getWritePointer (index) : nullptr;
}

int enabledChannels (const juce::AudioProcessor::Bus* bus)
{
    return bus != nullptr && bus->isEnabled() ? bus->getNumberOfChannels() : 0;
}

// A null left pointer marks an absent output and must stay null; adding an offset to it would make
// it look present.
Kit::Destination offsetBy (const Kit::Destination& d, int offset)
{
    return d.left == nullptr ? d : Kit::Destination { d.left + offset, d.right + offset };
}

// The host's play head moved on by the samples of the pieces before this one.
class LaterPlayHead final : public juce::AudioPlayHead
{
public:
    // The fallback rate keeps the division in getPosition away from zero.
    LaterPlayHead (juce::AudioPlayHead* host, int samples, double sampleRate) noexcept
        : inner (host), offset (samples), rate (sampleRate > 0.0 ? sampleRate : 48000.0)
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (inner == nullptr)
            return {};
        auto pos = inner->getPosition();
        if (! pos || offset == 0)
            return pos;
        // An offset of 512 at 48000 Hz is about 0.0107 s, which at 120 BPM moves the quarter-note
        // position on by about 0.0213.
        const double seconds = offset / rate;
        if (const auto s = pos->getTimeInSamples())
            pos->setTimeInSamples (*s + offset);
        if (const auto t = pos->getTimeInSeconds())
            pos->setTimeInSeconds (*t + seconds);
        if (const auto ns = pos->getHostTimeNs())
            pos->setHostTimeNs (*ns + (juce::uint64) (seconds * 1.0e9));
        const auto ppq = pos->getPpqPosition();
        const auto bpm = pos->getBpm();
        // The musical position moves on only while the host plays, and only when both position and
        // tempo are known; otherwise it stays as the host gave it.
        if (pos->getIsPlaying() && ppq && bpm)
            pos->setPpqPosition (*ppq + seconds * *bpm / 60.0);
        return pos;
    }

private:
    juce::AudioPlayHead* inner;
    int offset;
    double rate;
};
} // namespace

// The parameter pointers are looked up once here, so a block reads the atomics without searching
// by ID.
AudioBlock::AudioBlock (Parts p, juce::AudioProcessorValueTreeState& parameters)
    : parts (p),
      seqOnValue (parameters.getRawParameterValue (ParamIds::seqOn)),
      bpmValue (parameters.getRawParameterValue (ParamIds::seqBpm)),
      swingValue (parameters.getRawParameterValue (ParamIds::seqSwing))
{
    parts.kit.setWaitingHitListener (this);
}

AudioBlock::~AudioBlock()
{
    // The kit is held by reference and would otherwise keep a pointer to a destroyed listener.
    parts.kit.setWaitingHitListener (nullptr);
}

// The buffers are allocated here and not resized while processing, so n sets the longest piece
// that can be rendered. Taking over the current stop count keeps stops from before this call from
// cutting anything in the next block.
void AudioBlock::prepare (int n)
{
    for (auto* buffer : { &scratch, &inputL, &inputR, &echoSend, &reverbSend })
        buffer->assign ((size_t) n, 0.0f);
    seqWasPlaying = false;
    seqStopsSeen = parts.sequencer.stopCount.load();
}

// A block longer than the prepared buffers plays in pieces that fit them, each
// with the host's play head moved on to its first sample.
void AudioBlock::process (juce::AudioProcessor& host, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    const int piece = capacity();
    // A capacity of 0 or less would keep the loop below from advancing, so such a block goes
    // through whole and begin decides whether it can play.
    if (n <= piece || piece <= 0)
    {
        processPiece (host, buffer, midi, { 0, false }, host.getPlayHead());
        return;
    }
    for (int at = 0; at < n; at += piece)
    {
        // With a capacity of 512, a block of 1200 plays as 512, 512 and 176 samples at offsets 0,
        // 512 and 1024. Each part refers to the host's own samples, so nothing is copied back.
        const int length = std::min (piece, n - at);
        juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), at, length);
        LaterPlayHead head (host.getPlayHead(), at, host.getSampleRate());
        processPiece (host, part, midi, { at, at + length < n }, &head);
    }
}

void AudioBlock::processPiece (juce::AudioProcessor& host, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                               Piece piece, juce::AudioPlayHead* playHead) noexcept
{
    b = Block {};
    // begin has cleared the buffer by the time it returns false, so a piece that cannot play
    // leaves silence.
    if (! begin (host, buffer, b))
        return;

    auto& kit = parts.kit;
    auto& sequencer = parts.sequencer;
    std::fill_n (echoSend.begin(), b.n, 0.0f);
    std::fill_n (reverbSend.begin(), b.n, 0.0f);
    kit.beginBlock();
    kit.setTempo (sequencer.tempo.load());
    // The recorder mask has to be set before the first hit, because pollTakes reads it for the
    // live triggers just below.
    b.recorderMask = parts.takes.beginBlock (kit, b.n);
    takeLiveTriggers();
    for (int t = 0; t < Kit::kTracks; ++t)
        parts.live.playingStep[(size_t) t].store (LiveRequests::packCaughtStep (sequencer, t));

    auto* head = parts.links.choosePlayHead (playHead, b.n, host.getSampleRate());
    // An unknown parameter ID leaves a null pointer, in which case the sequencer is off, at 120
    // BPM with a swing of 50.
    const bool seqOn = seqOnValue != nullptr && seqOnValue->load() > 0.5f;
    const double bpm = bpmValue != nullptr ? bpmValue->load() : 120.0;
    const double swing = swingValue != nullptr ? swingValue->load() : 50.0;
    b.eventCount = sequencer.process (head, b.n, seqOn, bpm, swing);
    b.nextEvent = 0;
    // Set a second time because the sequencer has now seen this piece's play head and BPM and may
    // have changed its tempo.
    kit.setTempo (sequencer.tempo.load());
    // Comes before the piece's sequencer and MIDI hits, so a stop noticed now does not cut sounds
    // they start.
    cutOnTransportStop();

    for (const auto meta : midi)
    {
        // Events past the block's end play at its end, in its last piece.
        if (meta.samplePosition < piece.offset && piece.offset > 0)
            continue;
        // MIDI is sorted by time, so the first message beyond this piece ends the loop and a later
        // piece picks it up. In a piece of 512 at offset 512, a message at 600 plays at 88 and one
        // at 1100 waits.
        if (piece.more && meta.samplePosition >= piece.offset + b.n)
            break;
        // The lower bound is what has been rendered already, since a message cannot change samples
        // that are finished.
        const int position = std::clamp (meta.samplePosition - piece.offset, b.rendered, b.n);
        // Sequencer events at or before the message go first, then audio is rendered up to it, so
        // the message takes effect from its own sample on. Messages over three bytes are not
        // routed.
        fireEventsUpTo (position);
        renderUpTo (position);
        if (meta.numBytes <= 3)
            parts.midi.route (meta.data, meta.numBytes, position, *this);
    }
    fireEventsUpTo (b.n);
    renderUpTo (b.n);
    parts.kit.playWaitingHits(); // a hit at the very end waits for no later block
    sequencer.releaseRetired();
    // Without a main output the master stage and the recording are skipped; the other output pairs
    // have been rendered by now.
    if (b.mainLeft == nullptr)
        return;
    parts.master.process (b.mainLeft, b.mainRight, echoSend.data(), reverbSend.data(), b.n, sequencer.tempo.load(), parts.live.fxOn.load());
    // On a mono main output the right channel is only the scratch buffer, so the left one is
    // recorded on both sides.
    parts.takes.record (b.mainLeft, b.mainMono ? b.mainLeft : b.mainRight, inputL.data(), inputR.data(), b.n);
}

bool AudioBlock::begin (juce::AudioProcessor& host, juce::AudioBuffer<float>& buffer, Block& block) noexcept
{
    block.n = buffer.getNumSamples();
    // Inputs and outputs share the host's buffer, so the input must be copied before the clear
    // wipes it.
    copyInput (host, buffer, block.n);
    buffer.clear();
    if (block.n == 0 || buffer.getNumChannels() == 0 || block.n > (int) scratch.size())
        return false;

    // A main output whose second channel the buffer lacks plays as a mono one;
    // without its first channel the main pair is absent.
    const int mainChannels = enabledChannels (host.getBus (false, 0));
    block.mainLeft = mainChannels > 0 ? busChannel (host, buffer, false, 0, 0) : nullptr;
    if (block.mainLeft != nullptr)
    {
        block.mainRight = mainChannels > 1 ? busChannel (host, buffer, false, 0, 1) : nullptr;
        block.mainMono = block.mainRight == nullptr;
        if (block.mainMono)
        {
            // The kit and the master stage still get a stereo pair; what lands in scratch never
            // reaches the host.
            block.mainRight = scratch.data();
            std::fill_n (scratch.begin(), block.n, 0.0f);
        }
        block.outputs[0] = { block.mainLeft, block.mainRight };
    }
    // Further pairs need both channels; a mono, disabled or missing bus leaves its destination
    // null.
    for (int i = 1; i < kOutputPairs; ++i)
        if (enabledChannels (host.getBus (false, i)) >= 2)
            if (auto* l = busChannel (host, buffer, false, i, 0), * r = busChannel (host, buffer, false, i, 1); l != nullptr && r != nullptr)
                block.outputs[i] = { l, r };
    return true;
}

void AudioBlock::copyInput (juce::AudioProcessor& host, juce::AudioBuffer<float>& buffer, int n) noexcept
{
    // Cleared in full even without an input bus, so a take never records input left from an
    // earlier block.
    std::fill (inputL.begin(), inputL.end(), 0.0f);
    std::fill (inputR.begin(), inputR.end(), 0.0f);
    const int channels = host.getBusCount (true) > 0 ? enabledChannels (host.getBus (true, 0)) : 0;
    if (channels == 0)
        return;
    // This runs before begin has checked the block's length, so the copy is bounded here by the
    // buffer's size.
    const int k = std::min ((int) inputL.size(), n);
    const float* left = busChannel (host, buffer, true, 0, 0);
    // A mono input feeds both sides.
    const float* right = channels > 1 ? busChannel (host, buffer, true, 0, 1) : left;
    if (left != nullptr)
        std::copy_n (left, k, inputL.begin());
    if (right != nullptr)
        std::copy_n (right, k, inputR.begin());
}

// Null means that hits play without the pattern's locks.
const seq::Pattern* AudioBlock::lockSource() const noexcept
{
    return parts.live.locksOn.load() ? &parts.sequencer.playingPattern() : nullptr;
}

void AudioBlock::catchLiveStep (int track) noexcept
{
    if (parts.live.recordOn.load() && parts.sequencer.playing.load())
        parts.live.catchStep (parts.sequencer, track);
}

void AudioBlock::takeLiveTriggers() noexcept
{
    // The two sources are kept apart because only an editor trigger may start a take or be caught
    // as a step. A track asked for by both plays once, as the editor's.
    const auto fromEditor = parts.live.takeTriggers (LiveRequests::Source::editor);
    const auto fromProject = parts.live.takeTriggers (LiveRequests::Source::project);
    parts.live.drainKeyboardNotes ([this] (int note, float velocity) { playKeyboardNote (note, velocity, 0); });

    const auto* pattern = lockSource();
    for (int t = 0; t < Kit::kTracks; ++t)
    {
        const bool editor = hasBit (fromEditor, t);
        if (! editor && ! hasBit (fromProject, t))
            continue;
        parts.kit.trigger (t, kLiveVelocity, nullptr, 0, pattern != nullptr ? &pattern->tracks[t].patternLocks : nullptr,
                           takeMark (0, editor));
        pollTakes (0, editor);
        if (editor)
            catchLiveStep (t);
    }
}

// Plays the selected track transposed from middle C, as the computer keyboard
// and the MIDI keyboard mode do.
void AudioBlock::playKeyboardNote (int note, float velocity, int offset) noexcept
{
    const int track = parts.live.selectedTrack.load();
    // Note 60 plays untransposed and note 72 is 12 higher.
    parts.kit.triggerTransposed (track, velocity, (float) (note - 60), lockSource(), takeMark (offset, true));
    pollTakes (offset, true);
    // The selected track is checked against the track range before anything is caught for it.
    if (track >= 0 && track < Kit::kTracks && parts.live.recordOn.load() && parts.sequencer.playing.load())
    {
        parts.live.catchKeyboardPitch (parts.machines, track, (float) (note - 60));
        parts.live.catchStep (parts.sequencer, track);
    }
}

void AudioBlock::playPadNote (int note, float velocity, int offset) noexcept
{
    parts.kit.triggerNote (note, velocity, lockSource(), takeMark (offset, true));
    pollTakes (offset, true);
    // A note without a slot gives a negative number and catches nothing.
    if (const int slot = parts.kit.slotForNote (note); slot >= 0)
        catchLiveStep (slot);
}

// The take requests of the recorders hit; a recorder's hit that waits for the
// rest of its sample has its request read once it has played, at its own offset.
void AudioBlock::pollTakes (int offset, bool mayStart) noexcept
{
    // With recorders on tracks 1 and 2 (mask 6) and track 2 waiting (4), only track 1 (2) is
    // polled now; waitingHitPlayed polls track 2 later.
    parts.takes.poll (parts.kit, b.recorderMask & ~parts.kit.waitingTracks(), offset, mayStart);
}

// Called through the listener set in the constructor, with the mark that takeMark packed when the
// hit was triggered: offset 37 with leave to start is 75, which unpacks to 37 and 1. Hits on
// tracks that are not recorders in this piece are ignored.
void AudioBlock::waitingHitPlayed (int track, std::uint32_t mark) noexcept
{
    if (hasBit (b.recorderMask, track))
        parts.takes.poll (parts.kit, 1u << track, (int) (mark >> 1), (mark & 1u) != 0);
}

void AudioBlock::cutOnTransportStop() noexcept
{
    const bool playingNow = parts.sequencer.playing.load();
    const auto stops = parts.sequencer.stopCount.load();
    // The stop count catches a stop followed by a restart between two pieces, where the playing
    // flag looks unchanged.
    if ((seqWasPlaying && ! playingNow) || stops != seqStopsSeen)
        parts.kit.cutEndless();
    seqWasPlaying = playingNow;
    seqStopsSeen = stops;
}

// Renders from where the last stretch ended up to position, so hits triggered beforehand start
// exactly there. A position at or behind b.rendered does nothing, which lets callers ask for the
// same point twice.
void AudioBlock::renderUpTo (int position) noexcept
{
    const int target = std::clamp (position, b.rendered, b.n);
    if (target <= b.rendered)
        return;
    parts.kit.playWaitingHits(); // before the captures: a take may start on this sample
    const int at = b.rendered;
    Kit::Destination outputs[kOutputPairs];
    // The outputs and sends are all moved on by the same offset, so the stretch lands right after
    // the previous one.
    for (int i = 0; i < kOutputPairs; ++i)
        outputs[i] = offsetBy (b.outputs[i], at);
    parts.kit.render (outputs, echoSend.data() + at, reverbSend.data() + at, target - at, parts.takes.captures (at));
    b.rendered = target;
}

// Plays the events due up to and including position, which relies on their being sorted by offset.
// With events at 0 and 240 and position 300, it triggers the first, renders 240 samples and
// triggers the second; the last 60 samples are left to the caller.
void AudioBlock::fireEventsUpTo (int position) noexcept
{
    const auto* events = parts.sequencer.eventData();
    while (b.nextEvent < b.eventCount && events[b.nextEvent].offset <= position)
    {
        const auto& e = events[b.nextEvent];
        renderUpTo (e.offset);
        const auto mark = takeMark (e.offset, true);
        // With locks off a hit keeps its velocity but loses its step, slide and pattern locks.
        if (parts.live.locksOn.load())
            parts.kit.trigger (e.track, e.velocity, e.step, e.slide, e.locks, mark);
        else
            parts.kit.trigger (e.track, e.velocity, nullptr, 0, nullptr, mark);
        pollTakes (e.offset, true);
        ++b.nextEvent;
    }
}
} // namespace tarvo
