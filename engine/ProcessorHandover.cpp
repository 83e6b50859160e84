// Hand-over of the current and pending patterns to the sequencer, in its
// minimal form: a selected pattern takes over at once and the pattern chain
// is not played yet.
#include "engine/PluginProcessor.h"

#include <algorithm>

void TarvoAudioProcessor::reconcilierAttente()
{
    if (pendingPattern >= 0 && ! sequencer.queuedPending() && ! sequencer.inTransition.load())
    {
        currentPattern = pendingPattern;
        pendingPattern = -1;
    }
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
    p = std::clamp (p, 0, kPatterns - 1);
    const int before = pendingPattern;
    const auto result = sequencer.poserEnAttente (&patterns[(size_t) p], p, tarvo::seq::Ligne {});
    if (result == Remise::refusee)
        return;
    if (before >= 0 && result != Remise::remplacee)
        currentPattern = before;
    pendingPattern = p;
    if (p == currentPattern)
    {
        pendingPattern = -1;
        if (sequencer.annulerAttente())
            publierCourant();
    }
}

void TarvoAudioProcessor::pushPattern()
{
    reconcilierAttente();
    publierCourant();
    if (pendingPattern >= 0)
        deposerAttente (pendingPattern);
}

void TarvoAudioProcessor::servirChaine() {}

void TarvoAudioProcessor::selectPattern (int p)
{
    chain.clear();
    chainPosition = 0;
    reconcilierAttente();
    p = std::clamp (p, 0, kPatterns - 1);
    if (linkOn.load() && ! applyingReceived && patternLink != nullptr && ! songMode.load())
        patternLink->envoyer (p);
    if (pendingPattern >= 0)
    {
        if (! sequencer.annulerAttente())
            currentPattern = pendingPattern;
        pendingPattern = -1;
    }
    if (p != currentPattern)
        jumpPending = true;
    currentPattern = p;
    publierCourant();
}
