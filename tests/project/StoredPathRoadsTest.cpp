// Stored sample paths that lead nowhere or outside the sample folder (a full path with
// "~" first, a long unknown user, ".." steps, also after a "~" folder, paths longer than
// the system takes: 100,000 folders deep, also with "." or ".." steps) on every road
// that reads one: sound files, presets, host states, a preset's sample print, packs and
// the takes a save copies. Each loads and saves and loads again without a crash, and
// takes no file outside the folder; a relative path with "~" first names a place inside.
#include "engine/TakeFiles.h"
#include "project/PackImport.h"
#include "project/PresetSampleFiles.h"
#include "project/ProcessorHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
const juce::String kUnknownUser = "~nosuchuser" + juce::String::repeatedString ("a", 300);

struct BadPath
{
    const char* name;
    juce::String text;
};

std::vector<BadPath> badPaths()
{
    return {
        { "an unknown user longer than the folder's path", kUnknownUser },
        { "a file of an unknown user", kUnknownUser + "/x.wav" },
        { "root's home", "~root/x.wav" },
        { "the own home", "~/x.wav" },
        { "two steps up", "../../x.wav" },
        { "a step up after a folder named like the own home", "~/../x.wav" },
        { "steps up after a folder named like root's home", "~root/../../x.wav" },
        { "steps up with backslashes after a folder named like a home", "~\\..\\..\\x.wav" },
        { "steps up with backslashes", "..\\..\\x.wav" },
        { "steps up after a folder", "Kits/../../../x.wav" },
        { "an absolute path", home().getChildFile ("x.wav").getFullPathName() },
        { "100,000 folders deep", juce::String::repeatedString ("a/", 100000) + "x.wav" },
        { "100,000 folders deep from the home", home().getFullPathName() + juce::String::repeatedString ("/a", 100000) + "/x.wav" },
        { "100,000 folders with a \".\" step after each", home().getFullPathName() + juce::String::repeatedString ("/a/.", 100000) + "/x.wav" },
        { "100,000 folders with a step back up after each", home().getFullPathName() + juce::String::repeatedString ("/a/..", 100000) + "/x.wav" },
    };
}

// Samples where the paths above would lead: outside the sample folder, all of them.
void plantSamplesOutside()
{
    for (const auto& f : { home().getChildFile ("x.wav"), PresetLibrary::sampleFolder().getChildFile ("../../x.wav") })
        writeConstantWav (f, 0.05, 8000.0, { 0.2f });
}

bool isNoneOrInside (const juce::File& file)
{
    const auto folder = PresetLibrary::sampleFolder().getFullPathName() + "/";
    return file == juce::File() || file.getFullPathName().startsWith (folder);
}

// A file taken from the full-path slot is any file that names a place.
bool isNoneOrRooted (const juce::File& file)
{
    return file == juce::File() || file.getFullPathName().startsWithChar ('/');
}

enum class Slot
{
    relative,
    full
};

juce::String attributes (const char* file, const char* rel, const juce::String& text, Slot slot)
{
    auto xml = std::make_unique<juce::XmlElement> ("x");
    xml->setAttribute (file, slot == Slot::full ? text : juce::String());
    if (slot == Slot::relative)
        xml->setAttribute (rel, text);
    const auto s = xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return s.fromFirstOccurrenceOf ("<x", false, false).upToLastOccurrenceOf ("/>", false, false);
}

// A document with the path on track 0 and in bank slot 1.
juce::String stateText (const juce::String& text, Slot slot)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TARVO><samples" + attributes ("file0", "rel0", text, slot)
           + "/><bank" + attributes ("file1", "rel1", text, slot) + "/></TARVO>\n";
}

void expectTaken (TarvoAudioProcessor& p, Slot slot, const juce::String& what)
{
    const auto track = p.getSamples().file (0), bank = p.getSamples().bankFile (1);
    const auto accepted = slot == Slot::relative ? isNoneOrInside : isNoneOrRooted;
    EXPECT_TRUE (accepted (track)) << what << ": track " << track.getFullPathName();
    EXPECT_TRUE (accepted (bank)) << what << ": bank " << bank.getFullPathName();
    if (slot == Slot::relative)
    {
        EXPECT_TRUE (p.getSamples().sample (0) == nullptr) << what << ": a sample was read";
    }
}

// What the processor saves, as a host state and as a preset, loads again into a fresh
// one, with nothing more taken.
void expectSavedLoadsAgain (TarvoAudioProcessor& p, Slot slot, const juce::String& what)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    const juce::File preset (p.getPresetSaving().saveNamed ("Saved again"));
    EXPECT_TRUE (preset.existsAsFile()) << what;
    ProcessorRig again;
    again.p.setStateInformation (saved.getData(), (int) saved.getSize());
    expectTaken (again.p, slot, what + ", loaded again");
    ProcessorRig other;
    EXPECT_TRUE (other.p.getPresetLoading().load (preset, PresetPart::whole)) << what;
    expectTaken (other.p, slot, what + ", its preset loaded again");
    preset.deleteFile();
}

juce::String soundText (const juce::String& text, Slot slot)
{
    juce::XmlElement sound ("TARVO_SOUND");
    sound.setAttribute ("version", 1);
    sound.setAttribute ("machine", "rm_play");
    sound.setAttribute (slot == Slot::full ? "sample" : "samplerel", text);
    return sound.toString();
}
} // namespace

