// The preset reader's fuzz body: bytes written as a preset file and loaded whole.
#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "fuzz/StateReaderEntry.h"
#include "project/PluginProcessor.h"

namespace tarvo::fuzz
{
bool loadPresetBytes (TarvoAudioProcessor& processor, const std::uint8_t* data, std::size_t size)
{
    const auto file = scratchFile ("preset", "fuzz.xml", data, size);
    auto& undo = processor.getUndo();
    const auto hash = undo.editHash();
    const auto snapshot = undo.lastSnapshotHash();
    const auto current = processor.getPresets().currentPreset();
    if (! processor.getPresetLoading().load (file, PresetPart::whole))
        return undo.editHash() == hash && undo.lastSnapshotHash() == snapshot && processor.getPresets().currentPreset() == current;
    return processor.getPresets().currentPreset() == file && ! undo.modified()
           && isWholeDocument (processor.getState().asXml().get());
}
} // namespace tarvo::fuzz
