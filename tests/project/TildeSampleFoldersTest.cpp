// A sample below a folder of the sample folder whose name begins with "~" ("~drums",
// "~", "~root") is stored with the relative path "~drums/kick.wav". On another machine
// (another home, the full path gone, another "kick.wav" elsewhere in the folder) a
// sound, a preset and a host state all load it from that folder again.
#include "project/ProcessorHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr float kOwnLevel = 0.25f, kDecoyLevel = 0.75f;

// The file at `relative` below the folder, spelled out: the framework's own child call
// reads a "~" first as a home folder.
juce::File below (const juce::File& folder, const juce::String& relative)
{
    return juce::File (folder.getFullPathName() + "/" + relative);
}

// A machine of its own: a home of its own below the test's, with a Music folder.
juce::File useMachine (const juce::File& base, const juce::String& name)
{
    const auto machineHome = base.getChildFile (name);
    machineHome.getChildFile ("Music").createDirectory();
    setenv ("HOME", machineHome.getFullPathName().toRawUTF8(), 1);
    return machineHome;
}

juce::File writeKick (const juce::String& relative, float level)
{
    return writeConstantWav (below (PresetLibrary::sampleFolder(), relative), 0.05, 8000.0, { level });
}

void expectOwnSample (TarvoAudioProcessor& p, const juce::File& expected, const juce::String& road)
{
    const auto& samples = p.getSamples();
    EXPECT_EQ (samples.file (0).getFullPathName(), expected.getFullPathName()) << road << ": track";
    const auto sample = samples.sample (0);
    ASSERT_TRUE (sample != nullptr && ! sample->frames.empty()) << road << ": no sample on the track";
    EXPECT_NEAR (sample->frames[0], kOwnLevel, 1.0e-3f) << road << ": another file's sample";
}
} // namespace

TEST (TildeSampleFolders, ASampleBelowSuchAFolderLoadsFromItWhereverTheFullPathIsGone)
{
    const auto base = home();
    for (const juce::String& folder : { juce::String ("~drums"), juce::String ("~"), juce::String ("~root") })
    {
        SCOPED_TRACE (folder);
        const auto relative = folder + "/kick.wav";
        useMachine (base, "first" + juce::String (folder.length()));
        const auto kick = writeKick (relative, kOwnLevel);

        juce::File sound, preset;
        juce::MemoryBlock state;
        {
            ProcessorRig rig;
            ASSERT_TRUE (rig.p.getSamples().loadSample (0, kick, true));
            ASSERT_TRUE (rig.p.getSamples().loadBankSlot (1, kick));
            sound = juce::File (rig.p.getSounds().save (0, "kick"));
            preset = juce::File (rig.p.getPresetSaving().saveNamed ("kit"));
            rig.p.getStateInformation (state);
        }
        ASSERT_TRUE (sound.existsAsFile() && preset.existsAsFile());
        ASSERT_TRUE (preset.loadFileAsString().contains ("\"" + relative + "\"")) << "the relative path is written";

        useMachine (base, "second" + juce::String (folder.length()));
        writeKick ("other/kick.wav", kDecoyLevel); // found first by a search by name
        const auto expected = writeKick (relative, kOwnLevel);
        ASSERT_TRUE (kick.deleteFile());

        {
            ProcessorRig rig;
            rig.p.setStateInformation (state.getData(), (int) state.getSize());
            expectOwnSample (rig.p, expected, "host state");
            EXPECT_EQ (rig.p.getSamples().bankFile (1).getFullPathName(), expected.getFullPathName()) << "bank";
        }
        {
            ProcessorRig rig;
            ASSERT_TRUE (rig.p.getPresetLoading().load (preset, PresetPart::whole));
            expectOwnSample (rig.p, expected, "preset");
            EXPECT_EQ (rig.p.getSamples().bankFile (1).getFullPathName(), expected.getFullPathName()) << "bank";
        }
        {
            ProcessorRig rig;
            bool loaded = false;
            const auto message = rig.p.getSounds().load (sound, 0, &loaded);
            ASSERT_TRUE (loaded) << message;
            expectOwnSample (rig.p, expected, "sound " + message);
        }
    }
}
