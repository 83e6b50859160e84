// The preset reader's fuzz body: bytes written as a preset file and loaded whole.
#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "project/PluginProcessor.h"

namespace tarvo::fuzz
{
namespace
{
juce::File writePresetFile (const std::uint8_t* data, std::size_t size)
{
    const auto file = freshScratchFolder ("preset").getChildFile ("fuzz.xml");
    juce::FileOutputStream out (file);
    out.write (data, size);
    return file;
}

// The state after a load saves as a whole document: mapping and every pattern.
bool wholeState (TarvoAudioProcessor& processor)
{
    const auto xml = processor.getState().asXml();
    if (xml == nullptr || ! xml->hasTagName ("TARVO") || xml->getChildByName ("mapping") == nullptr)
        return false;
    const auto* patterns = xml->getChildByName ("patterns");
    return patterns != nullptr && patterns->getNumChildElements() >= PatternBank::kPatterns;
}
} // namespace

bool loadPresetBytes (TarvoAudioProcessor& processor, const std::uint8_t* data, std::size_t size)
{
    const auto file = writePresetFile (data, size);
    auto& undo = processor.getUndo();
    const auto hash = undo.editHash();
    const auto snapshot = undo.lastSnapshotHash();
    const auto current = processor.getPresets().currentPreset();
    if (! processor.getPresetLoading().load (file, PresetPart::whole))
        return undo.editHash() == hash && undo.lastSnapshotHash() == snapshot && processor.getPresets().currentPreset() == current;
    return processor.getPresets().currentPreset() == file && ! undo.modified() && wholeState (processor);
}
} // namespace tarvo::fuzz
