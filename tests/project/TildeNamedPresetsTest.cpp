// Presets whose names begin with "~" ("~kit", "~", "~root"): the framework's own child
// call reads such a name as a home folder. Their versions, frozen takes, exports and
// trashed files are made inside their own folders, nothing lands in the working folder
// of the process, and a host restore finds such a preset again.
#include "project/PresetVersions.h"
#include "tests/project/ExportRig.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
const char* const kNames[] = { "~kit", "~", "~root" };

// The file of that name in the folder, spelled out.
juce::File named (const juce::File& folder, const juce::String& name)
{
    return juce::File (folder.getFullPathName() + "/" + name);
}

// A scratch working folder for the length of a test, where nothing may be written.
struct ScratchWorkingFolder
{
    juce::File folder = home().getChildFile ("working");
    juce::File previous = juce::File::getCurrentWorkingDirectory();

    ScratchWorkingFolder()
    {
        folder.createDirectory();
        folder.setAsCurrentWorkingDirectory();
    }
    ~ScratchWorkingFolder() { previous.setAsCurrentWorkingDirectory(); }

    int entries() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"); }
};

juce::Array<juce::File> versionsOf (const juce::File& preset)
{
    juce::Array<juce::File> found;
    for (const auto& f : versions::folderOf (preset).findChildFiles (juce::File::findFiles, false, "*"))
        if (versions::isVersionOf (f.getFileName(), preset.getFileNameWithoutExtension()))
            found.add (f);
    return found;
}

// Writes a take file into the instance's scratch folder and loads it onto the track.
juce::File recordTake (TarvoAudioProcessor& p, int track, const juce::String& name, float level)
{
    const auto file = p.getTakes().folder (PresetLibrary::folder()).getChildFile (name);
    writeConstantWav (file, 0.05, 48000.0, { level });
    EXPECT_TRUE (p.getSamples().loadSample (track, file, false));
    return file;
}
} // namespace

TEST (TildeNamedPresets, VersionsTakesAndExportsAreWrittenInsideTheirFolders)
{
    ScratchWorkingFolder working;
    for (const juce::String name : kNames)
    {
        SCOPED_TRACE (name);
        ExportRig rig;
        auto& saving = rig.live.p.getPresetSaving();
        const auto preset = named (PresetLibrary::folder(), name + ".xml");
        recordTake (rig.live.p, 2, "TAKE-03-1.wav", 0.25f);
        EXPECT_TRUE (saving.save (preset));
        const auto frozen = named (PresetLibrary::sampleFolder().getChildFile ("Takes"), name + "/TAKE-03.wav");
        EXPECT_TRUE (frozen.existsAsFile()) << "the take is frozen beside the preset";
        EXPECT_EQ (rig.live.p.getSamples().file (2), frozen);

        recordTake (rig.live.p, 2, "TAKE-03-2.wav", -0.75f); // the version keeps the first take
        EXPECT_TRUE (saving.save (preset));
        const auto kept = versionsOf (preset);
        EXPECT_EQ (kept.size(), 1) << "saving over the preset keeps a version";
        const auto version = juce::XmlDocument::parse (kept[0]);
        const auto* samples = version != nullptr ? version->getChildByName ("samples") : nullptr;
        const juce::File keptTake (samples != nullptr ? samples->getStringAttribute ("file2") : juce::String ("/none"));
        EXPECT_EQ (keptTake.getParentDirectory(), frozen.getParentDirectory());
        EXPECT_TRUE (keptTake.existsAsFile());

        rig.pattern (8, 2);
        const auto exported = rig.exportPattern();
        EXPECT_TRUE (exported.ok) << exported.message;
        EXPECT_EQ (exported.file.getParentDirectory(), rig.folder);
        EXPECT_TRUE (exported.file.getFileName().startsWith (name + "_")) << exported.file.getFileName();
        EXPECT_TRUE (exported.file.existsAsFile());
    }
    EXPECT_EQ (working.entries(), 0) << "something was written beside the process";
}

TEST (TildeNamedPresets, TrashedPresetsGoToTheTrashWhicheverTrashThereIs)
{
    ScratchWorkingFolder working;
    for (const bool desktopTrash : { true, false })
    {
        // Without the desktop's trash where it is looked for, it is made there.
        if (desktopTrash)
            unsetenv ("XDG_DATA_HOME");
        else
            setenv ("XDG_DATA_HOME", home().getChildFile ("no-data").getFullPathName().toRawUTF8(), 1);
        const auto trashFiles = (desktopTrash ? home().getChildFile (".local/share") : home().getChildFile ("no-data"))
                                    .getChildFile ("Trash/files");
        for (const juce::String name : kNames)
        {
            SCOPED_TRACE (name + (desktopTrash ? " (desktop trash)" : " (a trash made in the data home)"));
            ProcessorRig rig;
            const auto preset = named (PresetLibrary::folder(), name + ".xml");
            EXPECT_TRUE (rig.p.getPresetSaving().save (preset));
            EXPECT_TRUE (rig.p.getPresetSaving().moveToTrash (preset));
            EXPECT_FALSE (preset.exists());
            EXPECT_TRUE (named (trashFiles, name + ".xml").existsAsFile());
            trashFiles.deleteRecursively();
            trashFiles.createDirectory();
        }
    }
    unsetenv ("XDG_DATA_HOME");
    EXPECT_EQ (working.entries(), 0) << "something was written beside the process";
}

TEST (TildeNamedPresets, AHostRestoreKeepsSuchAPresetCurrent)
{
    for (const juce::String name : kNames)
    {
        SCOPED_TRACE (name);
        juce::MemoryBlock state;
        const auto preset = named (PresetLibrary::folder(), name + ".xml");
        {
            ProcessorRig rig;
            EXPECT_TRUE (rig.p.getPresetSaving().save (preset));
            rig.p.getStateInformation (state);
        }
        ProcessorRig restored;
        restored.p.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (restored.p.getPresets().currentPreset().getFullPathName(), preset.getFullPathName());
    }
}