TEST (StoredPathRoads, PathsLeadingOutOfTheSampleFolderLoadNothingFromOutsideAndSaveAgain)
{
    plantSamplesOutside();
    for (const auto slot : { Slot::relative, Slot::full })
        for (const auto& bad : badPaths())
        {
            const auto what = juce::String (bad.name) + (slot == Slot::full ? " (full path)" : " (relative path)");
            SCOPED_TRACE (what);
            const auto text = stateText (bad.text, slot);

            {
                ProcessorRig rig; // a host state
                juce::MemoryBlock state;
                juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), state);
                rig.p.setStateInformation (state.getData(), (int) state.getSize());
                expectTaken (rig.p, slot, "state");
                expectSavedLoadsAgain (rig.p, slot, "state");
            }
            {
                ProcessorRig rig; // a preset, and its sample print read from its bytes
                const auto preset = writeText (PresetLibrary::folder().getChildFile ("Odd.xml"), text);
                juce::MemoryBlock bytes;
                ASSERT_TRUE (preset.loadFileAsData (bytes));
                const auto print = presetSamplesPrint (bytes, PresetLibrary::sampleFolder());
                ASSERT_TRUE (rig.p.getPresetLoading().load (preset, PresetPart::whole));
                expectTaken (rig.p, slot, "preset");
                ASSERT_TRUE (print.has_value());
                EXPECT_EQ (*print, trackFilesPrint (rig.p.getSamples().trackFiles())) << "the print reads as the load";
                expectSavedLoadsAgain (rig.p, slot, "preset");
            }
            {
                ProcessorRig rig; // a sound file, saved and loaded again
                auto& sounds = rig.p.getSounds();
                const auto file = writeText (sounds.directory().getChildFile ("odd.tvsound"), soundText (bad.text, slot));
                bool loaded = false;
                const auto message = sounds.load (file, 0, &loaded);
                EXPECT_TRUE (loaded) << message;
                expectTaken (rig.p, slot, "sound " + message);
                const juce::File saved (sounds.save (0, "odd again"));
                ASSERT_TRUE (saved.existsAsFile());
                EXPECT_TRUE (sounds.load (saved, 0, &loaded).isNotEmpty());
                expectTaken (rig.p, slot, "sound loaded again");
                expectSavedLoadsAgain (rig.p, slot, "sound");
            }
        }
}

// A path too long to be real reads as no path, and the load says so as it says it of a
// path that leads out of the folder: the track's message and the sound's are the same.
TEST (StoredPathRoads, PathsTooLongForTheSystemAreRefusedAsPathsLeadingOutOfTheFolder)
{
    const auto stateMessage = [] (const juce::String& text, Slot slot) {
        ProcessorRig rig;
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (stateText (text, slot)), state);
        rig.p.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (rig.p.getSamples().file (0), juce::File());
        return rig.p.getSamples().message();
    };
    const auto soundMessage = [] (const juce::String& text, Slot slot) {
        ProcessorRig rig;
        auto& sounds = rig.p.getSounds();
        const auto file = writeText (sounds.directory().getChildFile ("long.tvsound"), soundText (text, slot));
        const auto message = sounds.load (file, 0);
        EXPECT_EQ (rig.p.getSamples().file (0), juce::File());
        return message;
    };
    const auto longest = PresetLibrary::sampleFolder().getFullPathName() + "/" + juce::String::repeatedString ("a/", 2100) + "x.wav";
    const auto deep = juce::String::repeatedString ("a/", 100000) + "x.wav";
    const juce::String tooLong[] = { longest, longest.fromFirstOccurrenceOf ("Samples/", false, false), deep,
                                     PresetLibrary::sampleFolder().getFullPathName() + "/" + deep };
    for (const auto slot : { Slot::relative, Slot::full })
        for (const auto& text : tooLong)
        {
            const auto refused = slot == Slot::full ? juce::String ("~/x.wav") : juce::String ("../x.wav");
            SCOPED_TRACE (text.substring (0, 80) + (slot == Slot::full ? " (full path)" : " (relative path)"));
            EXPECT_EQ (stateMessage (text, slot), stateMessage (refused, slot));
            EXPECT_EQ (soundMessage (text, slot), soundMessage (refused, slot));
        }
}

TEST (StoredPathRoads, PackEntriesLeadingOutOfTheSampleFolderWriteNothingOutside)
{
    const auto presets = home().getChildFile ("Music/presets");
    const auto samples = presets.getChildFile ("Samples");
    for (const auto& bad : badPaths())
    {
        SCOPED_TRACE (bad.name);
        const auto pack = writeZip (home().getChildFile ("pack.zip"), { textEntry ("Samples/" + bad.text, "s"),
                                                                        textEntry ("Pack/Samples/" + bad.text, "s") });
        const auto result = korvel::importPresets (pack, presets, samples);
        for (const auto& f : result.written)
            EXPECT_TRUE (f.getFullPathName().startsWith (samples.getFullPathName() + "/")) << f.getFullPathName();
        EXPECT_FALSE (home().getChildFile ("x.wav").exists());
        EXPECT_FALSE (samples.getChildFile ("../../x.wav").exists());
    }
}

TEST (StoredPathRoads, TakesOfAPresetNamedLikeAPathStayInsideTheSampleFolder)
{
    for (const juce::String& name : { juce::String ("~"), juce::String ("~root"), kUnknownUser, juce::String ("~nosuchuser") })
    {
        const auto preset = juce::File (PresetLibrary::folder().getFullPathName() + "/" + name + ".xml");
        const auto copy = presetTakeCopy (PresetLibrary::folder(), preset, 3);
        EXPECT_EQ (copy.getFullPathName(), PresetLibrary::sampleFolder().getFullPathName() + "/Takes/" + name + "/TAKE-04.wav");
    }
}
