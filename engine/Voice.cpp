// The voice's machine pairs, their hand-over between threads, preparation,
// latency and reset.
#include "engine/Voice.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
// The oversampler is built for at least this many host samples, so measureLatency has room to find
// the delayed peak even when the host's blocks are tiny.
constexpr int kMinOversamplerBlock = 256;
// Ramp time in seconds, so it lasts the same at either rate: 960 steps at 48 kHz, 3840 at four
// times that.
constexpr double kRampSeconds = 0.02;

void resetPair (MachinePair& pair)
{
    for (auto& m : pair.machines)
        if (m != nullptr)
            m->reset();
}

bool pairActive (const MachinePair& pair)
{
    for (auto& m : pair.machines)
        if (m != nullptr && m->isActive())
            return true;
    return false;
}
} // namespace

Voice::Voice()
{
    // 1 is the neutral multiplier, which resolve skips; left at their initial 0, the multipliers
    // would zero every resolved chain value.
    std::fill (std::begin (chainMult), std::end (chainMult), 1.0f);
    std::fill (std::begin (machineMult), std::end (machineMult), 1.0f);
}

Voice::~Voice()
{
    // The atomics hold raw owning pointers, so they need deleting by hand; the current and fading
    // pairs free themselves.
    delete pending.exchange (nullptr);
    collectRetired();
}

// ---------------------------------------------------------------------------- pairs

void Voice::installMachine (std::unique_ptr<MachinePair> pair)
{
    current = std::move (pair);
    if (current != nullptr)
        machineId.exchange (current->index);
    activeInstance = 0;
}

bool Voice::canSwap() const
{
    // The slots are read between two looks at the move count: a block that moved
    // pairs meanwhile may have shown them half moved.
    const auto moves = pairMoves.load();
    // An odd count means a block is mid-move, a changed one that a block moved pairs between the
    // looks: 6 then 6 allows the swap, 7 or 6 then 8 refuses it.
    const bool free = pending.load() == nullptr && ! hasRetired();
    return free && moves % 2 == 0 && pairMoves.load() == moves;
}

bool Voice::hasRetired() const
{
    return std::any_of (std::begin (retired), std::end (retired), [] (const auto& slot) { return slot.load() != nullptr; });
}

int Voice::machineAsked() const
{
    // The pointer first: a pair seen pending has its index written already.
    return pending.load() != nullptr ? pendingId.load() : machineId.load();
}

void Voice::requestMachine (std::unique_ptr<MachinePair> pair)
{
    // The index goes first because machineAsked reads the pointer first. The exchange then passes
    // ownership on and frees a pair still waiting, which no block has taken.
    if (pair != nullptr)
        pendingId.store (pair->index);
    delete pending.exchange (pair.release());
}

bool Voice::withdrawPending()
{
    // This exchange and the one in beginBlock compete for the same pointer: exactly one gets the
    // pair, so it has one owner.
    const std::unique_ptr<MachinePair> taken (pending.exchange (nullptr));
    return taken != nullptr;
}

void Voice::collectRetired()
{
    for (auto& slot : retired)
        delete slot.exchange (nullptr);
}

// Only the audio thread fills a slot and the swap thread only empties one, so a
// slot seen empty stays so until filled here.
void Voice::retire (std::unique_ptr<MachinePair> pair)
{
    for (auto& slot : retired)
        if (slot.load() == nullptr)
        {
            slot.store (pair.release());
            return;
        }
    jassertfalse; // canSwap keeps the retirements within the slots
    // Ownership is dropped without a delete, since letting the unique_ptr expire would free memory
    // on the audio thread.
    pair.release();
}

bool Voice::fadeUnderway() const
{
    return std::any_of (std::begin (fades), std::end (fades), [] (const Fade& f) { return f.pair != nullptr; });
}

// The pair fades out in a free place, else in that of the quietest fade, which ends there.
void Voice::startFade (std::unique_ptr<MachinePair> pair)
{
    // A free place, once found, is given up only for another free one. With both taken at gains
    // 0.7 and 0.3, the second is ended and reused at gain 1.
    Fade* place = &fades[0];
    for (auto& f : fades)
        if (f.pair == nullptr || (place->pair != nullptr && f.gain < place->gain))
            place = &f;
    if (place->pair != nullptr)
        endFade (*place);
    place->pair = std::move (pair);
    place->gain = 1.0f;
}

