// A host's load of a state that names a preset file: the "*" compares the state with
// the file. A match seen before (carried by the state, or held by the instance) answers
// while the file keeps its bytes and the state its hash; otherwise a private instance
// loads the file over the state.
#include "project/PresetHash.h"
#include "project/PresetMatch.h"
#include "project/ProcessorHarness.h"
#include "support/CpuTime.h"
#include "tests/project/FileFixtures.h"
#include "tests/project/StateHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr const char* kElement = "presetMatch";

juce::MemoryBlock hostState (TarvoAudioProcessor& p)
{
    juce::MemoryBlock state;
    p.getStateInformation (state);
    return state;
}

juce::MemoryBlock withoutMatch (const juce::MemoryBlock& state)
{
    return editedState (state, [] (juce::XmlElement& d) { d.deleteAllChildElementsWithTagName (kElement); });
}

int matchesIn (const juce::MemoryBlock& state)
{
    const auto document = StateDocument::unpack (state.getData(), (int) state.getSize());
    int n = 0;
    for (const auto* child : document->getChildWithTagNameIterator (kElement))
        n += child != nullptr ? 1 : 0;
    return n;
}

// A preset with a knob and steps, saved from an instance of its own.
juce::File kitOne (const juce::String& name = "Kit one")
{
    ProcessorRig other;
    other.set (ParamIds::machineParam (0, 0), 0.25f);
    for (const int step : { 0, 6 })
        other.p.getPatterns().pattern (0).tracks[0].steps[(size_t) step].trig = 1;
    other.p.getPatterns().markEdited (0);
    const juce::File saved (other.p.getPresetSaving().saveNamed (name));
    EXPECT_TRUE (saved.existsAsFile());
    return saved;
}

struct Loaded
{
    bool modified = false;
    std::uint64_t comparisons = 0;
};

// A host opening the project: a fresh instance loads the state.
Loaded loadFresh (const juce::MemoryBlock& state)
{
    ProcessorRig fresh;
    const auto before = presetComparisonsMade();
    fresh.p.setStateInformation (state.getData(), (int) state.getSize());
    fresh.tick();
    return { fresh.p.getUndo().modified(), presetComparisonsMade() - before };
}

// A new instance's state text with `count` elements of `tag`, each after one other element.
juce::String crowdedState (const juce::String& tag, int count)
{
    ProcessorRig fresh;
    const auto state = hostState (fresh.p);
    const auto text = StateDocument::unpack (state.getData(), (int) state.getSize())->toString();
    const juce::String pair = "<crowd n=\"1\"/><" + tag + " print=\"0123456789abcdef\" state=\"0123456789abcdef\" saved=\"0123456789abcdef\"/>";
    juce::String crowd;
    crowd.preallocateBytes ((size_t) (pair.length() * count));
    for (int i = 0; i < count; ++i)
        crowd << pair;
    return text.replace ("</TARVO>", crowd + "</TARVO>");
}

void settle (ProcessorRig& rig)
{
    for (juce::uint32 waited = 0; waited <= 2 * UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
        rig.tick();
}
} // namespace

