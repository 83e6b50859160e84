// Every name the instrument's writers put in a document is one of its own names, which
// the limit on different names does not count: a save of an accepted document keeps
// within the limit only while this holds. Documents that use every element and
// attribute the writers emit: the state (patterns with locks, the song, the mapping with
// links and keys, samples on tracks and bank slots, the preset match), a preset, a sound
// and the MIDI files.
#include "editing/MidiSetupXml.h"
#include "editing/OwnXmlNames.h"
#include "project/ProcessorHarness.h"
#include "project/RepresentativeState.h"
#include "project/StateHarness.h"
#include "project/XmlFiles.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <set>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
void collectNames (const juce::XmlElement& e, std::set<juce::String>& names)
{
    if (e.isTextElement())
        return;
    names.insert (e.getTagName());
    for (int i = 0; i < e.getNumAttributes(); ++i)
        names.insert (e.getAttributeName (i));
    for (const auto* child : e.getChildIterator())
        collectNames (*child, names);
}

void expectOwnNames (const juce::XmlElement* document, const char* what)
{
    ASSERT_NE (document, nullptr) << what;
    std::set<juce::String> names;
    collectNames (*document, names);
    for (const auto& name : names)
        EXPECT_TRUE (XmlNames::isOwn (name.toStdString())) << what << " holds \"" << name << "\"";
}

// Samples inside the sample folder (so their paths are written relative too) on the
// first and last tracks and bank slots.
void placeSamples (TarvoAudioProcessor& p)
{
    const auto wav = writeConstantWav (PresetLibrary::sampleFolder().getChildFile ("kit/hit.wav"), 0.01, 48000.0, { 0.5f });
    for (const int track : { 0, TrackSamples::kTracks - 1 })
        ASSERT_TRUE (p.getSamples().loadSample (track, wav, false));
    for (const int slot : { 0, TrackSamples::kBankSlots - 1 })
        ASSERT_TRUE (p.getSamples().loadBankSlot (slot, wav));
}

// A set-up with every pad, key and knob, both kinds of link, a profile and the pickup off.
MidiSetup fullSetup()
{
    MidiSetup s;
    for (int i = 0; i < MidiSetup::kPads; ++i)
    {
        s.padNotes[(size_t) i] = 36 + i;
        s.padKeys[(size_t) i] = 'a' + i;
    }
    for (int k = 0; k < MidiSetup::kKnobs; ++k)
        s.knobCcs[(size_t) k] = 70 + k;
    s.padBase = 48;
    s.reloadNote = 60;
    s.reloadKey = 'r';
    s.links = { { "play", 61, std::nullopt }, { "stop", std::nullopt, 20 }, { "bar:undo", 62, 21 } };
    s.profile = "Live";
    s.pickup = false;
    s.device = "LPD8";
    return s;
}
} // namespace

TEST (OwnNames, EveryNameTheWritersPutInADocumentIsTheInstrumentsOwn)
{
    ProcessorRig rig;
    auto& p = rig.p;
    buildRepresentativeState (p);
    placeSamples (p);
    const juce::File preset (p.getPresetSaving().saveNamed ("Full"));
    ASSERT_TRUE (preset.existsAsFile());

    const auto state = savedDocument (p);
    ASSERT_NE (state, nullptr);
    for (const char* tag : { "mapping", "patterns", "samples", "bank", "presetMatch" })
        EXPECT_NE (state->getChildByName (tag), nullptr) << "the state holds no \"" << tag << "\"";
    expectOwnNames (state.get(), "the host's state");
    expectOwnNames (readXmlFile (preset).get(), "the preset");
    const juce::File sound (p.getSounds().save (0, "Full"));
    expectOwnNames (readXmlFile (sound).get(), "the sound");

    const auto setup = fullSetup();
    expectOwnNames (midiSetupToXml (setup, MidiSetupForm::learnFile).get(), "MidiLearn.xml");
    expectOwnNames (midiSetupToXml (setup, MidiSetupForm::profile).get(), "a MIDI profile");
    expectOwnNames (shortcutsToXml ({ { "bar:undo", 'Z' }, { "play", ' ' } }).get(), "Shortcuts.xml");
}
