// A patch whose audition fails to load leaves nothing pending: the track plays
// its own sound, and LOAD PATCH, the arrows, the presets' patches, a sample
// patch and REVEAL that follow say what the track holds.
#include "PatchBrowserRig.h"

#include "project/PresetLibrary.h"
#include "tests/project/FileFixtures.h"
#include "ui/project/SamplesPage.h"

#include <gtest/gtest.h>

using tarvo::test::PatchRig;
using tarvo::ui::project::Page;
using tarvo::ui::project::RevealState;

namespace
{
// Auditions sound files that cannot be loaded and checks what is left on the track, in the status
// line, in the backup files and in the undo state. The fixture builds a track with its own sound
// and sample, a preset, two good patches and one broken one, then opens the window. The tests
// select rows to audition, sometimes overwrite the backup that the audition made, and press
// buttons as a user would. Closing the window comes last in most of them, because it shows whether
// a patch was kept or the track's own sound is back.
constexpr float kTolerance = 1.0e-3f;
// Further apart than the tolerance, and from the cutoffs of the two good patches, so the cutoff
// alone tells which sound is on the track.
constexpr float kOwnCutoff = 0.2f, kPresetCutoff = 0.7f;

// A sound file the user has that no audition can load, and what its load says.
struct Broken
{
    // Both the file's name without its extension and the name its row is looked up by.
    const char* name;
    const char* text;
    const char* message;
};

// The XML stops inside a tag, so it cannot be parsed; the two others below are well formed and
// fail on their version and their machine instead.
const Broken kNest { "nest", "<TARVO_SOUND version=\"1\"><param", "NOT A SOUND FILE: nest.tvsound" };
const Broken kBroken[] {
    kNest,
    { "Later", "<TARVO_SOUND version=\"2\" machine=\"an_kick\"/>", "SOUND FILE VERSION 2 -- NOT READABLE" },
    { "Unknown", "<TARVO_SOUND version=\"1\" machine=\"zz_gone\"/>", "UNKNOWN MACHINE 'zz_gone' -- NOTHING LOADED" },
};

// No preset and no sound of an earlier case.
struct EmptyFolder
{
    // Failing lists this base before PatchRig, and bases are built in that order, so the folder is
    // gone before the rig is constructed.
    EmptyFolder() { tarvo::PresetLibrary::folder().deleteRecursively(); }
};

// Track 1 plays an_kick holding "own.wav"; the one preset gives HT an FM kick; the
// user's sounds are "Bright" (fm_kick), "Sampled" (a sample player holding
// "patch.wav") and the broken one. Folders are revealed at once.
struct Failing : EmptyFolder, PatchRig
{
    // Declared before the two files because members are initialised in order and both paths start
    // from this folder.
    const juce::File samples = tarvo::test::home().getChildFile ("samples");
    const juce::File patchSample = tarvo::test::writeConstantWav (samples.getChildFile ("patch.wav"), 0.1, 8000.0, { 0.3f });
    const juce::File ownSample = tarvo::test::writeConstantWav (samples.getChildFile ("own.wav"), 0.2, 8000.0, { -0.4f });

    explicit Failing (const Broken& broken)
    {
        // Index 2 is the track the preset's patch comes from. The preset is saved before track 1
        // gets its own sound further down.
        setSound (2, "fm_kick", kPresetCutoff);
        EXPECT_TRUE (juce::File (processor.getPresetSaving().saveNamed ("Kit")).existsAsFile());
        mySound ("Bright", "fm_kick", 0.9f);
        // The last track serves as a workbench for the sample patch, so track 1 is not needed to
        // make it.
        setSound (15, "rm_play", 0.45f);
        EXPECT_TRUE (processor.getSamples().loadSample (15, patchSample, true));
        EXPECT_TRUE (juce::File (processor.getSounds().save (15, "Sampled")).existsAsFile());
        // Written as plain text straight into the folder, past the saving code, so that the file
        // holds exactly the broken content.
        EXPECT_TRUE (soundFolder().getChildFile (juce::String (broken.name) + ".tvsound").replaceWithText (broken.text));
        setSound (0, "an_kick", kOwnCutoff);
        EXPECT_TRUE (processor.getSamples().loadSample (0, ownSample, false));
        dynamic_cast<tarvo::ui::project::SamplesPage&> (window.pageContent (Page::samples))
            .setFolderRevealer ([] (const juce::File&, juce::uint32) { return [] (juce::uint32) { return RevealState::shown; }; });
        processor.getLive().selectedTrack = 0;
        open();
    }