// Kit one loaded whole into an instance, then whatever the user does before the host
// saves; the file may change before the host loads the state again.
TEST (PresetMatch, AHostLoadComparesWithThePresetFileOnlyWhenNoMatchAnswers)
{
    struct Case
    {
        const char* name;
        std::function<void (ProcessorRig&, const juce::File&)> work;
        std::function<juce::MemoryBlock (const juce::MemoryBlock&, const juce::File&)> beforeLoad;
        bool modified;
        std::uint64_t comparisons;
    };
    const auto same = [] (const juce::MemoryBlock& s, const juce::File&) { return s; };
    const auto nothing = [] (ProcessorRig&, const juce::File&) {};
    const auto knob = [] (ProcessorRig& rig, const juce::File&) {
        rig.set (ParamIds::machineParam (0, 0), 0.75f);
        settle (rig);
    };
    const Case cases[] = {
        { "loaded, untouched", nothing, same, false, 0 },
        { "edited", knob, same, true, 1 },
        { "edited, then UNDO", [&] (ProcessorRig& rig, const juce::File& f) {
              knob (rig, f);
              ASSERT_TRUE (rig.p.getUndo().undo());
          },
          same, false, 0 },
        { "edited, then saved to the file", [&] (ProcessorRig& rig, const juce::File& f) {
              knob (rig, f);
              ASSERT_TRUE (rig.p.getPresetSaving().save (f));
          },
          same, false, 0 },
        { "the file rewritten with other content since", nothing, [] (const juce::MemoryBlock& s, const juce::File& f) {
              ProcessorRig other;
              other.set (ParamIds::machineParam (0, 0), 0.5f);
              EXPECT_TRUE (other.p.getPresetSaving().save (f));
              return s;
          },
          true, 1 },
        { "the file rewritten with its own bytes", nothing, [] (const juce::MemoryBlock& s, const juce::File& f) {
              juce::MemoryBlock bytes;
              f.loadFileAsData (bytes);
              EXPECT_TRUE (f.deleteFile() && f.replaceWithData (bytes.getData(), bytes.getSize()));
              return s;
          },
          false, 0 },
        { "a state with no match (an older one)", nothing, [] (const juce::MemoryBlock& s, const juce::File&) { return withoutMatch (s); },
          false, 1 },
        { "a match whose state hash is not the state's", nothing, [] (const juce::MemoryBlock& s, const juce::File&) {
              return editedState (s, [] (juce::XmlElement& d) { d.getChildByName (kElement)->setAttribute ("state", "0123456789abcdef"); });
          },
          false, 1 },
        { "a match whose print is not the file's", nothing, [] (const juce::MemoryBlock& s, const juce::File&) {
              return editedState (s, [] (juce::XmlElement& d) { d.getChildByName (kElement)->setAttribute ("print", "0123456789abcdef"); });
          },
          false, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto preset = kitOne (c.name);
        ProcessorRig maker;
        ASSERT_TRUE (maker.p.getPresetLoading().load (preset, PresetPart::whole));
        c.work (maker, preset);
        ASSERT_EQ (maker.p.getPresets().currentPreset(), preset);
        const auto state = c.beforeLoad (hostState (maker.p), preset);
        const auto loaded = loadFresh (state);
        EXPECT_EQ (loaded.modified, c.modified);
        EXPECT_EQ (loaded.comparisons, c.comparisons);
    }
}

// A preset names a sample outside the sample folder. When its drive is gone at the load,
// the file is found by name in the sample folder; the drive may come back later with
// another recording. The state the host saved after the load is opened again with its
// carried match, over the match the instance holds, and with no match (compared).
TEST (PresetMatch, CarriedAndHeldMatchesGiveTheMarkAComparisonGives)
{
    struct Case
    {
        const char* name;
        bool driveAtLoad;
        bool driveBack; // with another recording, before the state is opened again
        bool modified;
    };
    const Case cases[] = {
        { "nothing moved", true, false, false },
        { "found by name, nothing moved since", false, false, false },
        { "found by name, then the drive back with another recording", false, true, true },
    };
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto name = "kick" + juce::String (++index) + ".wav";
        const auto drive = home.getChildFile ("drive").getChildFile (name);
        const auto found = PresetLibrary::sampleFolder().getChildFile ("found").getChildFile (name);
        writeConstantWav (drive, 0.1, 8000.0, { 0.2f });
        writeConstantWav (found, 0.1, 8000.0, { 0.2f });
        juce::File preset;
        {
            ProcessorRig other;
            ASSERT_TRUE (other.p.getSamples().loadSample (0, drive, true));
            preset = juce::File (other.p.getPresetSaving().saveNamed (c.name));
        }
        const auto gone = drive.getSiblingFile ("gone.wav");
        if (! c.driveAtLoad)
        {
            ASSERT_TRUE (drive.moveFileTo (gone));
        }

        ProcessorRig maker;
        ASSERT_TRUE (maker.p.getPresetLoading().load (preset, PresetPart::whole));
        ASSERT_EQ (maker.p.getSamples().file (0), c.driveAtLoad ? drive : found);
        const auto state = hostState (maker.p);
        if (c.driveBack)
            writeConstantWav (drive, 0.1, 8000.0, { -0.5f });

        const auto carried = loadFresh (state);
        const auto compared = loadFresh (withoutMatch (state));
        const auto bare = withoutMatch (state);
        const auto before = presetComparisonsMade();
        maker.p.setStateInformation (bare.getData(), (int) bare.getSize());
        maker.tick();
        const bool held = maker.p.getUndo().modified();

        EXPECT_EQ (compared.modified, c.modified);
        EXPECT_EQ (carried.modified, c.modified);
        EXPECT_EQ (held, c.modified);
        const std::uint64_t comparisons = c.modified ? 1 : 0; // none where nothing moved since the match
        EXPECT_EQ (carried.comparisons, comparisons);
        EXPECT_EQ (presetComparisonsMade() - before, comparisons) << "held";
        drive.deleteFile();
        gone.deleteFile();
    }
}

