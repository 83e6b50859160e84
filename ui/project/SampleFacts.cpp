/*
 * Gathers what the SAMPLES page shows of a track or a bank slot into plain structs. The views call
 * these readers while they paint and hand the results to sampletexts, which therefore needs no
 * access to the processor.
 */
#include "ui/project/SampleFacts.h"

#include "machines/MachineRegistry.h"
#include "project/PluginProcessor.h"
#include "project/PresetFolders.h"

namespace tarvo::ui::project
{
namespace
{
juce::String machineParamText (TarvoAudioProcessor& p, int track, int k)
{
    auto* parameter = p.getParameterTree().getParameter (ParamIds::machineParam (track, k));
    return parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String ("?");
}
} // namespace

TrackSampleFacts readTrackFacts (TarvoAudioProcessor& p, int track)
{
    TrackSampleFacts f;
    f.track = track;
    const int machine = p.getMachines().requested (track);
    f.machineCode = MachineRegistry::get (machine).code;
    f.service = MachineRegistry::isService (machine);
    f.playsSample = MachineRegistry::playsSample (machine);
    auto& samples = p.getSamples();
    // One call fills both the file and the decoded sample, so the two come from the same read.
    std::tie (f.file, f.sample) = samples.fileAndSample (track);
    f.label = samples.label (track);
    // k counts from 0, so 4 and 5 are the machine's fifth and sixth parameters; sampleCell shows
    // them for a service machine.
    f.source = machineParamText (p, track, 4);
    f.destination = machineParamText (p, track, 5);
    f.takes = p.getTakes().takesOfTrack (presetFolderPath(), track);
    return f;
}

BankSlotFacts readBankFacts (TarvoAudioProcessor& p, int slot)
{
    return { slot, p.getSamples().bankFile (slot), p.getSamples().bankSample (slot) };
}

juce::Array<int> tracksPlayingSlot (TarvoAudioProcessor& p, int slot)
{
    juce::Array<int> tracks;
    // Several tracks may play one slot, so the search goes through them all.
    for (int t = 0; t < TarvoAudioProcessor::kTracks; ++t)
        if (p.getSamples().bankSlotOf (t) == slot)
            tracks.add (t);
    return tracks;
}
} // namespace tarvo::ui::project
