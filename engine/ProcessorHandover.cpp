// Hand-over of the current and pending patterns to the sequencer, how a
// pattern change takes effect (at once or at the end of the playing pattern),
// the pattern chain and the small pattern queries of the user interface.
// Everything here runs on the message thread; the sequencer is reached only
// through its slots and atomics.
#include "engine/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kChainMax = 64;
constexpr int kBanks = 8;
constexpr int kPatternsPerBank = 16;

int clampPattern (int p)
{
    return std::clamp (p, 0, TarvoAudioProcessor::kPatterns - 1);
}
} // namespace

// The fold: a pending copy that the sequencer has taken and switched to is now
// the current pattern.
void TarvoAudioProcessor::reconcilierAttente()
{
    if (pendingPattern >= 0 && ! sequencer.queuedPending() && ! sequencer.inTransition.load())
    {
        currentPattern = pendingPattern;
        pendingPattern = -1;
    }
}

void TarvoAudioProcessor::pushPattern()
{
    reconcilierAttente();
    publierCourant();
    if (pendingPattern >= 0)
        deposerAttente (pendingPattern); // the queued copy carries the edit too
}

void TarvoAudioProcessor::publierCourant()
{
    if (sequencer.installPending() || sequencer.retraitsLibres() <= 2
        || ! sequencer.installPattern (&patterns[(size_t) currentPattern], currentPattern, jumpPending, tarvo::seq::Ligne {}))
    {
        publishLater = true;
        return;
    }
    publishLater = false;
    jumpPending = false;
}

void TarvoAudioProcessor::deposerAttente (int p)
{
    using Remise = tarvo::seq::Sequencer::Remise;
    p = clampPattern (p);
    const int before = pendingPattern;
    auto queue = [this, p] { return sequencer.poserEnAttente (&patterns[(size_t) p], p, tarvo::seq::Ligne {}); };
    auto result = queue();
    if (result == Remise::refusee)
    {
        // Too few free retire slots: empty them (each is taken by exchange, so
        // this is safe beside the worker) and try again, so a selection is not lost.
        sequencer.collectRetired();
        result = queue();
        if (result == Remise::refusee)
        {
            publishLater = true;
            return;
        }
    }
    if (before >= 0 && result != Remise::remplacee)
        currentPattern = before; // its copy had already been taken
    pendingPattern = p;
    if (p == currentPattern)
    {
        // Queuing the pattern that already plays amounts to refreshing it.
        pendingPattern = -1;
        if (sequencer.annulerAttente())
            publierCourant();
    }
}

void TarvoAudioProcessor::abandonnerAttente()
{
    if (pendingPattern < 0)
        return;
    if (! sequencer.annulerAttente())
        currentPattern = pendingPattern; // already taken: it plays
    pendingPattern = -1;
}

void TarvoAudioProcessor::selectPattern (int p)
{
    chain.clear();
    chainPosition = 0;
    reconcilierAttente();
    p = clampPattern (p);

    if (songMode.load() && songPlaying)
    {
        currentPattern = p; // edit only: the song keeps choosing what plays
        return;
    }
    if (linkOn.load() && ! applyingReceived && patternLink != nullptr && ! songMode.load())
        patternLink->envoyer (p);

    if (patternMode.load() == SEQ && sequencer.playing.load())
    {
        if (p == currentPattern)
            abandonnerAttente(); // choosing the playing pattern cancels a queued change
        else if (p != pendingPattern)
            deposerAttente (p);
        return;
    }
    abandonnerAttente();
    if (p != currentPattern)
        jumpPending = true;
    currentPattern = p;
    publierCourant();
}

void TarvoAudioProcessor::setModeMotif (ModeMotif m)
{
    patternMode.store (m);
    if (m == JUMP && pendingPattern >= 0)
    {
        const int queued = pendingPattern;
        abandonnerAttente();
        selectPattern (queued);
    }
    writeMappingToState();
}

juce::String TarvoAudioProcessor::chaineAjoute (int p)
{
    p = clampPattern (p);
    if (chain.empty())
    {
        chain.push_back (currentPattern);
        chainPosition = 0;
    }
    if ((int) chain.size() >= kChainMax)
        return "CHAIN FULL";
    chain.push_back (p);
    juce::String text ("CHAIN");
    for (const int entry : chain)
        text << " " << patternName (entry);
    return text;
}

void TarvoAudioProcessor::servirChaine()
{
    if (chain.size() < 2 || songMode.load())
        return;
    reconcilierAttente();
    const int n = (int) chain.size();
    chainPosition = std::clamp (chainPosition, 0, n - 1);
    const int next = (chainPosition + 1) % n;
    if (currentPattern != chain[(size_t) chainPosition] && currentPattern == chain[(size_t) next])
        chainPosition = next; // the queued entry has started

    if (! sequencer.playing.load() || pendingPattern >= 0 || currentPattern != chain[(size_t) chainPosition])
        return;
    const int from = chainPosition;
    for (int k = 1; k <= n; ++k)
    {
        const int at = (from + k) % n;
        if (chain[(size_t) at] != currentPattern)
        {
            deposerAttente (chain[(size_t) at]); // its position is taken up once it starts
            return;
        }
        chainPosition = at; // a repeat of the playing pattern collapses into its pass
    }
}

juce::String TarvoAudioProcessor::patternName (int p)
{
    const int bank = p < 0 ? 0 : std::min (p / kPatternsPerBank, kBanks - 1);
    const int remainder = p % kPatternsPerBank;
    const int number = remainder < 0 ? 1 : remainder + 1;
    return juce::String::charToString ((juce::juce_wchar) ('A' + bank)) + juce::String (number).paddedLeft ('0', 2);
}

int TarvoAudioProcessor::banqueDuCoup (int which)
{
    reconcilierAttente();
    if (which == -2)
        return pendingPattern >= 0 ? pendingPattern : currentPattern;
    if (which >= 0 && which < kPatterns)
        return which;
    return currentPattern;
}

int TarvoAudioProcessor::choosePatternInBank (int n)
{
    if (! padsPickPattern.load())
        return -1;
    const int p = std::clamp (bankShown.load(), 0, kBanks - 1) * kPatternsPerBank + std::clamp (n, 0, kPatternsPerBank - 1);
    selectPattern (p);
    return p;
}

bool TarvoAudioProcessor::clignotementAllume() const
{
    const double x = std::max (sequencer.position.load(), 0.0);
    return std::fmod (x, 2.0) < 1.0;
}
