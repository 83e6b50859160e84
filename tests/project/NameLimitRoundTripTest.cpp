// Documents near the limit on different names, loaded, saved and loaded again. A save
// writes the instrument's own names beside those it loaded, and the second load gets what
// the first did: on a host's road, packed and as text through the probe, and on the preset
// road, where the save writes the file.
#include "project/PatternDocument.h"
#include "project/ProbeState.h"
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"
#include "project/UnknownNames.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Unknown names, to one past what the old count took once a save added the instrument's own.
constexpr int kUnknownNames[] = { 200, 3800, 4050, 4096 };
constexpr float kTempo = 133.0f;

// A few names of the instrument's own (a tempo, a pattern with a step) and the crowd.
juce::String crowdedDocument (int unknown)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TARVO><PARAM id=\"seq_bpm\" value=\"133\"/>"
           "<patterns current=\"2\"><pat i=\"2\"><trk i=\"3\" len=\"12\"><st i=\"5\" v=\"0.5\"/></trk></pat></patterns>"
           + unknownNames (unknown) + "</TARVO>\n";
}

float tempo (TarvoAudioProcessor& p) { return p.getParameterTree().getRawParameterValue (ParamIds::seqBpm)->load(); }

// Whether the host's state replaced the tree (a refused one leaves it).
bool loadsPacked (TarvoAudioProcessor& p, const juce::MemoryBlock& state)
{
    const auto tree = p.getParameterTree().state;
    p.setStateInformation (state.getData(), (int) state.getSize());
    return p.getParameterTree().state != tree;
}

juce::String savedText (TarvoAudioProcessor& p)
{
    const auto document = savedDocument (p);
    return document != nullptr ? document->toString() : juce::String();
}

void expectSameState (TarvoAudioProcessor& first, TarvoAudioProcessor& second)
{
    EXPECT_FLOAT_EQ (tempo (second), tempo (first));
    EXPECT_EQ (second.getPatterns().currentIndex(), first.getPatterns().currentIndex());
    for (int i = 0; i < PatternBank::kPatterns; ++i)
        EXPECT_TRUE (PatternDocument::same (second.getPatterns().pattern (i), first.getPatterns().pattern (i))) << "pattern " << i;
    const auto a = savedText (first), b = savedText (second);
    EXPECT_TRUE (a == b) << firstDifference (a, b);
}

const TextRoad kRoads[] = {
    { "a host's state, packed",
      [] (const juce::String& text) {
          ProcessorRig first;
          ASSERT_TRUE (loadsPacked (first.p, packedRaw (text))) << "the first load refused it";
          EXPECT_FLOAT_EQ (tempo (first.p), kTempo);
          juce::MemoryBlock saved;
          first.p.getStateInformation (saved);
          ProcessorRig second;
          ASSERT_TRUE (loadsPacked (second.p, saved)) << "its save did not load back";
          expectSameState (first.p, second.p);
      } },
    { "a host's state as text, through the probe",
      [] (const juce::String& text) {
          const auto saved = probeSaved (writeText (home().getChildFile ("state.xml"), text));
          ASSERT_TRUE (saved.contains ("id=\"seq_bpm\" value=\"133.0\"")) << saved.getLastCharacters (300);
          const auto again = probeSaved (writeText (home().getChildFile ("saved.xml"), saved));
          EXPECT_TRUE (again == saved) << firstDifference (saved, again);
      } },
    { "a preset",
      [] (const juce::String& text) {
          ProcessorRig first;
          const auto preset = writeText (PresetLibrary::folder().getChildFile ("Crowd.xml"), text);
          ASSERT_TRUE (first.p.getPresetLoading().load (preset, PresetPart::whole)) << "the first load refused it";
          EXPECT_FLOAT_EQ (tempo (first.p), kTempo);
          auto outcome = PresetSaving::Naming::failed;
          const juce::File saved (first.p.getPresetSaving().saveNamed ("Crowd again", &outcome));
          ASSERT_EQ (outcome, PresetSaving::Naming::done) << PresetSaving::describe (outcome);
          ProcessorRig second;
          ASSERT_TRUE (second.p.getPresetLoading().load (saved, PresetPart::whole)) << "the saved preset did not load";
          expectSameState (first.p, second.p);
      } },
};
} // namespace

TEST (NameLimitRoundTrip, WhatALoadAcceptsItsSaveLoadsBackWhole)
{
    for (const auto& road : kRoads)
        for (const int unknown : kUnknownNames)
        {
            SCOPED_TRACE (juce::String (road.name) + ", " + juce::String (unknown) + " unknown names");
            PresetLibrary::folder().deleteRecursively(); // the presets of the row before
            road.run (crowdedDocument (unknown));
        }
}
