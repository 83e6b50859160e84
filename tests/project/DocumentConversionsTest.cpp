// Documents whose attribute names begin with "base64:", which the framework's own
// conversion of an element to a tree reads as binary data of whatever size the text
// states ("-1" asks for all the memory there is, "20000000" for 20 MB), on every road
// that builds the state's tree from a document: a host's state packed and as text, a
// preset from the bar and from the list, a preset's sample print and the versions a save
// keeps. Each loads, and what it saves keeps the attribute exactly as it was written.
// Documents of more different names, besides the instrument's own, than any stored one
// are refused with a message.
#include "editing/XmlNames.h"
#include "editing/XmlReader.h"
#include "project/PresetSampleFiles.h"
#include "project/PresetVersions.h"
#include "project/ProcessorHarness.h"
#include "project/ProbeState.h"
#include "project/StateHarness.h"
#include "project/UnknownNames.h"
#include "project/XmlFiles.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
struct Form
{
    const char* name;
    const char* tag; // "samples", or "x" for an element of its own
    const char* attribute;
    juce::String value;
};

std::vector<Form> forms()
{
    return {
        { "a size no memory holds", "x", "base64:a", "-1.A" },
        { "a size no memory holds, on the samples", "samples", "base64:file0", "-1.A" },
        { "a size of 20 MB", "x", "base64:b", "20000000.A" },
        { "the encoding of a path", "samples", "base64:file1", juce::MemoryBlock ("/x.wav", 6).toBase64Encoding() },
    };
}

juce::String attribute (const Form& f) { return juce::String (f.attribute) + "=\"" + f.value + "\""; }

bool onSamples (const Form& f) { return juce::String (f.tag) == "samples"; }

juce::String element (const Form& f) { return "<" + juce::String (f.tag) + " " + attribute (f) + "/>"; }

// The root's children: the samples element always, with the attribute on it or on "x".
juce::String children (const Form& f) { return onSamples (f) ? element (f) : "<samples/>" + element (f); }

juce::String documentText (const Form& f)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TARVO>" + children (f) + "</TARVO>\n";
}

// The attribute stands in the document as written, and the framework's reading of it
// (the name without "base64:") is not there.
void expectKept (const juce::XmlElement* document, const Form& f, const juce::String& where)
{
    ASSERT_NE (document, nullptr) << where;
    const auto* e = document->getChildByName (f.tag);
    ASSERT_NE (e, nullptr) << where;
    EXPECT_TRUE (e->getStringAttribute (f.attribute) == f.value)
        << where << ": " << e->getStringAttribute (f.attribute).substring (0, 40) << " ("
        << e->getStringAttribute (f.attribute).length() << " characters)";
    if (! onSamples (f))
    {
        EXPECT_EQ (e->getNumAttributes(), 1) << where;
    }
}

juce::File presetWith (const Form& f)
{
    return writeText (PresetLibrary::folder().getChildFile ("Conversions.xml"), documentText (f));
}

// What a preset load gives is kept in the state, in a preset saved from it and in
// another instance that loads that preset.
void expectPresetKept (TarvoAudioProcessor& p, const Form& f, const juce::String& road)
{
    expectKept (p.getState().asXml().get(), f, road);
    const juce::File again (p.getPresetSaving().saveNamed ("Conversions again"));
    ASSERT_TRUE (again.existsAsFile()) << road;
    ProcessorRig other;
    ASSERT_TRUE (other.p.getPresetLoading().load (again, PresetPart::whole)) << road;
    expectKept (other.p.getState().asXml().get(), f, road + ", saved and loaded again");
}

juce::File scratchTake (TarvoAudioProcessor& p, const juce::String& name, float level)
{
    return writeConstantWav (p.getTakes().folder (PresetLibrary::folder()).getChildFile (name), 0.05, 48000.0, { level });
}

struct Road
{
    const char* name;
    std::function<void (const Form&)> run;
};

