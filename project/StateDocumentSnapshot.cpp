// Undo snapshots of the state document: taken from the parts, sharing what did
// not change with the step before, and put back as a load of the document would.
#include "project/StateDocument.h"

#include "machines/ParamIds.h"
#include "project/PatternDocument.h"

namespace tarvo
{
namespace
{
const juce::Identifier kMapping ("mapping");
const juce::Identifier kSamples ("samples");
const juce::Identifier kBank ("bank");

const StateSnapshot::PatternBlock& defaultPattern()
{
    static const StateSnapshot::PatternBlock block = std::make_shared<const seq::Pattern>();
    return block;
}

// A copy of the element (invalid when there is none), or the earlier copy when equal to it.
juce::ValueTree copyOf (const juce::ValueTree& element, const juce::ValueTree* earlier)
{
    if (earlier != nullptr && earlier->isValid() == element.isValid()
        && (! element.isValid() || earlier->isEquivalentTo (element)))
        return *earlier;
    return element.isValid() ? element.createCopy() : juce::ValueTree();
}

// The pattern's block: the earlier one when the pattern did not change, else a new one.
StateSnapshot::PatternBlock blockFor (const seq::Pattern& pattern, const StateSnapshot::PatternBlock* earlier, bool untouched)
{
    if (earlier != nullptr && (untouched || PatternDocument::same (**earlier, pattern)))
        return *earlier;
    if (PatternDocument::same (*defaultPattern(), pattern))
        return defaultPattern();
    return std::make_shared<const seq::Pattern> (pattern);
}
} // namespace

std::shared_ptr<const StateSnapshot::Elements> StateDocument::elementsFor (const StateSnapshot* previous) const
{
    const auto& state = parameters.state;
    const auto* before = previous != nullptr ? previous->elements.get() : nullptr;
    StateSnapshot::Elements now {
        copyOf (state.getChildWithName (kMapping), before != nullptr ? &before->mapping : nullptr),
        copyOf (state.getChildWithName (kSamples), before != nullptr ? &before->samples : nullptr),
        copyOf (state.getChildWithName (kBank), before != nullptr ? &before->bank : nullptr),
    };
    if (before != nullptr && now.mapping == before->mapping && now.samples == before->samples && now.bank == before->bank)
        return previous->elements;
    return std::make_shared<const StateSnapshot::Elements> (std::move (now));
}

StateSnapshot StateDocument::snapshot (const StateSnapshot* previous)
{
    const Guard guard (lock());
    auto& bank = parts.bank;
    bank.reconcilePending();
    writeMapping();
    if (writeSampleElements)
        writeSampleElements();

    StateSnapshot s;
    StateSnapshot::Values values (rawValues.size());
    for (size_t i = 0; i < rawValues.size(); ++i)
        values[i] = rawValues[i]->load();
    s.parameters = previous != nullptr && *previous->parameters == values ? previous->parameters
                                                                           : std::make_shared<const StateSnapshot::Values> (std::move (values));

    // A pattern whose edit count did not move and that was not the edited one
    // (whose edits the hash sees directly) is not compared at all.
    for (int p = 0; p < PatternBank::kPatterns; ++p)
    {
        const auto* earlier = previous != nullptr ? &previous->patterns[(size_t) p] : nullptr;
        const bool untouched = previous != nullptr && previous->revisions[(size_t) p] == bank.revision (p)
                               && p != bank.currentIndex() && p != previous->current;
        s.patterns[(size_t) p] = blockFor (bank.pattern (p), earlier, untouched);
        s.revisions[(size_t) p] = bank.revision (p);
    }
    s.current = bank.currentIndex();
    s.song = parts.song.song();
    s.songMode = parts.song.songMode();
    s.elements = elementsFor (previous);
    return s;
}

void StateDocument::restoreParameters (const StateSnapshot::Values& values)
{
    for (size_t i = 0; i < ranged.size() && i < values.size(); ++i)
    {
        auto* param = ranged[i];
        if (param->paramID == ParamIds::seqOn || rawValues[i]->load() == values[i])
            continue;
        param->setValueNotifyingHost (param->convertTo0to1 (values[i]));
    }
}

// Each element takes the place of the current one; a missing one goes.
void StateDocument::restoreElements (const StateSnapshot::Elements& elements)
{
    auto& state = parameters.state;
    const std::pair<const juce::Identifier*, const juce::ValueTree*> kinds[] = {
        { &kMapping, &elements.mapping }, { &kSamples, &elements.samples }, { &kBank, &elements.bank } };
    for (const auto& [name, stored] : kinds)
    {
        const auto existing = state.getChildWithName (*name);
        const int place = state.indexOf (existing);
        if (existing.isValid())
            state.removeChild (existing, nullptr);
        if (stored->isValid())
            state.addChild (stored->createCopy(), place, nullptr);
    }
}

void StateDocument::restore (const StateSnapshot& s, const std::function<void()>& putBack)
{
    const MachineWorker::Pause pause (parts.worker);
    const Guard guard (lock());
    restoreParameters (*s.parameters);
    parts.machines.refreshMirrors();
    restoreElements (*s.elements);
    readMapping (MappingDocument::PresetFile::kept);
    placePatterns ([&s] (int p) -> const seq::Pattern& { return *s.patterns[(size_t) p]; }, s.song, s.songMode, s.current);
    if (readSampleElements)
        readSampleElements (MissingSamples::keptMissing);
    parts.machines.clearDefaultsPending();
    if (putBack)
        putBack();
}
} // namespace tarvo