void Voice::endFade (Fade& fade)
{
    // The reset comes before the retirement: once in a slot, the pair may be deleted by the swap
    // thread at any moment. Callers hold a PairMove around this.
    resetPair (*fade.pair);
    retire (std::move (fade.pair));
    fade.gain = 0.0f;
}

void Voice::beginBlock()
{
    if (pending.load() == nullptr)
        return;
    // Keeps the count odd until every return below. Between the exchange and the fade or
    // retirement the pairs sit in locals, where canSwap could take the empty slots for a finished
    // swap.
    const PairMove move (pairMoves);
    MachinePair* incoming = pending.exchange (nullptr);
    if (incoming == nullptr) // withdrawn meanwhile
        return;

    std::unique_ptr<MachinePair> old = std::move (current);
    current.reset (incoming);
    activeInstance = 0;
    // These flags and gains belong to the current pair's instances, so the new pair must not
    // inherit the old one's.
    instanceFading[0] = instanceFading[1] = false;
    instanceGain[0] = instanceGain[1] = 0.0f;
    machineId.exchange (incoming->index);

    if (old == nullptr)
        return;

    // A sounding pair is faded to avoid a click, a silent one retired at once. Either way, at most
    // three retirements follow one swap: this pair or a cut fade, plus two fades that end.
    if (pairActive (*old))
        return startFade (std::move (old));

    resetPair (*old);
    retire (std::move (old));
}

// ---------------------------------------------------------------------------- lifecycle

void Voice::preparePair (MachinePair* pair, double machineRate, int machineBlock)
{
    if (pair == nullptr)
        return;
    for (auto& m : pair->machines)
        if (m != nullptr)
            m->prepare (machineRate, machineBlock);
}

void Voice::prepareChain (double machineRate)
{
    // Stages and smoothers ahead of the downsampling take the machine rate, those after it the
    // host rate; at the wrong one, a ramp would last four times too long or too short.
    filter.prepare (machineRate);
    tremolo.prepare (machineRate);
    eq.prepare (machineRate);
    rateReducer.prepare (hostRate);
    dcBlocker.prepare (hostRate);
    transientShaper.prepare (hostRate);

    for (auto* s : { &driveGain, &driveMix, &amDepth, &filterRes, &filterWidth })
        s->reset (machineRate, kRampSeconds);
    // A loop of its own, as the multiplicative smoothers are another type and cannot share the
    // list above.
    for (auto* s : { &amFreq, &filterCutoff })
        s->reset (machineRate, kRampSeconds);
    for (auto* s : { &srrAmount, &bitAmount, &transientAmount, &levelGain, &panPosition })
        s->reset (hostRate, kRampSeconds);
}

void Voice::prepare (double sampleRate, int newMaxBlock)
{
    hostRate = sampleRate;
    maxBlock = std::max (newMaxBlock, 0);

    int n = maxBlock;
    if (oversample)
    {
        // Only the buffers grow to the minimum; capacity stays at maxBlock. A host block of 64
        // gives n = 256 and 1024 machine-rate samples of scratch.
        n = std::max (maxBlock, kMinOversamplerBlock);
        oversampler = std::make_unique<VoiceOversampler> (n);
        downBuffer.assign (static_cast<size_t> (n), 0.0f);
        hostBuffer.clear();
        scratch.assign (static_cast<size_t> (4 * n), 0.0f);
        neighbourBuffer.assign (static_cast<size_t> (4 * n), 0.0f);
    }
    else
    {
        oversampler.reset();
        downBuffer.clear();
        hostBuffer.assign (static_cast<size_t> (n), 0.0f);
        scratch.assign (static_cast<size_t> (n), 0.0f);
        neighbourBuffer.assign (static_cast<size_t> (n), 0.0f);
    }
    envBuffer.assign (static_cast<size_t> (n), 0.0f);
    capacity = maxBlock;

    const int factor = oversample ? 4 : 1;
    const double machineRate = sampleRate * factor;
    const int machineBlock = maxBlock * factor;
    preparePair (current.get(), machineRate, machineBlock);
    for (auto& f : fades)
        preparePair (f.pair.get(), machineRate, machineBlock);
    // A pair still waiting is prepared too, as beginBlock takes it without preparing it.
    preparePair (pending.load(), machineRate, machineBlock);

    prepareChain (machineRate);
    lfo.prepare (sampleRate);
    // Gain lost per machine sample for a 1 ms fade: 1/192 at 192 kHz. The lower limit of one
    // sample keeps the step at 1 or less.
    fadeStep = static_cast<float> (1.0 / std::max (machineRate * 0.001, 1.0));

    latency = measureLatency();
    jassert (latency + 8 <= kTailGrid); // a check finds the machines' last samples through the oversampler
    reset();
}