// Matches go on from load to load: a state compared once is not compared again, by
// the instance that compared it nor by the next one that loads what it saves.
TEST (PresetMatch, AComparisonIsMadeOnceAndTheStatesSavedAfterItCarryItsMatch)
{
    const auto preset = kitOne();
    ProcessorRig maker;
    ASSERT_TRUE (maker.p.getPresetLoading().load (preset, PresetPart::whole));
    for (const bool edits : { false, true })
    {
        SCOPED_TRACE (edits ? "modified" : "clean");
        if (edits)
        {
            maker.set (ParamIds::machineParam (0, 1), 0.9f);
            settle (maker);
        }
        const auto older = withoutMatch (hostState (maker.p));

        ProcessorRig host;
        const auto before = presetComparisonsMade();
        for (int load = 0; load < 2; ++load)
        {
            host.p.setStateInformation (older.getData(), (int) older.getSize());
            host.tick();
            EXPECT_EQ (host.p.getUndo().modified(), edits);
        }
        EXPECT_EQ (presetComparisonsMade() - before, 1u) << "the second load of the same state";

        const auto next = loadFresh (hostState (host.p));
        EXPECT_EQ (next.modified, edits);
        EXPECT_EQ (next.comparisons, 0u) << "the state as loaded carries its match";

        host.set (ParamIds::machineParam (0, 2), 0.3f);
        settle (host);
        const auto changed = loadFresh (hostState (host.p));
        EXPECT_TRUE (changed.modified);
        EXPECT_EQ (changed.comparisons, 1u) << "an edit since the comparison";
    }
}

// The match lives in the host's document alone: a load takes it out, so neither the
// state, nor a preset saved after, nor the next host document holds a stale copy.
TEST (PresetMatch, OnlyTheHostDocumentCarriesTheMatchAndOnlyOnce)
{
    const auto preset = kitOne();
    ProcessorRig maker;
    ASSERT_TRUE (maker.p.getPresetLoading().load (preset, PresetPart::whole));
    const auto state = hostState (maker.p);
    ASSERT_EQ (matchesIn (state), 1);

    const auto doubled = editedState (state, [] (juce::XmlElement& d) { d.addChildElement (new juce::XmlElement (*d.getChildByName (kElement))); });
    ProcessorRig host;
    host.p.setStateInformation (doubled.getData(), (int) doubled.getSize());
    host.tick();
    EXPECT_FALSE (host.p.getParameterTree().state.getChildWithName (kElement).isValid());
    EXPECT_FALSE (host.p.getState().asXmlText().contains (kElement));
    EXPECT_EQ (matchesIn (hostState (host.p)), 1);
    const juce::File copy (host.p.getPresetSaving().saveNamed ("copy"));
    EXPECT_FALSE (copy.loadFileAsString().contains (kElement));

    EXPECT_EQ (matchesIn (hostState (host.p)), 1) << "clean, as saved to \"copy\"";
    host.set (ParamIds::machineParam (0, 0), 0.6f);
    settle (host);
    EXPECT_EQ (matchesIn (hostState (host.p)), 0) << "modified";
    ASSERT_TRUE (host.p.getUndo().undo());
    EXPECT_EQ (matchesIn (hostState (host.p)), 1) << "back to \"copy\"";
}

