// Elements a load reads once, written more than once: the first of a name is the one read,
// the save after the load holds what was read and nothing of the others, a load of that
// save saves the same again, and the preset lists and the sample print read what the load
// reads. On every road a document takes: a host state, a preset, a preset's PATTERNS, an
// undo step after a host state.
#include "project/PresetDigest.h"
#include "project/PresetSampleFiles.h"
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
enum class Road
{
    hostState,
    preset,
    presetPatterns,
    undoStep,
};

struct Form
{
    const char* name;
    juce::String repeated; // the root's children, some element written more than once
    juce::String readAs;   // the same read as it is meant to be: the first of each name
    bool patterns = false; // the form lies in "patterns" (a PATTERNS load takes it)
};

juce::File sampleNamed (const char* name)
{
    return PresetLibrary::sampleFolder().getChildFile (juce::String ("repeats/") + name + ".wav");
}

juce::String path (const char* name) { return sampleNamed (name).getFullPathName(); }

std::vector<Form> forms()
{
    const auto first = path ("first"), later = path ("later"), last = path ("last");
    return {
        { "three banks, the first empty", "<bank/><bank file0=\"" + later + "\"/><bank file0=\"" + last + "\"/>", "<bank/>" },
        { "two banks", "<bank file0=\"" + first + "\"/><bank file0=\"" + later + "\" file3=\"" + last + "\"/>",
          "<bank file0=\"" + first + "\"/>" },
        { "two samples", "<samples file0=\"" + first + "\"/><samples file0=\"" + later + "\" file1=\"" + last + "\"/>",
          "<samples file0=\"" + first + "\"/>" },
        { "two mappings", "<mapping lfo=\"1\" fx=\"1\" favori=\"1\"/><mapping lfo=\"0\" fx=\"0\" favori=\"0\" reloadquoi=\"2\"/>",
          "<mapping lfo=\"1\" fx=\"1\" favori=\"1\"/>" },
        { "two links tables in the mapping",
          "<mapping lfo=\"1\"><midimap><m c=\"first\" note=\"60\"/></midimap><midimap><m c=\"later\" note=\"61\"/>"
          "<k c=\"later\" key=\"75\"/></midimap></mapping>",
          "<mapping lfo=\"1\"><midimap><m c=\"first\" note=\"60\"/></midimap></mapping>" },
        { "two patterns",
          "<patterns current=\"3\"><pat i=\"0\"><trk i=\"1\"><st i=\"2\"/></trk></pat></patterns>"
          "<patterns current=\"5\"><pat i=\"0\"><trk i=\"4\" len=\"9\"><st i=\"6\"/></trk></pat><song n=\"2\" on=\"1\"/></patterns>",
          "<patterns current=\"3\"><pat i=\"0\"><trk i=\"1\"><st i=\"2\"/></trk></pat></patterns>", true },
        { "two songs in the patterns",
          "<patterns><song n=\"2\"><r i=\"0\" p=\"3\"/><r i=\"1\" p=\"4\"/></song><song n=\"3\"><r i=\"0\" p=\"9\"/></song></patterns>",
          "<patterns><song n=\"2\"><r i=\"0\" p=\"3\"/><r i=\"1\" p=\"4\"/></song></patterns>", true },
        // Patterns, tracks and steps of one index add to each other, the later values winning.
        { "a pattern index twice",
          "<patterns><pat i=\"2\"><trk i=\"0\" len=\"5\"><st i=\"1\"/></trk></pat><pat i=\"2\"><trk i=\"0\" len=\"7\"/>"
          "<trk i=\"3\"><st i=\"4\" v=\"0.5\"/><st i=\"4\" v=\"0.25\"/></trk></pat></patterns>",
          "<patterns><pat i=\"2\"><trk i=\"0\" len=\"7\"><st i=\"1\"/></trk><trk i=\"3\"><st i=\"4\" v=\"0.25\"/></trk></pat></patterns>",
          true },
        // The framework takes any child naming a parameter by its "id" as that parameter.
        { "a parameter's id on another element",
          "<PARAM id=\"master_gain\" value=\"-6\"/><x id=\"master_gain\" value=\"-20\"/><PARAM id=\"master_gain\" value=\"-12\"/>",
          "<PARAM id=\"master_gain\" value=\"-6\"/><x value=\"-20\"/>" },
    };
}

juce::File presetFile() { return PresetLibrary::folder().getChildFile ("Repeats.xml"); }

// An instance made after this reads no global MIDI file: one load's links would reach the next.
void forgetGlobalFiles()
{
    for (const char* name : { "MidiLearn.xml", "Shortcuts.xml" })
        PresetLibrary::folder().getChildFile (name).deleteFile();
}