    // A row is the sound's position in mySounds(), so this holds only while the list shows the
    // user's sounds and not the presets. A missing name fails the test but returns row 0, and the
    // case runs on.
    int rowOf (const juce::String& name)
    {
        const auto mine = processor.getSoundLists().mySounds();
        for (size_t i = 0; i < mine.size(); ++i)
            if (mine[i].name == name)
                return (int) i;
        ADD_FAILURE() << "no sound " << name;
        return 0;
    }
    void audition (const juce::String& name) { list().selectRow (rowOf (name)); }

    bool ownSoundOn()
    {
        // Machine, cutoff and sample must all match: a patch that left only its sample behind
        // would otherwise pass for the track's own sound.
        return machine (0) == tarvo::MachineRegistry::indexOfId ("an_kick") && std::abs (cutoff (0) - kOwnCutoff) < kTolerance
               && processor.getSamples().file (0) == ownSample;
    }
    bool nothingPending()
    {
        // An audition leaves three traces that can outlive it separately: the pending flag, the
        // backup file and the undo state set aside.
        return ! processor.getAudition().pending() && backups().isEmpty() && ! processor.getUndo().isAside();
    }
    void reveal()
    {
        window.showPage (Page::samples);
        press ("smpReveal");
    }
};
} // namespace

TEST (PatchAuditionFailure, AFailedPreviewLeavesNothingPendingAndLoadPatchSaysItFailed)
{
    struct Before
    {
        const char* what;
        bool samplePatch; // "Sampled" was auditioned on the track first
        bool spoilt;      // and its backup cannot be read back
    };
    // A spoilt backup needs a sample patch auditioned first, since that audition is what writes
    // the backup.
    const Before befores[] {
        { "nothing auditioned before", false, false },
        { "a sample patch auditioned before", true, false },
        { "a sample patch auditioned before, its backup spoilt", true, true },
    };
    for (const auto& broken : kBroken)
        for (const auto& before : befores)
        {
            SCOPED_TRACE (juce::String (broken.name) + ", " + before.what);
            Failing rig (broken);
            juce::File spoilt;
            if (before.samplePatch)
            {
                rig.audition ("Sampled");
                ASSERT_EQ (rig.processor.getSamples().file (0), rig.patchSample);
                // Runs what the good audition queued, so that the empty queue expected below
                // speaks for the failed one alone.
                rig.runDelayed();
            }
            if (before.spoilt)
            {
                // The path is taken now because the status must name this very file after the
                // put-back fails.
                spoilt = rig.backups()[0];
                ASSERT_TRUE (spoilt.replaceWithText ("not a sound"));
            }

            rig.audition (broken.name);
            const juce::String failed (broken.message);
            EXPECT_EQ (rig.status(), before.spoilt ? failed + "  --  TRACK 1 NOT PUT BACK -- ITS SOUND STAYS IN " + spoilt.getFullPathName()
                                                   : failed);
            EXPECT_EQ (rig.ownSoundOn(), ! before.spoilt) << "the track plays its own sound, if it could be put back";
            EXPECT_FALSE (rig.processor.getAudition().pending());
            // An unreadable backup stays on disk, where the status says it is, while the audition
            // itself still ends; a backup that was put back is removed.
            EXPECT_EQ (rig.backups(), before.spoilt ? juce::Array<juce::File> { spoilt } : juce::Array<juce::File>());
            EXPECT_FALSE (rig.processor.getUndo().isAside());
            EXPECT_TRUE (rig.delayed.empty()) << "nothing to play";

            // The failed row is still selected, so the button tries the same file again. The
            // put-back's failure is not repeated: the status is the load's message alone.
            rig.press ("loadSound");
            EXPECT_EQ (rig.status(), failed) << "the selected patch is loaded again, and fails again";
            rig.press ("close");
            EXPECT_EQ (rig.ownSoundOn(), ! before.spoilt);
        }
}

