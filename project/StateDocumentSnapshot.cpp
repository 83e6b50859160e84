// Undo snapshots of the state document: taken from the parts, sharing what did
// not change with the step before, and put back as a load of the document would.
#include "project/StateDocument.h"

#include "machines/ParamIds.h"
#include "project/PatternDocument.h"

namespace tarvo
{
namespace
{
const juce::Identifier kParam ("PARAM");
const juce::Identifier kId ("id");
const juce::Identifier kValue ("value");

const StateSnapshot::PatternBlock& defaultPattern()
{
    static const StateSnapshot::PatternBlock block = std::make_shared<const seq::Pattern>();
    return block;
}

// The same type and attributes in the same order, each of the same kind and value: the
// same text once written.
bool sameAttributes (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (a.getType() != b.getType() || a.getNumProperties() != b.getNumProperties())
        return false;
    for (int i = 0; i < a.getNumProperties(); ++i)
    {
        const auto name = a.getPropertyName (i);
        if (b.getPropertyName (i) != name || ! a[name].equalsWithSameType (b[name]))
            return false;
    }
    return true;
}

// The same attributes and the same children, all the way down (a read document is at
// most XmlReader::kMaxDepth deep).
bool sameTree (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (! sameAttributes (a, b) || a.getNumChildren() != b.getNumChildren())
        return false;
    for (int i = 0; i < a.getNumChildren(); ++i)
        if (! sameTree (a.getChild (i), b.getChild (i)))
            return false;
    return true;
}

StateSnapshot::Outline::Tree treeBlock (juce::ValueTree tree) { return std::make_shared<const juce::ValueTree> (std::move (tree)); }

// The root's type and attributes, shared with the earlier block when equal to it.
StateSnapshot::Outline::Tree rootBlock (const juce::ValueTree& root, const StateSnapshot::Outline::Tree* earlier)
{
    if (earlier != nullptr && sameAttributes (**earlier, root))
        return *earlier;
    juce::ValueTree bare (root.getType());
    bare.copyPropertiesFrom (root, nullptr);
    return treeBlock (bare);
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

int StateDocument::plainParameter (const juce::ValueTree& element, const StateSnapshot::Outline::Child* earlier) const
{
    const int count = element.getNumProperties();
    if (! element.hasType (kParam) || element.getNumChildren() > 0 || count < 1 || count > 2
        || element.getPropertyName (0) != kId || (count == 2 && element.getPropertyName (1) != kValue))
        return -1;
    const auto id = element[kId].toString();
    if (earlier != nullptr && earlier->parameter >= 0 && ranged[(size_t) earlier->parameter]->paramID == id)
        return earlier->parameter;
    const auto found = parameterIndex.find (id);
    return found != parameterIndex.end() ? found->second : -1;
}

// The tree as the framework copies it, its values brought up to date under its own lock.
std::shared_ptr<const StateSnapshot::Outline> StateDocument::outlineFor (const StateSnapshot* previous)
{
    auto copy = parameters.copyState();
    const auto* before = previous != nullptr ? previous->outline.get() : nullptr;
    StateSnapshot::Outline now;
    now.root = rootBlock (copy, before != nullptr ? &before->root : nullptr);
    bool same = before != nullptr && now.root == before->root && before->children.size() == (size_t) copy.getNumChildren();
    for (int i = 0; i < copy.getNumChildren(); ++i)
    {
        const auto child = copy.getChild (i);
        const auto* earlier = before != nullptr && (size_t) i < before->children.size() ? &before->children[(size_t) i] : nullptr;
        StateSnapshot::Outline::Child kept { plainParameter (child, earlier), nullptr };
        if (kept.parameter < 0)
            kept.tree = earlier != nullptr && earlier->tree != nullptr && sameTree (*earlier->tree, child) ? earlier->tree
                                                                                                         : treeBlock (child);
        same = same && earlier != nullptr && kept.parameter == earlier->parameter && kept.tree == earlier->tree;
        now.children.push_back (std::move (kept));
    }
    copy.removeAllChildren (nullptr); // the blocks taken stand alone
    if (same)
        return previous->outline;
    return std::make_shared<const StateSnapshot::Outline> (std::move (now));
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
    s.outline = outlineFor (previous);
    return s;
}

void StateDocument::restoreTree (const StateSnapshot::Outline& outline, const StateSnapshot::Values& values)
{
    const float running = rawValues[(size_t) runStateIndex]->load();
    std::vector<bool> placed (ranged.size());
    const auto setValue = [&] (juce::ValueTree& element) {
        const auto found = parameterIndex.find (element[kId].toString());
        if (found == parameterIndex.end())
            return;
        const auto i = (size_t) found->second;
        if (i < values.size())
            element.setProperty (kValue, (int) i == runStateIndex ? running : values[i], nullptr);
        placed[i] = true;
    };
    auto tree = outline.root->createCopy();
    for (const auto& child : outline.children)
    {
        auto element = child.tree != nullptr ? child.tree->createCopy() : juce::ValueTree (kParam);
        if (child.tree == nullptr)
            element.setProperty (kId, ranged[(size_t) child.parameter]->paramID, nullptr);
        setValue (element);
        tree.appendChild (element, nullptr);
    }
    // A parameter the outline has no element for (none is so after a save) keeps its place at the end.
    for (size_t i = 0; i < ranged.size() && i < values.size(); ++i)
        if (! placed[i])
        {
            juce::ValueTree element (kParam);
            element.setProperty (kId, ranged[i]->paramID, nullptr);
            setValue (element);
            tree.appendChild (element, nullptr);
        }
    parameters.replaceState (tree);
}

void StateDocument::restore (const StateSnapshot& s, const std::function<void()>& putBack)
{
    const MachineWorker::Pause pause (parts.worker);
    const Guard guard (lock());
    restoreTree (*s.outline, *s.parameters);
    parts.machines.refreshMirrors();
    readMapping (MappingDocument::PresetFile::kept);
    placePatterns ([&s] (int p) -> const seq::Pattern& { return *s.patterns[(size_t) p]; }, s.song, s.songMode, s.current);
    if (readSampleElements)
        readSampleElements (MissingSamples::keptMissing);
    parts.machines.clearDefaultsPending();
    if (putBack)
        putBack();
}
} // namespace tarvo