// On an instance made after forgetGlobalFiles.
void loadOn (Road road, ProcessorRig& rig, const juce::String& text)
{
    auto& p = rig.p;
    if (road == Road::hostState || road == Road::undoStep)
    {
        const auto packed = packedRaw (text);
        p.setStateInformation (packed.getData(), (int) packed.getSize());
        if (road == Road::hostState)
            return;
        rig.tick(); // the history takes the load
        rig.set (ParamIds::masterGain, 3.0f);
        p.getUndo().captureSnapshot();
        ASSERT_TRUE (p.getUndo().undo());
        return;
    }
    ASSERT_TRUE (writeText (presetFile(), text).existsAsFile());
    ASSERT_TRUE (p.getPresetLoading().load (presetFile(), road == Road::preset ? PresetPart::whole : PresetPart::patterns));
}

// The document a fresh instance saves after the text came in by the road.
juce::String savedAfter (Road road, const juce::String& text)
{
    forgetGlobalFiles();
    ProcessorRig rig;
    loadOn (road, rig, text);
    const auto saved = rig.p.getState().asXml();
    return saved != nullptr ? saved->toString() : juce::String();
}

const char* nameOf (Road road)
{
    switch (road)
    {
        case Road::hostState: return "host state";
        case Road::preset: return "preset";
        case Road::presetPatterns: return "PATTERNS of a preset";
        case Road::undoStep: return "undo step after a host state";
    }
    return "";
}

void writeSamples()
{
    for (const char* name : { "first", "later", "last" })
        writeConstantWav (sampleNamed (name), 0.05, 8000.0, { 0.2f });
}

std::uint32_t tracksWithSteps (PatternBank& bank)
{
    std::uint32_t tracks = 0;
    for (int p = 0; p < PatternBank::kPatterns; ++p)
        for (int t = 0; t < seq::kTracks; ++t)
            for (const auto& step : bank.pattern (p).tracks[t].steps)
                if (step.trig == 1)
                    tracks |= 1u << t;
    return tracks;
}
} // namespace

TEST (RepeatedElements, TheFirstOfANameIsReadAndTheSaveHoldsOnlyIt)
{
    writeSamples();
    for (const auto road : { Road::hostState, Road::preset, Road::presetPatterns, Road::undoStep })
        for (const auto& form : forms())
        {
            if (road == Road::presetPatterns && ! form.patterns)
                continue;
            SCOPED_TRACE (juce::String (nameOf (road)) + ": " + form.name);
            const auto saved = savedAfter (road, document (form.repeated));
            const auto meant = savedAfter (road, document (form.readAs));
            ASSERT_TRUE (saved.isNotEmpty() && meant.isNotEmpty());
            EXPECT_TRUE (saved == meant) << "read, then saved, as the document of the first alone: " << firstDifference (saved, meant);
            const auto again = savedAfter (road, saved);
            EXPECT_TRUE (again == saved) << "loaded and saved again: " << firstDifference (again, saved);
        }
}

// A bank slot left empty by the first of three "bank" elements stays empty through a save
// and a load, and so does an undo step back to the loaded state.
TEST (RepeatedElements, ABankSlotTheFirstBankLeavesEmptyStaysEmpty)
{
    writeSamples();
    const auto text = document (forms()[0].repeated);
    for (const auto road : { Road::hostState, Road::preset, Road::undoStep })
    {
        SCOPED_TRACE (nameOf (road));
        forgetGlobalFiles();
        ProcessorRig rig;
        loadOn (road, rig, text);
        EXPECT_EQ (rig.p.getSamples().bankFile (0), juce::File());
        forgetGlobalFiles();
        ProcessorRig again;
        loadOn (road, again, rig.p.getState().asXml()->toString());
        EXPECT_EQ (again.p.getSamples().bankFile (0), juce::File()) << "a later bank came back with the save";
    }
}

// What the preset lists and the sample print read of a preset file is what its load reads.
TEST (RepeatedElements, TheListsAndTheSamplePrintReadWhatTheLoadReads)
{
    writeSamples();
    for (const auto& form : forms())
    {
        SCOPED_TRACE (form.name);
        forgetGlobalFiles();
        ProcessorRig rig;
        loadOn (Road::preset, rig, document (form.repeated));
        const auto digest = readPresetDigest (presetFile());
        ASSERT_NE (digest.document, nullptr);
        EXPECT_EQ (digest.favourite, rig.p.getPresets().favouriteOn());
        EXPECT_EQ (readFavouriteMark (presetFile()), rig.p.getPresets().favouriteOn());
        EXPECT_EQ (digest.stepTracks, tracksWithSteps (rig.p.getPatterns()));
        juce::MemoryBlock bytes;
        ASSERT_TRUE (presetFile().loadFileAsData (bytes));
        const auto print = presetSamplesPrint (bytes, PresetLibrary::sampleFolder());
        if (form.repeated.contains ("<samples"))
        {
            ASSERT_TRUE (print.has_value()) << "the load reads one \"samples\" element";
        }
        if (print)
        {
            EXPECT_EQ (*print, trackFilesPrint (rig.p.getSamples().trackFiles()));
        }
    }
}
