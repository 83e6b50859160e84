// The clean-up of numbers that are not finite touches only what the state document keeps
// as numbers: names, paths and commands that read like such a number ("Infinity", "NaN",
// "1e999.wav") stay as written on every road (a host's state packed and as text, a preset
// from the bar and from the list, a preset's sample print, a sound listed from a preset
// and saved as a sound file), while every reader of a number still gets a finite one.
#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "project/PresetSampleFiles.h"
#include "project/ProcessorHarness.h"
#include "project/StateHarness.h"
#include "project/StateSanitiser.h"
#include "project/XmlFiles.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Texts that read as numbers that are not finite.
const char* const kTexts[] = { "Infinity", "NaN", "inf", "-Inf", "1e999", "1e999.wav" };

// An attribute at a place of the document: where it is below the root, and whether the
// document keeps a number there.
struct Place
{
    const char* path;
    const char* attribute;
    bool number;
};

const Place kPlaces[] = {
    { "PARAM", "value", true },
    { "PARAM", "id", false },
    { "mapping", "padbase", true },
    { "mapping", "note3", true },
    { "mapping", "key15", true },
    { "mapping", "cc7", true },
    { "mapping", "favori", true },
    { "mapping", "preset", false },
    { "mapping/midimap/m", "note", true },
    { "mapping/midimap/m", "cc", true },
    { "mapping/midimap/m", "c", false },
    { "mapping/midimap/k", "key", true },
    { "mapping/midimap/k", "c", false },
    { "patterns", "current", true },
    { "patterns/pat", "i", true },
    { "patterns/pat/trk", "len", true },
    { "patterns/pat/trk/st", "p", true },
    { "patterns/pat/trk/st/lk", "v", true },
    { "patterns/pat/trk/vm", "t", true },
    { "patterns/song", "n", true },
    { "patterns/song/r", "bpm", true },
    { "samples", "file0", false },
    { "samples", "rel0", false },
    { "bank", "file5", false },
    { "bank", "rel5", false },
    { "presetMatch", "print", false },
    { "x/y", "z", false },
};

juce::XmlElement& elementAt (juce::XmlElement& root, const char* path)
{
    auto* e = &root;
    for (const auto& tag : juce::StringArray::fromTokens (path, "/", ""))
    {
        auto* child = e->getChildByName (tag);
        e = child != nullptr ? child : e->createNewChildElement (tag);
    }
    return *e;
}

juce::File sampleNamed (const juce::String& relative) { return PresetLibrary::sampleFolder().getChildFile (relative); }

// Track 1 plays "rm_play" with a step; its sample lies at the relative path alone (the full
// path is gone), as does bank slot 4's.
juce::String documentText (const juce::String& text, const juce::String& mapping = {})
{
    juce::XmlElement root ("TARVO");
    auto* machine = root.createNewChildElement ("PARAM");
    machine->setAttribute ("id", ParamIds::machineExt (0));
    machine->setAttribute ("value", MachineRegistry::indexOfId ("rm_play") + 1);
    if (mapping.isNotEmpty())
        root.createNewChildElement ("mapping")->setAttribute ("preset", mapping);
    elementAt (root, "patterns/pat/trk/st").setAttribute ("i", 0);
    elementAt (root, "patterns/pat").setAttribute ("i", 0);
    elementAt (root, "patterns/pat/trk").setAttribute ("i", 0);
    auto* samples = root.createNewChildElement ("samples");
    samples->setAttribute ("file0", "/gone/" + text);
    samples->setAttribute ("rel0", text);
    root.createNewChildElement ("bank")->setAttribute ("rel3", text);
    return root.toString();
}

// The load took the sample and the bank slot at the relative path as written.
void expectSamplesTaken (TarvoAudioProcessor& p, const juce::String& text)
{
    EXPECT_EQ (p.getSamples().file (0).getFullPathName(), sampleNamed (text).getFullPathName());
    EXPECT_NE (p.getSamples().sample (0), nullptr);
    EXPECT_EQ (p.getSamples().bankFile (3).getFullPathName(), sampleNamed (text).getFullPathName());
}

void expectSavedAsWritten (const juce::XmlElement* saved, const juce::String& text)
{
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getChildByName ("samples")->getStringAttribute ("rel0"), text);
    EXPECT_EQ (saved->getChildByName ("bank")->getStringAttribute ("rel3"), text);
}

// A preset of its own for each text (the preset lists keep what they read of a file).
juce::File presetOf (const juce::String& text)
{
    return writeText (PresetLibrary::folder().getChildFile ("Texts " + text + ".xml"), documentText (text));
}

juce::String probeOutput (const juce::File& file)
{
    juce::ChildProcess child;
    if (! child.start (juce::StringArray { TARVO_PROBE, "state", file.getFullPathName() }))
        return {};
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    return child.getExitCode() == 0 ? output : juce::String();
}