// "Sampled" auditioned, then "nest", which fails: what comes next.
TEST (PatchAuditionFailure, WhatFollowsAFailedPreviewSaysWhatIsTrue)
{
    struct Case
    {
        const char* what;
        // Acts on the rig and returns the expected status, so a case can also check steps on the
        // way.
        std::function<juce::String (Failing&)> act; // the status it should leave
        bool kept;                                  // a patch stays on the track through a close
    };
    const Case cases[] {
        { "LOAD PATCH",
          [] (Failing& r) {
              r.press ("loadSound");
              return juce::String (kNest.message);
          },
          false },
        { "a double click on its row",
          [] (Failing& r) {
              r.doubleClickRow (r.rowOf ("nest"));
              return juce::String (kNest.message);
          },
          false },
        { "the patch arrow to the row above, then LOAD PATCH",
          [] (Failing& r) {
              // Only the start of the status is checked, because the row above may be either good
              // patch, depending on the list's order.
              r.press ("patchUp");
              EXPECT_TRUE (r.status().startsWith ("LISTEN: ")) << r.status();
              r.press ("loadSound");
              return juce::String ("PATCH KEPT ON TRACK 1");
          },
          true },
        { "a preset's patch, then LOAD PATCH",
          [] (Failing& r) {
              r.press ("srcPres");
              // The list now shows presets, so row 0 is the patch made on track 3; its cutoff of
              // 0.7 must arrive on track 1.
              r.list().selectRow (0);
              EXPECT_NEAR (r.cutoff (0), kPresetCutoff, kTolerance);
              r.press ("loadSound");
              return juce::String ("PATCH KEPT ON TRACK 1");
          },
          true },
        { "the sample patch again, then REVEAL",
          [] (Failing& r) {
              r.audition ("Sampled");
              r.reveal();
              return juce::String ("REVEALED: patch.wav");
          },
          false },
        { "REVEAL",
          [] (Failing& r) {
              r.reveal();
              return juce::String ("REVEALED: own.wav");
          },
          false },
        { "the window closed",
          [] (Failing& r) {
              // The loop presses close again afterwards, so this case also covers closing twice.
              r.window.close();
              return juce::String (kNest.message);
          },
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Failing rig (kNest);
        rig.audition ("Sampled");
        rig.audition ("nest");
        EXPECT_TRUE (rig.nothingPending()) << "after the failed preview";

        // Kept in a statement of its own so that the action is over before the status is read; the
        // order of evaluation within one EXPECT_EQ is not something to rely on.
        const auto said = c.act (rig);
        EXPECT_EQ (rig.status(), said);
        rig.press ("close");
        EXPECT_EQ (rig.ownSoundOn(), ! c.kept);
        // Holds for kept patches too: once kept, a patch needs no backup and no undo state set
        // aside.
        EXPECT_TRUE (rig.nothingPending());
    }
}

// "Sampled" auditioned on track 1, its backup spoilt, then a patch auditioned on track 2:
// the put-back's failure is said after what the audition came to.
TEST (PatchAuditionFailure, ASoundNotPutBackIsSaidAfterWhatTheNextAuditionCameTo)
{
    struct Case
    {
        const char* patch;
        const char* outcome;
    };
    // One patch that loads and one that fails, as the warning about track 1 must follow either
    // outcome.
    const Case cases[] {
        { "Bright", "LISTEN: Bright  --  LOAD PATCH KEEPS IT" },
        { kNest.name, kNest.message },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.patch);
        Failing rig (kNest);
        rig.audition ("Sampled");
        const auto spoilt = rig.backups()[0];
        ASSERT_TRUE (spoilt.replaceWithText ("not a sound"));
        // The backup belongs to track 1 while the next audition goes to track 2, so the warning
        // must name the track left behind and not the selected one.
        rig.processor.getLive().selectedTrack = 1; // the panel chose track 2
        rig.audition (c.patch);
        EXPECT_EQ (rig.status(), juce::String (c.outcome) + "  --  TRACK 1 NOT PUT BACK -- ITS SOUND STAYS IN " + spoilt.getFullPathName());
    }
}
