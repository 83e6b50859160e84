// The preset reader's fuzz body: bytes written as a preset file, read as the preset
// lists read it, and loaded whole.
#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "fuzz/StateReaderEntry.h"
#include "project/PluginProcessor.h"
#include "project/PresetDigest.h"
#include "project/PresetSampleFiles.h"
#include "project/SoundDocument.h"
#include "project/StateSanitiser.h"
#include "project/XmlFiles.h"

namespace tarvo::fuzz
{
namespace
{
bool markOf (const juce::XmlElement& document)
{
    const auto* mapping = document.getChildByName ("mapping");
    return mapping != nullptr && mapping->getIntAttribute ("favori") != 0;
}

bool sameSounds (const juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& whole, const PresetDigest& digest)
{
    for (int t = 0; t < ParamIds::kTracks; ++t)
    {
        bool wholeIdle = false, digestIdle = false;
        const auto a = SoundDocument::ofStateTrack (parameters, whole, t, &wholeIdle);
        const auto b = SoundDocument::ofStateTrack (parameters, *digest.document, t, digest.stepTracks, &digestIdle);
        if ((a == nullptr) != (b == nullptr) || (a != nullptr && (wholeIdle != digestIdle || a->toString() != b->toString())))
            return false;
    }
    return true;
}

// The preset lists read any file; where the whole parse reads it, they read the same
// of the document as the framework's writer writes it back (the form presets have;
// the parser's leniency with malformed markup is not theirs to follow).
bool listsReadAsTheParse (const juce::AudioProcessorValueTreeState& parameters, const juce::File& file)
{
    readPresetDigest (file);
    readFavouriteMark (file);
    const auto parsed = readXmlFile (file);
    if (parsed == nullptr)
        return true;
    const auto text = parsed->toString();
    const auto written = scratchFile ("preset", "written.xml", text.toRawUTF8(), text.getNumBytesAsUTF8());
    auto whole = readXmlFile (written);
    if (whole == nullptr)
        return true;
    const auto digest = readPresetDigest (written);
    const bool mark = markOf (*whole);
    StateSanitiser::sanitiseNumbers (*whole);
    StateSanitiser::completeMachineParams (*whole);
    return digest.document != nullptr && digest.favourite == mark && readFavouriteMark (written) == mark
           && digest.stepTracks == SoundDocument::stepTracks (*whole) && sameSounds (parameters, *whole, digest);
}

// The print of where the file's samples resolve, read from its bytes alone, answers only
// for a file the load takes, and then names the files the load put on the tracks.
bool printIsTheLoad (const std::optional<std::uint64_t>& print, bool loaded, TarvoAudioProcessor& processor)
{
    if (! loaded)
        return ! print;
    return ! print || *print == trackFilesPrint (processor.getSamples().trackFiles());
}
} // namespace

bool loadPresetBytes (TarvoAudioProcessor& processor, const std::uint8_t* data, std::size_t size)
{
    const auto file = scratchFile ("preset", "fuzz.xml", data, size);
    if (! listsReadAsTheParse (processor.getParameterTree(), file))
        return false;
    auto& undo = processor.getUndo();
    const auto hash = undo.editHash();
    const auto snapshot = undo.lastSnapshotHash();
    const auto current = processor.getPresets().currentPreset();
    const auto print = presetSamplesPrint (juce::MemoryBlock (data, size), PresetLibrary::sampleFolder());
    if (! processor.getPresetLoading().load (file, PresetPart::whole))
        return printIsTheLoad (print, false, processor) && undo.editHash() == hash && undo.lastSnapshotHash() == snapshot
               && processor.getPresets().currentPreset() == current;
    return processor.getPresets().currentPreset() == file && ! undo.modified()
           && isWholeDocument (processor.getState().asXml().get()) && printIsTheLoad (print, true, processor);
}
} // namespace tarvo::fuzz