int Voice::measureLatency()
{
    if (oversampler == nullptr)
        return 0;

    // Sends a single 1 through the oversampler; the index of the largest output sample is the
    // delay in host samples. On equal peaks the earliest counts.
    const int n = static_cast<int> (downBuffer.size());
    oversampler->reset();
    oversampler->upSilence (n)[0] = 1.0f;
    oversampler->down (downBuffer.data(), n);

    int peak = 0;
    for (int i = 1; i < n; ++i)
        if (std::abs (downBuffer[(size_t) i]) > std::abs (downBuffer[(size_t) peak]))
            peak = i;

    // Clears the impulse's remains, which would otherwise sound in the first block.
    oversampler->reset();
    std::fill (downBuffer.begin(), downBuffer.end(), 0.0f);
    return peak;
}

void Voice::reset()
{
    if (current != nullptr)
        resetPair (*current);
    if (fadeUnderway())
    {
        // Held only when there are fades to retire, so canSwap does not see them half moved.
        const PairMove move (pairMoves);
        for (auto& f : fades)
            if (f.pair != nullptr)
                endFade (f);
    }

    filter.clear();
    eq.clear();
    dcBlocker.reset();
    rateReducer.reset();
    tremolo.phase = 0.0f;
    instanceFading[0] = instanceFading[1] = false;
    instanceGain[0] = instanceGain[1] = 0.0f;
    tail = false;
    // The tail and control grids both count from here.
    gridPhase = 0;
    onGrid = false;
    sinceSound = 0;
    chainLocked = 0;
    slideLeft = slideLength = 0;
    jumpSmoothers = false;
    controlPending = true;
    if (oversampler != nullptr)
        oversampler->reset();

    // Locks and slide are cleared above because the targets are computed from them. Jumping comes
    // second: the other way round, the smoothers would land on old targets and glide to the new
    // ones.
    setTargets (computeTargets());
    jumpAllSmoothers();

    // Cleared after computeTargets, which writes these values. Until the next rendered run sets
    // chainValid, a value that is not finite resolves to 0, not to a remembered one.
    std::fill (std::begin (chainValue), std::end (chainValue), 0.0f);
    std::fill (std::begin (slideFrom), std::end (slideFrom), 0.0f);
    chainValid = false;
}

// ---------------------------------------------------------------------------- queries

bool Voice::instanceActive (int k) const
{
    const Machine* m = machine (k);
    return m != nullptr && m->isActive();
}

bool Voice::isActive() const
{
    // The tail counts as activity, so the voice keeps rendering after its machines stop, until
    // updateTail finds the chain settled.
    return tail || instanceActive (0) || instanceActive (1) || fadeUnderway();
}

bool Voice::sounding() const
{
    return playable() && (tail || instanceActive (0) || instanceActive (1) || fadeUnderway());
}

Machine* Voice::activeMachine() const
{
    return playable() ? machine (activeInstance) : nullptr;
}

bool Voice::isNeighbour() const
{
    // Instance 0 answers for the whole pair.
    const Machine* m = machine (0);
    return m != nullptr && m->isNeighbour();
}
} // namespace tarvo
