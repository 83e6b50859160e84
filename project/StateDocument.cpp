#include "project/StateDocument.h"

#include "editing/MidiMapping.h"

namespace tarvo
{
namespace
{
const juce::Identifier kMapping ("mapping");

void setOrRemove (juce::ValueTree& tree, const juce::Identifier& name, bool on)
{
    if (on)
        tree.setProperty (name, 1, nullptr);
    else
        tree.removeProperty (name, nullptr);
}

bool flag (const juce::ValueTree& tree, const char* name, bool whenMissing)
{
    return tree.hasProperty (name) ? (int) tree.getProperty (name) != 0 : whenMissing;
}
} // namespace

StateDocument::StateDocument (juce::AudioProcessorValueTreeState& params, Parts p) : parameters (params), parts (p) {}

void StateDocument::writeMapping()
{
    const std::lock_guard<std::recursive_mutex> guard (stateLock);
    auto mapping = parameters.state.getOrCreateChildWithName (kMapping, nullptr);
    writeMidiMapping (mapping, parts.midiLearn);
    mapping.setProperty ("extended", parts.live.locksOn.load() ? 1 : 0, nullptr);
    mapping.setProperty ("patmode", (int) parts.bank.mode(), nullptr);
    setOrRemove (mapping, "link", parts.links.instanceLinkOn());
    setOrRemove (mapping, "abl", parts.links.abletonLinkOn());
    mapping.setProperty ("lfo", parts.live.lfoOn.load() ? 1 : 0, nullptr);
    mapping.setProperty ("fx", parts.live.fxOn.load() ? 1 : 0, nullptr);
    parts.midiLearn.saveFileIfChanged();
}

void StateDocument::readMapping()
{
    const std::lock_guard<std::recursive_mutex> guard (stateLock);
    const auto mapping = parameters.state.getChildWithName (kMapping);
    parts.live.locksOn.store (flag (mapping, "extended", true));
    parts.bank.restoreMode ((int) mapping.getProperty ("patmode", 0) > 0 ? PatternBank::SEQ : PatternBank::JUMP);
    parts.links.restoreInstanceLink (flag (mapping, "link", false));
    parts.live.lfoOn.store (flag (mapping, "lfo", false));
    parts.live.fxOn.store (flag (mapping, "fx", false));
    parts.links.restoreAbletonLink (flag (mapping, "abl", false));
    readMidiMapping (mapping, parts.midiLearn);
}

void StateDocument::readPatterns() {}

void StateDocument::save (juce::MemoryBlock& destination)
{
    const std::lock_guard<std::recursive_mutex> guard (stateLock);
    writeMapping();
    if (const auto xml = parameters.copyState().createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);
}

void StateDocument::load (const void* data, int size)
{
    const MachineWorker::Pause pause (parts.worker);
    const std::lock_guard<std::recursive_mutex> guard (stateLock);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, size);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType()))
        return;
    parameters.replaceState (juce::ValueTree::fromXml (*xml));
    readMapping();
    readPatterns();
    parts.machines.refreshMirrors();
    parts.machines.clearDefaultsPending();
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
