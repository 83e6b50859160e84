/*
 * Gathers the facts about the processor's state that the project page sums up, and counts used
 * patterns and trigs. summarise holds the bank's edit lock while it reads, and passes the bank to
 * a UsedPatterns that the caller keeps between calls, so patterns with an unchanged revision are
 * not examined again.
 */
#include "ui/project/ProjectSummary.h"

#include "project/PluginProcessor.h"

namespace tarvo::ui::project
{
int UsedPatterns::count (const PatternBank& bank)
{
    static_assert (kPatterns == PatternBank::kPatterns);
    int n = 0;
    for (int p = 0; p < kPatterns; ++p)
    {
        const auto i = (size_t) p;
        if (! read || revisions[i] != bank.revision (p))
        {
            revisions[i] = bank.revision (p);
            used[i] = ! bank.pattern (p).empty();
        }
        n += used[i] ? 1 : 0;
    }
    // Set only after a full pass, so the first count reads all patterns, even those whose revision
    // equals the initial 0.
    read = true;
    return n;
}

ProjectSummary summarise (TarvoAudioProcessor& processor, UsedPatterns& usedPatterns)
{
    auto& bank = processor.getPatterns();
    const std::lock_guard<std::recursive_mutex> hold (bank.editLock()); // a host's load is whole or not begun
    ProjectSummary s;
    s.file = processor.getPresets().currentPreset();
    s.modified = processor.getUndo().modified();
    s.tracks = TarvoAudioProcessor::kTracks;
    s.patterns = PatternBank::kPatterns;
    s.patternsUsed = usedPatterns.count (bank);
    s.currentPattern = bank.currentIndex();
    s.lfo = processor.getLive().lfoOn.load();
    s.fx = processor.getLive().fxOn.load();
    return s;
}

int patternHits (const seq::Pattern& pattern)
{
    int hits = 0;
    for (const auto& track : pattern.tracks)
        for (int s = 0; s < track.playedLength(); ++s)
            hits += track.steps[s].trig != 0 ? 1 : 0;
    return hits;
}
} // namespace tarvo::ui::project
