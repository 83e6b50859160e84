#include "project/StateDocument.h"

#include "editing/DocumentValues.h"
#include "editing/SongDocument.h"
#include "editing/XmlChildren.h"
#include "editing/XmlReader.h"
#include "machines/ParamIds.h"
#include "project/DocumentTree.h"
#include "project/PatternDocument.h"
#include "project/StateSanitiser.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace tarvo
{
namespace
{
const juce::Identifier kMapping ("mapping");
const juce::Identifier kPatterns ("patterns");
const juce::Identifier kParam ("PARAM");
constexpr juce::uint32 kHostFormMagic = 0x21324356; // the framework's packed-XML tag

// The document takes the run state as it is before it is applied: the value the
// audio thread reads never moves, not even for a block. The tree sets every
// element that names the parameter in turn, so each one takes it.
void keepRunState (juce::XmlElement& document, float running)
{
    bool named = false;
    for (auto* child : document.getChildIterator())
        if (child->getStringAttribute ("id") == ParamIds::seqOn)
        {
            child->setAttribute ("value", (double) running);
            named = true;
        }
    if (! named)
    {
        auto* param = document.createNewChildElement (kParam.toString());
        param->setAttribute ("id", ParamIds::seqOn);
        param->setAttribute ("value", (double) running);
    }
}
} // namespace

StateDocument::StateDocument (juce::AudioProcessorValueTreeState& params, Parts p)
    : parameters (params),
      parts (p),
      mapping ({ p.kit, p.live, p.bank, p.links, p.midi, p.midiLearn, p.presets })
{
    for (auto* param : parameters.processor.getParameters())
        if (auto* r = dynamic_cast<juce::RangedAudioParameter*> (param))
        {
            parameterIds.insert (r->paramID);
            parameterIndex.emplace (r->paramID, (int) ranged.size());
            if (r->paramID == ParamIds::seqOn)
                runStateIndex = (int) ranged.size();
            ranged.push_back (r);
            rawValues.push_back (parameters.getRawParameterValue (r->paramID));
        }
}

void StateDocument::pack (const juce::XmlElement& document, juce::MemoryBlock& destination)
{
    juce::AudioProcessor::copyXmlToBinary (document, destination);
}

std::unique_ptr<juce::XmlElement> StateDocument::unpack (const void* data, int size, XmlReader::Outcome* outcome)
{
    if (data == nullptr || size <= 8 || juce::ByteOrder::littleEndianInt (data) != kHostFormMagic)
        return nullptr;
    const auto* bytes = static_cast<const char*> (data);
    const auto stored = (int) juce::jmin ((juce::uint32) (size - 8), juce::ByteOrder::littleEndianInt (bytes + 4));
    // The text ends at a NUL; text that is not UTF-8 is refused before anything decodes it.
    return XmlReader::parseElement (bytes + 8, (size_t) juce::jmax (0, stored), XmlReader::kMaxDepth, outcome);
}

// The tree keeps an empty "patterns" in the element's place: the element itself
// is built from the bank for each document (see asXml), so an edit never
// rebuilds it and a save builds it once.
void StateDocument::writePatterns()
{
    const Guard guard (lock());
    parts.bank.reconcilePending();
    auto& state = parameters.state;
    const auto existing = blocks.childNamed (kPatterns);
    if (existing.isValid() && existing.getNumChildren() == 0 && existing.getNumProperties() == 0)
        return;
    int place = state.indexOf (existing);
    if (place >= 0)
        state.removeChild (place, nullptr);
    else if (const int mappingAt = state.indexOf (blocks.childNamed (kMapping)); mappingAt >= 0)
        place = mappingAt + 1; // the patterns follow the mapping
    state.addChild (juce::ValueTree (kPatterns), place, nullptr);
}

std::unique_ptr<juce::XmlElement> StateDocument::patternsElement()
{
    auto& bank = parts.bank;
    bank.reconcilePending();
    auto patterns = std::make_unique<juce::XmlElement> (kPatterns);
    patterns->setAttribute ("current", bank.currentIndex());
    {
        ChildAppender children (*patterns);
        for (int p = 0; p < PatternBank::kPatterns; ++p)
            children.add (PatternDocument::write (bank.pattern (p), p));
    }
    SongDocument::write (parts.song.song(), parts.song.songMode(), *patterns);
    return patterns;
}

void StateDocument::writeMapping()
{
    const Guard guard (lock());
    auto tree = blocks.childNamed (kMapping);
    if (! tree.isValid())
        tree = parameters.state.getOrCreateChildWithName (kMapping, nullptr);
    mapping.write (tree);
    parts.midiLearn.saveFileIfChanged();
}

void StateDocument::readMapping (MappingDocument::PresetFile preset)
{
    const Guard guard (lock());
    mapping.read (blocks.childNamed (kMapping), preset);
}

void StateDocument::readPatterns (const juce::XmlElement* patterns)
{
    const Guard guard (lock());
    if (patterns != nullptr)
    {
        readBank (*patterns);
        return;
    }
    // A document of the older form keeps every pattern and the current one; its song
    // is the empty song. It takes the hand-over of any other document: a song it ends
    // gives way to the current pattern at once, a pending change goes as there.
    const auto song = SongDocument::read (nullptr);
    placePatterns ([this] (int p) -> const seq::Pattern& { return parts.bank.pattern (p); }, song.song, song.songMode,
                   StateSnapshot::kCurrentKept);
}

void StateDocument::readBank (const juce::XmlElement& patterns)
{
    // The "pat" elements of each pattern, in document order.
    std::array<std::vector<const juce::XmlElement*>, PatternBank::kPatterns> stored;
    for (const auto* child : patterns.getChildIterator())
        if (const int p = document::intAttribute (*child, "i", -1); p >= 0 && p < PatternBank::kPatterns)
            stored[(size_t) p].push_back (child);

    auto scratch = std::make_unique<seq::Pattern>();
    const auto patternAt = [&] (int p) -> const seq::Pattern& {
        *scratch = seq::Pattern {};
        for (const auto* pat : stored[(size_t) p])
            PatternDocument::read (*pat, *scratch);
        return *scratch;
    };
    const auto song = SongDocument::read (&patterns);
    placePatterns (patternAt, song.song, song.songMode,
                   document::clampedInt (patterns, "current", 0, 0, PatternBank::kPatterns - 1));
}

void StateDocument::placePatterns (const std::function<const seq::Pattern& (int)>& patternAt, const seq::Song& song,
                                   bool songMode, int current)
{
    auto& bank = parts.bank;
    bank.reconcilePending();
    if (pendingOnRead == PendingChange::cancelled)
        bank.dropPending();
    // Only patterns that change count as edited.
    for (int p = 0; p < PatternBank::kPatterns; ++p)
        if (const auto& stored = patternAt (p); ! PatternDocument::same (stored, bank.pattern (p)))
        {
            bank.pattern (p) = stored;
            bank.markEdited (p);
            if (patternPlaced)
                patternPlaced (p);
        }
    // A song that plays or placed what plays (its row, its end) gives way at once
    // when the state has song mode off: the current pattern takes over, as in a
    // fresh instance given the state, not as an edit of a pattern that is not playing.
    const bool songEnds = ! songMode && (parts.song.playing() || parts.sequencer.songPlaced.load());
    parts.song.restore (song, songMode);
    if (current != StateSnapshot::kCurrentKept)
        bank.restoreCurrent (current);
    if (songEnds)
        bank.publishAtOnce();
    bank.push();
}

std::unique_ptr<juce::XmlElement> StateDocument::cleaned (const juce::XmlElement& document) const
{
    auto copy = std::make_unique<juce::XmlElement> (document);
    StateSanitiser::sanitiseNumbers (*copy);
    StateSanitiser::dropStrayParams (*copy, parameterIds);
    StateSanitiser::dropRepeatedElements (*copy);
    StateSanitiser::completeMachineParams (*copy);
    return copy;
}

UnreadSamples StateDocument::apply (const juce::XmlElement& document, RunState runState, PendingChange pending)
{
    const Guard guard (lock());
    const juce::ScopedValueSetter<PendingChange> keep (pendingOnRead, pending);
    const auto copy = cleaned (document);
    // The patterns are read from the document itself, the first of them; the tree
    // gets an empty element in their place, and none in the place of the others.
    std::unique_ptr<juce::XmlElement> patterns;
    if (auto* stored = copy->getChildByName (kPatterns))
    {
        int place = 0;
        for (const auto* child : copy->getChildIterator())
        {
            if (child == stored)
                break;
            ++place;
        }
        copy->removeChildElement (stored, false);
        patterns.reset (stored);
        deleteChildrenNamed (*copy, kPatterns.toString());
        copy->insertChildElement (new juce::XmlElement (kPatterns), place);
    }
    if (runState == RunState::kept || parts.sequencer.transportRuns())
        keepRunState (*copy, parameters.getRawParameterValue (ParamIds::seqOn)->load());
    parameters.replaceState (DocumentTree::fromXml (*copy));
    parts.machines.refreshMirrors();
    readMapping();
    readPatterns (patterns.get());
    UnreadSamples unread;
    if (readSampleElements)
        unread = readSampleElements (MissingSamples::searched);
    parts.machines.clearDefaultsPending();
    return unread;
}

void StateDocument::ensureParams (juce::ValueTree& copy)
{
    std::map<juce::String, juce::ValueTree> byId;
    for (auto child : copy)
        if (child.hasType (kParam))
            byId.emplace (child.getProperty ("id").toString(), child);
    for (auto* param : parameters.processor.getParameters())
    {
        auto* r = dynamic_cast<juce::RangedAudioParameter*> (param);
        if (r == nullptr)
            continue;
        auto& child = byId[r->paramID];
        if (! child.isValid())
        {
            child = juce::ValueTree (kParam);
            child.setProperty ("id", r->paramID, nullptr);
            copy.appendChild (child, nullptr);
        }
        child.setProperty ("value", parameters.getRawParameterValue (r->paramID)->load(), nullptr);
    }
}

void StateDocument::writeDocument()
{
    writeMapping();
    writePatterns();
    if (writeSampleElements)
        writeSampleElements();
}

std::unique_ptr<juce::XmlElement> StateDocument::asXml (PatternContent content)
{
    const Guard guard (lock());
    writeDocument();
    auto copy = parameters.copyState();
    ensureParams (copy);
    auto xml = copy.createXml();
    if (auto* placeholder = xml->getChildByName (kPatterns); placeholder != nullptr && content == PatternContent::whole)
        xml->replaceChildElement (placeholder, patternsElement().release());
    else if (placeholder != nullptr)
        placeholder->setAttribute ("current", parts.bank.currentIndex());
    if (documentMade)
        documentMade (*xml);
    return xml;
}

void StateDocument::save (juce::MemoryBlock& destination)
{
    if (const auto xml = asXml())
        pack (*xml, destination);
}

void StateDocument::load (const void* data, int size, RunState runState)
{
    const MachineWorker::Pause pause (parts.worker);
    {
        const Guard guard (lock());
        const auto xml = unpack (data, size);
        if (xml == nullptr || ! xml->hasTagName (parameters.state.getType().toString()))
            return;
        if (hostLoadStarts)
            hostLoadStarts (*xml);
        apply (*xml, runState);
        if (hostLoadEnds)
            hostLoadEnds (data, size);
    }
    // The next block of a prepared instrument, live or offline, plays the
    // machines the load asks for: their pairs are handed over before it returns.
    if (parts.kit.getSampleRate() > 0.0)
        parts.machines.servicePass();
}

bool StateDocument::hasPatterns (const juce::XmlElement& document)
{
    return document.getChildByName (kPatterns) != nullptr;
}

juce::String StateDocument::asXmlText()
{
    juce::MemoryBlock packed;
    save (packed);
    const auto xml = unpack (packed.getData(), (int) packed.getSize());
    return xml != nullptr ? xml->toString() : juce::String();
}

void StateDocument::setExtended (bool on)
{
    parts.live.locksOn.store (on);
    writeMapping();
}

void StateDocument::setLfoActive (bool on)
{
    parts.live.lfoOn.store (on);
    writeMapping();
}

void StateDocument::setFxActive (bool on)
{
    parts.live.fxOn.store (on);
    writeMapping();
}
} // namespace tarvo