// A host state or a preset file holding many match elements costs what the same bytes
// cost under another tag: a host load takes the elements out, a host save of what a
// preset load put into the tree drops them, each in one pass.
TEST (PresetMatch, ManyMatchElementsCostWhatTheirBytesCost)
{
    constexpr int kCount = 20000;
    constexpr double kGenerous = 4.0;
    struct Case
    {
        const char* name;
        std::function<double (const juce::String& text)> cost;
    };
    const Case cases[] = {
        { "host load", [] (const juce::String& text) {
              juce::MemoryBlock state;
              StateDocument::pack (*juce::parseXML (text), state);
              ProcessorRig host;
              return leastCpuSeconds ([&] { host.p.setStateInformation (state.getData(), (int) state.getSize()); });
          } },
        { "host save after a preset load", [] (const juce::String& text) {
              const auto preset = PresetLibrary::folder().getChildFile ("Crowded.xml");
              EXPECT_TRUE (preset.replaceWithText (text));
              ProcessorRig rig;
              EXPECT_TRUE (rig.p.getPresetLoading().load (preset, PresetPart::whole));
              return leastCpuSeconds ([&] { hostState (rig.p); });
          } },
    };
    const auto matches = crowdedState (kElement, kCount);
    const auto others = crowdedState ("presetWatch", kCount);
    ASSERT_EQ (matches.length(), others.length());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto other = c.cost (others);
        const auto match = c.cost (matches);
        EXPECT_LT (match, kGenerous * other) << match << " s against " << other << " s";
    }
}

// The comparison itself: a preset with patterns replaces the state's, one without
// keeps them, so that a state whose patterns the file lacks is the file loaded over it.
TEST (PresetMatch, AComparisonKeepsTheStatePatternsWhenThePresetHasNone)
{
    const auto full = kitOne();
    const auto bare = full.getSiblingFile ("No patterns.xml");
    {
        auto document = juce::parseXML (full);
        ASSERT_NE (document, nullptr);
        document->deleteAllChildElementsWithTagName ("patterns");
        ASSERT_TRUE (document->writeTo (bare));
    }
    for (const auto& preset : { full, bare })
    {
        SCOPED_TRACE (preset.getFileName());
        ProcessorRig maker;
        maker.p.getPatterns().pattern (0).tracks[3].steps[9].trig = 1;
        maker.p.getPatterns().markEdited (0);
        settle (maker);
        ASSERT_TRUE (maker.p.getPresetLoading().load (preset, PresetPart::whole));
        const auto clean = withoutMatch (hostState (maker.p));
        EXPECT_FALSE (loadFresh (clean).modified);

        maker.set (ParamIds::machineParam (0, 0), 0.75f);
        settle (maker);
        EXPECT_TRUE (loadFresh (withoutMatch (hostState (maker.p))).modified);
    }
}

TEST (PresetMatch, OnlyAWellFormedMatchIsTaken)
{
    struct Case
    {
        const char* print;
        const char* state;
        const char* saved;
        bool taken;
        const char* samples = nullptr; // none: no such attribute (an older match, whose files are unknown)
    };
    const Case cases[] = {
        { "0123456789abcdef", "FEDCBA9876543210", "00000000000000ff", true },
        { "0123456789abcde", "fedcba9876543210", "00000000000000ff", false },
        { "0123456789abcdef0", "fedcba9876543210", "00000000000000ff", false },
        { "0123456789abcdeg", "fedcba9876543210", "00000000000000ff", false },
        { "0x23456789abcdef", "fedcba9876543210", "00000000000000ff", false },
        { "-123456789abcdef", "fedcba9876543210", "00000000000000ff", false },
        { "0123456789abcdef", "", "00000000000000ff", false },
        { "0123456789abcdef", "fedcba9876543210", "ff", false },
        { "0123456789abcdef", "fedcba9876543210", "00000000000000ff", true, "00000000000000aA" },
        { "0123456789abcdef", "fedcba9876543210", "00000000000000ff", false, "aa" },
        { "0123456789abcdef", "fedcba9876543210", "00000000000000ff", false, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.print) + " " + c.state + " " + c.saved);
        juce::XmlElement document ("TARVO");
        auto* element = document.createNewChildElement (kElement);
        element->setAttribute ("print", c.print);
        element->setAttribute ("state", c.state);
        element->setAttribute ("saved", c.saved);
        if (c.samples != nullptr)
            element->setAttribute ("samples", c.samples);
        const auto seen = PresetMatch::takeFrom (document);
        EXPECT_EQ (seen.has_value(), c.taken);
        const auto samples = c.samples != nullptr ? std::optional<std::uint64_t> (0xaaull) : std::nullopt;
        if (seen)
        {
            EXPECT_EQ (*seen, (PresetMatch::Seen { 0x0123456789abcdefull, 0xfedcba9876543210ull, 0xffull, samples }));
        }
        EXPECT_EQ (document.getNumChildElements(), 0);
    }
}