const TextRoad kRoads[] = {
    { "a host's state, packed",
      [] (const juce::String& text) {
          ProcessorRig rig;
          loadText (rig.p, documentText (text, text));
          EXPECT_EQ (rig.p.getPresets().currentPreset().getFullPathName(),
                     PresetLibrary::folder().getChildFile (text + ".xml").getFullPathName());
          expectSamplesTaken (rig.p, text);
          const auto saved = savedDocument (rig.p);
          expectSavedAsWritten (saved.get(), text);
          EXPECT_EQ (saved->getChildByName ("mapping")->getStringAttribute ("preset"), text);
      } },
    { "a host's state as text, through the probe",
      [] (const juce::String& text) {
          const auto output = probeOutput (writeText (home().getChildFile ("state.xml"), documentText (text, text)));
          const auto saved = output.fromFirstOccurrenceOf ("saved again:\n", false, false);
          const auto document = parseXmlBytes (juce::MemoryBlock (saved.toRawUTF8(), saved.getNumBytesAsUTF8()));
          expectSavedAsWritten (document.get(), text);
          ASSERT_NE (document, nullptr);
          EXPECT_EQ (document->getChildByName ("mapping")->getStringAttribute ("preset"), text);
      } },
    { "a preset from the bar",
      [] (const juce::String& text) {
          ProcessorRig rig;
          ASSERT_TRUE (rig.p.getPresetLoading().load (presetOf (text), PresetPart::whole));
          expectSamplesTaken (rig.p, text);
          expectSavedAsWritten (rig.p.getState().asXml().get(), text);
      } },
    { "a preset from the list",
      [] (const juce::String& text) {
          ProcessorRig rig;
          rig.p.getPresetLoading().setBrowsePositions (-1, -1);
          ASSERT_TRUE (rig.p.getPresetLoading().browse (PresetPart::whole, 1, { presetOf (text) }));
          expectSamplesTaken (rig.p, text);
      } },
    { "a preset's sample print",
      [] (const juce::String& text) {
          juce::MemoryBlock bytes;
          ASSERT_TRUE (presetOf (text).loadFileAsData (bytes));
          std::array<juce::File, TrackSamples::kTracks> files;
          files[0] = sampleNamed (text);
          EXPECT_EQ (presetSamplesPrint (bytes, PresetLibrary::sampleFolder()), std::optional (trackFilesPrint (files)));
      } },
    { "a sound listed from a preset, saved as a sound file and loaded",
      [] (const juce::String& text) {
          ProcessorRig rig;
          const auto preset = presetOf (text);
          const auto list = rig.p.getSoundLists().presetSounds();
          const auto entry = std::find_if (list.begin(), list.end(), [&] (const SoundEntry& e) {
              return e.presetName == preset.getFileNameWithoutExtension();
          });
          ASSERT_NE (entry, list.end());
          EXPECT_EQ (entry->sound->getStringAttribute ("samplerel"), text);
          const juce::File sound (rig.p.getSounds().save (*entry));
          EXPECT_EQ (readXmlFile (sound)->getStringAttribute ("samplerel"), text);
          bool loaded = false;
          rig.p.getSounds().load (sound, 5, &loaded);
          EXPECT_TRUE (loaded);
          EXPECT_EQ (rig.p.getSamples().file (5).getFullPathName(), sampleNamed (text).getFullPathName());
      } },
};
} // namespace

TEST (TextAttributes, OnlyWhatTheDocumentKeepsAsNumbersIsCleaned)
{
    for (const auto* text : { "Infinity", "NaN", " NaN ", "inf", "-Inf", "1e999", "nan(1)", "1e999.wav" })
    {
        juce::XmlElement root ("TARVO");
        for (const auto& place : kPlaces)
            elementAt (root, place.path).setAttribute (place.attribute, text);
        StateSanitiser::sanitiseNumbers (root);
        for (const auto& place : kPlaces)
            EXPECT_EQ (elementAt (root, place.path).getStringAttribute (place.attribute), juce::String (place.number ? "0" : text))
                << place.path << " " << place.attribute << " \"" << text << "\"";
    }
}

TEST (TextAttributes, NamesAndPathsThatReadAsNumbersStayAsWrittenOnEveryRoad)
{
    for (const auto* text : kTexts)
    {
        writeText (PresetLibrary::folder().getChildFile (juce::String (text) + ".xml"), "<TARVO/>");
        writeConstantWav (sampleNamed (text), 0.05, 8000.0, { 0.2f });
    }
    writeConstantWav (sampleNamed ("0"), 0.05, 8000.0, { 0.2f }); // where the load looked for all of them
    for (const auto& road : kRoads)
        for (const auto* text : kTexts)
        {
            SCOPED_TRACE (juce::String (road.name) + ", \"" + text + "\"");
            road.run (text);
        }
}

// The tree takes any child of the root whose "id" names a parameter, whatever its tag.
TEST (TextAttributes, EveryElementNamingAParameterGivesItAFiniteValue)
{
    for (const auto* tag : { "PARAM", "value", "mapping" })
        for (const auto* value : { "nanz", "infinite", "-nan-x", "1e999", "-inf" })
        {
            SCOPED_TRACE (juce::String (tag) + " " + value);
            ProcessorRig rig;
            loadText (rig.p, "<TARVO><" + juce::String (tag) + " id=\"" + ParamIds::masterGain + "\" value=\"" + value + "\"/></TARVO>");
            EXPECT_TRUE (std::isfinite (rig.get (ParamIds::masterGain)));
        }
}
