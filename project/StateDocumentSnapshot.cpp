// Undo snapshots of the state document: taken from the parts, sharing what did
// not change with the step before, and put back as a load of the document would.
#include "project/StateDocument.h"

#include "editing/OwnXmlNames.h"
#include "machines/ParamIds.h"
#include "project/PatternDocument.h"
#include "project/TreeBlocksCount.h"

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

// The root's type and attributes, shared with the earlier block when equal to it.
StateSnapshot::Outline::Tree rootBlock (const juce::ValueTree& root, const StateSnapshot::Outline::Tree* earlier)
{
    if (earlier != nullptr && TreeBlocks::sameAttributes (**earlier, root))
        return *earlier;
    juce::ValueTree bare (root.getType());
    bare.copyPropertiesFrom (root, nullptr);
    return std::make_shared<const juce::ValueTree> (std::move (bare));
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

std::shared_ptr<const StateSnapshot::Outline> StateDocument::keptOutline (const std::shared_ptr<const StateSnapshot::Outline>& before,
                                                                          StateSnapshot::Outline::Tree root,
                                                                          const std::vector<juce::ValueTree>& changed)
{
    std::vector<std::pair<size_t, StateSnapshot::Outline::Child>> differing;
    for (const auto& child : changed)
    {
        const int i = parameters.state.indexOf (child);
        if (i < 0 || (size_t) i >= before->children.size())
            return nullptr;
        const auto& earlier = before->children[(size_t) i];
        StateSnapshot::Outline::Child kept { plainParameter (child, &earlier), nullptr };
        if (kept.parameter < 0)
            kept.tree = blocks.blockFor (child, earlier.tree);
        if (kept.parameter != earlier.parameter || kept.tree != earlier.tree)
            differing.emplace_back ((size_t) i, std::move (kept));
    }
    if (differing.empty() && root == before->root)
        return before;
    auto now = std::make_shared<StateSnapshot::Outline> (*before);
    now->root = std::move (root);
    for (auto& [i, kept] : differing)
        now->children[i] = std::move (kept);
    return now;
}

// The live tree read in place (a parameter's value is read from the parameter): each child
// that is not a parameter's plain element is the block the child had at the last step while
// no change reached it. A tree still marked with the last step's outline is read only where
// a change reached it.
std::shared_ptr<const StateSnapshot::Outline> StateDocument::outlineFor (const StateSnapshot* previous)
{
    const auto& state = parameters.state;
    const auto* before = previous != nullptr ? previous->outline.get() : nullptr;
    StateSnapshot::Outline now;
    now.root = rootBlock (state, before != nullptr ? &before->root : nullptr);
    if (const auto since = blocks.sinceMark(); before != nullptr && since.marked == previous->outline)
        if (auto kept = keptOutline (previous->outline, now.root, since.changed))
            return kept;
    bool same = before != nullptr && now.root == before->root && before->children.size() == (size_t) state.getNumChildren();
    now.children.reserve ((size_t) state.getNumChildren());
    countTreeVisits ((size_t) state.getNumChildren());
    for (int i = 0; i < state.getNumChildren(); ++i)
    {
        const auto child = state.getChild (i);
        const auto* earlier = before != nullptr && (size_t) i < before->children.size() ? &before->children[(size_t) i] : nullptr;
        StateSnapshot::Outline::Child kept { plainParameter (child, earlier), nullptr };
        if (kept.parameter < 0)
            kept.tree = blocks.blockFor (child, earlier != nullptr ? earlier->tree : nullptr);
        same = same && earlier != nullptr && kept.parameter == earlier->parameter && kept.tree == earlier->tree;
        now.children.push_back (std::move (kept));
    }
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
    blocks.mark (s.outline);
    return s;
}

// A document of the step's values and of its elements but the parameters' is given to the
// document hook as a made document is (it changes values and attributes), then read back: a
// value it changed goes into the step, an element it changed becomes the step's block.
StateSnapshot StateDocument::asSaved (StateSnapshot step)
{
    if (! documentMade)
        return step;
    // The hook writes only the instrument's own elements: a host's, however many, stay out.
    // Built back to front, as appending walks the list each time.
    std::vector<juce::XmlElement*> made;
    for (size_t i = 0; i < ranged.size(); ++i)
    {
        auto* element = made.emplace_back (new juce::XmlElement (kParam.toString()));
        element->setAttribute (kId, ranged[i]->paramID);
        element->setAttribute (kValue, (double) (*step.parameters)[i]);
    }
    std::vector<std::pair<size_t, const juce::XmlElement*>> elements; // the outline's child, its element
    const auto& children = step.outline->children;
    for (size_t k = 0; k < children.size(); ++k)
        if (const auto& tree = children[k].tree;
            tree != nullptr && ! tree->hasType (kParam) && XmlNames::isOwn (tree->getType().toString().toStdString()))
            if (auto* element = tree->createXml().release())
                elements.emplace_back (k, made.emplace_back (element));
    juce::XmlElement document (step.outline->root->getType().toString());
    for (auto e = made.rbegin(); e != made.rend(); ++e)
        document.prependChildElement (*e);
    documentMade (document);

    auto values = *step.parameters;
    for (const auto* element : document.getChildWithTagNameIterator (kParam.toString()))
        if (const auto found = parameterIndex.find (element->getStringAttribute (kId)); found != parameterIndex.end())
            values[(size_t) found->second] = (float) element->getDoubleAttribute (kValue);
    if (values != *step.parameters)
        step.parameters = std::make_shared<const StateSnapshot::Values> (std::move (values));

    std::shared_ptr<StateSnapshot::Outline> outline;
    for (const auto& [k, element] : elements)
        if (! element->isEquivalentTo (children[k].tree->createXml().get(), false))
        {
            if (outline == nullptr)
                outline = std::make_shared<StateSnapshot::Outline> (*step.outline);
            outline->children[k].tree = std::make_shared<const juce::ValueTree> (juce::ValueTree::fromXml (*element));
        }
    if (outline != nullptr)
        step.outline = std::move (outline);
    return step;
}

// A tree marked with an outline is brought to the step's in place where it can be; else it
// is built again.
void StateDocument::restoreTree (const std::shared_ptr<const StateSnapshot::Outline>& outline, const StateSnapshot::Values& values)
{
    const auto since = blocks.sinceMark();
    if (since.marked != nullptr
        && placeChildren (*std::static_pointer_cast<const StateSnapshot::Outline> (since.marked), since.changed, *outline))
        placeValues (values);
    else if (! rebuildTree (*outline, values))
        return;
    blocks.mark (outline);
}

// A child the live tree still holds as the step has it is moved into the new tree, not
// copied. The live tree gives its children up from the last, so each comes off its end.
bool StateDocument::rebuildTree (const StateSnapshot::Outline& outline, const StateSnapshot::Values& values)
{
    const float running = rawValues[(size_t) runStateIndex]->load();
    std::vector<bool> placed (ranged.size());
    const auto setValue = [&] (juce::ValueTree& element) {
        if (! element.hasProperty (kId))
            return;
        const auto found = parameterIndex.find (element[kId].toString());
        if (found == parameterIndex.end())
            return;
        const auto i = (size_t) found->second;
        if (i < values.size())
            element.setProperty (kValue, (int) i == runStateIndex ? running : values[i], nullptr);
        placed[i] = true;
    };
    const auto& children = outline.children;
    std::vector<TreeBlocks::Block> wanted (children.size());
    for (size_t k = 0; k < children.size(); ++k)
        wanted[k] = children[k].tree;
    auto taken = blocks.takeChildren (wanted);
    auto tree = outline.root->createCopy();
    std::vector<std::pair<juce::ValueTree, TreeBlocks::Block>> held;
    for (size_t k = 0; k < children.size(); ++k)
    {
        auto element = std::move (taken[k]);
        if (children[k].tree == nullptr)
        {
            element = juce::ValueTree (kParam);
            element.setProperty (kId, ranged[(size_t) children[k].parameter]->paramID, nullptr);
        }
        else if (! element.isValid())
            element = children[k].tree->createCopy();
        setValue (element);
        tree.appendChild (element, nullptr);
        if (children[k].tree != nullptr)
            held.emplace_back (element, children[k].tree);
    }
    // A parameter the outline has no element for (none is so after a save) keeps its place at the end.
    bool whole = true;
    for (size_t i = 0; i < ranged.size() && i < values.size(); ++i)
        if (! placed[i])
        {
            juce::ValueTree element (kParam);
            element.setProperty (kId, ranged[i]->paramID, nullptr);
            setValue (element);
            tree.appendChild (element, nullptr);
            whole = false;
        }
    parameters.replaceState (tree);
    for (auto& [element, block] : held)
        blocks.remember (element, std::move (block));
    return whole && tree.getNumChildren() == (int) children.size();
}

void StateDocument::restore (const StateSnapshot& s, const std::function<void()>& putBack)
{
    const MachineWorker::Pause pause (parts.worker);
    const Guard guard (lock());
    restoreTree (s.outline, *s.parameters);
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
