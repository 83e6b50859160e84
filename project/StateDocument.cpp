// The state document in its minimal form: the parameters ("PARAM", written by
// the parameter tree) and the "mapping" element with the pad notes and the
// engine switches. Patterns, song and samples are not stored yet.
#include "engine/PluginProcessor.h"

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

void TarvoAudioProcessor::writeMappingToState()
{
    const std::lock_guard<std::recursive_mutex> lock (stateMutex);
    auto mapping = apvts.state.getOrCreateChildWithName (kMapping, nullptr);
    for (int t = 0; t < kTracks; ++t)
        mapping.setProperty ("note" + juce::String (t), kit.noteOfSlot (t), nullptr);
    mapping.setProperty ("extended", locksOn.load() ? 1 : 0, nullptr);
    mapping.setProperty ("patmode", patternMode.load(), nullptr);
    setOrRemove (mapping, "link", linkOn.load());
    setOrRemove (mapping, "abl", ablOn.load());
    mapping.setProperty ("lfo", lfoOn.load() ? 1 : 0, nullptr);
    mapping.setProperty ("fx", fxOn.load() ? 1 : 0, nullptr);

    if (const auto text = texteMidiLearn(); text != midiLearnTextLast)
        if (presetDirectory().getChildFile ("MidiLearn.xml").replaceWithText (text))
            midiLearnTextLast = text;
}

void TarvoAudioProcessor::readMappingFromState()
{
    const std::lock_guard<std::recursive_mutex> lock (stateMutex);
    const auto mapping = apvts.state.getChildWithName (kMapping);
    for (int t = 0; t < kTracks; ++t)
        if (const auto key = "note" + juce::String (t); mapping.hasProperty (key))
            kit.setNote (t, juce::jlimit (0, 127, (int) mapping.getProperty (key)));
    locksOn.store (flag (mapping, "extended", true));
    patternMode.store ((int) mapping.getProperty ("patmode", 0) > 0 ? SEQ : JUMP);
    linkOn.store (flag (mapping, "link", false));
    lfoOn.store (flag (mapping, "lfo", false));
    fxOn.store (flag (mapping, "fx", false));

    const bool abl = flag (mapping, "abl", false);
    if (abl != ablOn.load())
    {
        ablOn.store (abl);
        linkJoinTicks = abl ? tarvo::kLinkJoinTicks : 0;
        linkSync.setEnabled (abl && linkDisponible() && ! linkOverride);
    }
}

void TarvoAudioProcessor::readPatternsFromState() {}

void TarvoAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const std::lock_guard<std::recursive_mutex> lock (stateMutex);
    writeMappingToState();
    if (const auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void TarvoAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const PauseServant pause (*this);
    const std::lock_guard<std::recursive_mutex> lock (stateMutex);
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType()))
        return;
    apvts.replaceState (juce::ValueTree::fromXml (*xml));
    readMappingFromState();
    readPatternsFromState();
    refreshMachineMirrors();
    for (auto& mark : loadDefaultsOnSwap)
        mark.store (false);
}