const Road kRoads[] = {
    { "a host's state, packed",
      [] (const Form& f) {
          ProcessorRig rig;
          const auto packed = packedRaw (documentText (f));
          rig.p.setStateInformation (packed.getData(), (int) packed.getSize());
          juce::MemoryBlock saved;
          rig.p.getStateInformation (saved);
          expectKept (StateDocument::unpack (saved.getData(), (int) saved.getSize()).get(), f, "saved");
          ProcessorRig again;
          again.p.setStateInformation (saved.getData(), (int) saved.getSize());
          expectKept (savedDocument (again.p).get(), f, "saved and loaded again");
      } },
    { "a host's state as text, through the probe",
      [] (const Form& f) {
          const auto file = writeText (home().getChildFile ("state.xml"), documentText (f));
          const auto run = probeState (file);
          EXPECT_EQ (run.exitCode, 0) << run.output.getLastCharacters (300);
          const auto saved = run.output.fromFirstOccurrenceOf ("saved again:\n", false, false);
          expectKept (parseXmlBytes (juce::MemoryBlock (saved.toRawUTF8(), saved.getNumBytesAsUTF8())).get(), f, "saved");
      } },
    { "a preset from the bar",
      [] (const Form& f) {
          ProcessorRig rig;
          ASSERT_TRUE (rig.p.getPresetLoading().load (presetWith (f), PresetPart::whole));
          expectPresetKept (rig.p, f, "loaded");
      } },
    { "a preset from the list",
      [] (const Form& f) {
          ProcessorRig rig;
          auto& loading = rig.p.getPresetLoading();
          loading.setBrowsePositions (-1, -1);
          ASSERT_TRUE (loading.browse (PresetPart::whole, 1, { presetWith (f) }));
          expectPresetKept (rig.p, f, "browsed");
      } },
    { "a preset's sample print",
      [] (const Form& f) {
          juce::MemoryBlock bytes;
          ASSERT_TRUE (presetWith (f).loadFileAsData (bytes));
          const auto print = presetSamplesPrint (bytes, PresetLibrary::sampleFolder());
          ProcessorRig rig;
          ASSERT_TRUE (rig.p.getPresetLoading().load (presetWith (f), PresetPart::whole));
          ASSERT_TRUE (print.has_value());
          EXPECT_EQ (*print, trackFilesPrint (rig.p.getSamples().trackFiles())) << "the print reads as the load";
      } },
    { "a version of a preset that came back from outside",
      [] (const Form& f) {
          ProcessorRig rig;
          auto& saving = rig.p.getPresetSaving();
          ASSERT_TRUE (rig.p.getSamples().loadSample (2, scratchTake (rig.p, "TAKE-03-1.wav", 0.25f), false));
          const juce::File kit (saving.saveNamed ("Kit"));
          const auto text = kit.loadFileAsString();
          writeText (kit, onSamples (f) ? text.replace ("<samples ", "<samples " + attribute (f) + " ")
                                        : text.replace ("</TARVO>", element (f) + "</TARVO>"));
          // A new take on the same track: the version keeps the first, and its document is rewritten.
          ASSERT_TRUE (rig.p.getSamples().loadSample (2, scratchTake (rig.p, "TAKE-03-2.wav", -0.5f), false));
          ASSERT_TRUE (saving.save (kit));
          const auto versions = versions::folderOf (kit).findChildFiles (juce::File::findFiles, false, "Kit - *.xml");
          ASSERT_EQ (versions.size(), 1);
          const auto version = readXmlFile (versions[0]);
          expectKept (version.get(), f, "the version");
          ASSERT_NE (version, nullptr);
          const juce::File kept (version->getChildByName ("samples")->getStringAttribute ("file2"));
          EXPECT_TRUE (kept.getFileName().startsWith ("TAKE-03 - ")) << kept.getFullPathName();
      } },
};

} // namespace

TEST (DocumentConversions, EncodedNamesLoadAndSaveAsWrittenOnEveryRoad)
{
    for (const auto& road : kRoads)
        for (const auto& f : forms())
        {
            SCOPED_TRACE (juce::String (road.name) + ", " + f.name);
            PresetLibrary::folder().deleteRecursively(); // the presets and takes of the row before
            try // the framework's conversion threw from the allocation; the other rows still run
            {
                road.run (f);
            }
            catch (const std::exception& e)
            {
                ADD_FAILURE() << "threw " << e.what();
            }
        }
}

TEST (DocumentConversions, ADocumentOfMoreDifferentNamesThanAnyStoredOneIsRefusedWithAMessage)
{
    const auto limit = (int) XmlNames::kMaxNames;
    for (const int names : { limit, limit + 1 })
    {
        SCOPED_TRACE (names);
        const bool refused = names > limit;
        const auto text = crowdedState (names);
        XmlReader::Outcome outcome;
        const auto utf8 = text.toUTF8();
        EXPECT_EQ (XmlReader::parseElement (utf8.getAddress(), utf8.sizeInBytes() - 1, XmlReader::kMaxDepth, &outcome) == nullptr,
                   refused);
        EXPECT_EQ (outcome.text, refused ? "more than 4096 different names" : "");

        ProcessorRig rig;
        const auto preset = writeText (PresetLibrary::folder().getChildFile ("Names.xml"), text);
        auto fault = PresetLoading::LoadFault::none;
        EXPECT_EQ (rig.p.getPresetLoading().load (preset, PresetPart::whole, &fault), ! refused);
        EXPECT_EQ (fault, refused ? PresetLoading::LoadFault::tooManyNames : PresetLoading::LoadFault::none);

        ProcessorRig host;
        const auto tree = host.p.getParameterTree().state;
        const auto packed = packedRaw (text);
        host.p.setStateInformation (packed.getData(), (int) packed.getSize());
        EXPECT_EQ (host.p.getParameterTree().state == tree, refused) << "a refused state leaves the tree as it was";

        // The sound's root and its attributes are the instrument's own names.
        const auto sound = writeText (home().getChildFile ("names.tvsound"),
                                      crowdedState (names)
                                          .replace ("<TARVO>", "<TARVO_SOUND version=\"1\" machine=\"fm_kick\">")
                                          .replace ("</TARVO>", "</TARVO_SOUND>"));
        bool loaded = false;
        rig.p.getSounds().load (sound, 0, &loaded);
        EXPECT_EQ (loaded, ! refused);
    }
}
