// The texts the PROJECT page draws: the preset and browse lines, the pattern
// and track cells and the save summary.
#include "machines/MachineRegistry.h"
#include "machines/ValueTexts.h"
#include "ui/project/PresetsTexts.h"

#include "project/PluginProcessor.h"
#include "ui/project/ProjectSummary.h"

namespace tarvo::ui::project
{
namespace
{
constexpr int kSampleLabelChars = 14;

// The 1-based browse position of a part among n presets.
int browsePlace (int position, int n) { return position < 0 ? 1 : std::min (position, n - 1) + 1; }

const char* onOff (bool on) { return on ? "ON" : "OFF"; }
} // namespace

PresetsTexts::PresetsTexts (TarvoAudioProcessor& p, const PresetList& list) : processor (p), presets (list) {}

juce::String PresetsTexts::presetLine() const
{
    const auto file = processor.getPresets().currentPreset();
    // The empty file means no current preset. Returning here also keeps the modified mark off a
    // line that names no file.
    if (file == juce::File())
        return "PRESET  UNTITLED -- nothing loaded or saved yet";
    return "PRESET  " + file.getFileNameWithoutExtension() + (processor.getUndo().modified() ? " *" : "");
}

juce::String PresetsTexts::browseLine() const
{
    const int n = presets.files().size();
    // Returning early also keeps n - 1 in browsePlace from going below 0.
    if (n == 0)
        return "KIT - / PAT -";
    const auto& loading = processor.getPresetLoading();
    // Positions count from 0 and are shown from 1: among 5 presets position 2 reads 3, a negative
    // one reads 1, and 7 is held at 5.
    return "ARROWS  KIT " + juce::String (browsePlace (loading.kitPosition(), n)) + " / PAT "
           + juce::String (browsePlace (loading.patternPosition(), n)) + "  OF " + juce::String (n);
}

juce::String PresetsTexts::patternCellText (int pattern) const
{
    auto& bank = processor.getPatterns();
    // Keeps the pattern from being edited while its hits are counted. paintPatternCells already
    // holds this lock when it calls, which works because the mutex is recursive.
    const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
    const int hits = patternHits (bank.pattern (pattern));
    return PatternBank::patternName (pattern) + "  " + (hits >= 1 ? juce::String (hits) + " HITS" : juce::String ("--"));
}

juce::String PresetsTexts::trackCellText (int track) const
{
    const int machine = processor.getMachines().requested (juce::jlimit (0, TarvoAudioProcessor::kTracks - 1, track));
    // trackName is given a number counted from 1. Padding to three characters gives shorter names
    // the same length, so the machine codes start at the same character.
    auto text = juce::String (texts::trackName (track + 1)).paddedRight (' ', 3) + "  " + MachineRegistry::get (machine).code;
    // A track without a label adds nothing, not even the gap; longer labels are cut to 14
    // characters.
    if (const auto label = processor.getSamples().label (track); label.isNotEmpty())
        text << "  " << label.substring (0, kSampleLabelChars);
    return text;
}

juce::StringArray PresetsTexts::summaryLines() const
{
    const auto s = summarise (processor, usedPatterns);
    const juce::String file = s.file == juce::File() ? juce::String ("NEW DATED FILE")
                                                     : s.file.getFileName() + (s.modified ? "  * modified" : "");
    return { "FILE  " + file,
             "SAVE WRITES THE WHOLE STATE:",
             "kit " + juce::String (s.tracks) + " tracks, " + juce::String (s.patternsUsed)
                 + (s.patternsUsed == 1 ? " pattern used" : " patterns used"),
             "MIDI map, LFO " + juce::String (onOff (s.lfo)) + ", MASTER FX " + onOff (s.fx) };
}
} // namespace tarvo::ui::project
