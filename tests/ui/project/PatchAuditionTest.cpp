// Auditions in the patch browser: the track's own sound kept in a backup of
// the instance's own, put back by whatever ends the audition, kept by LOAD
// PATCH, the delayed trigger and the 600 ms gate on a clicked row; auditions
// against undo, redo and preset loads; the track's sample put back.
#include "PatchBrowserRig.h"

#include "support/HeldOneShots.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using tarvo::test::PatchRig;

namespace
{
// Cutoffs are compared as the parameter's own 0 to 1 values, since the rig reads them with
// getValue(). The sounds lie at least 0.15 apart, far beyond this tolerance, so a cutoff alone
// tells which of them a track plays.
constexpr float kTolerance = 1.0e-3f;
constexpr float kOwnCutoff = 0.2f, kLowCutoff = 0.35f, kHighCutoff = 0.9f;

// Track 1 plays its own sound; the user's sounds are "Bright" and "Low" (in that order).
struct Audition : PatchRig
{
    // Both sounds are saved through track 16, which is left on "Low"; track 1 gets its own sound
    // after that. The window opens last, so the two files and the track's sound are in place when
    // the browser is first shown.
    Audition (float own = kOwnCutoff)
    {
        mySound ("Bright", "fm_kick", kHighCutoff);
        mySound ("Low", "an_snare", kLowCutoff);
        setSound (0, "an_kick", own);
        open();
    }

    // Machine and cutoff must both match. Neither patch uses an_kick, so a put-back that restored
    // the cutoff but left the patch's machine would still fail here.
    bool ownSoundOn (int track, float own = kOwnCutoff)
    {
        return machine (track) == tarvo::MachineRegistry::indexOfId ("an_kick") && std::abs (cutoff (track) - own) < kTolerance;
    }
};
} // namespace

TEST (PatchAudition, SelectingPatchesOneAfterAnotherThenClosingPutsTheTracksOwnSoundBack)
{
    Audition rig;
    ASSERT_EQ (rig.rows(), 2) << "the backup never shows among the user's sounds";

    rig.list().selectRow (0);
    EXPECT_NEAR (rig.cutoff (0), kHighCutoff, kTolerance);
    EXPECT_EQ (rig.status(), "LISTEN: Bright  --  LOAD PATCH KEEPS IT");
    ASSERT_EQ (rig.backups().size(), 1);
    const auto backup = rig.backups()[0];
    EXPECT_TRUE (backup.getFileName().contains (rig.processor.getTakes().instanceId())) << backup.getFileName();
    // The rig holds delayed work in a list instead of running it, so nothing has triggered yet and
    // the wait asked for can be read from the entry.
    ASSERT_EQ (rig.delayed.size(), 1u);
    EXPECT_EQ (rig.delayed[0].first, 160);
    EXPECT_EQ (rig.triggers(), 0u) << "the track plays once the patch had time to arrive";
    // The result is a bit mask of tracks, and bit 0 is track 1. Running the held work also moves
    // the rig's clock on by its 160 ms.
    EXPECT_EQ (rig.runDelayed(), 1u);

    rig.arrow (juce::KeyPress::downKey);
    EXPECT_NEAR (rig.cutoff (0), kLowCutoff, kTolerance);
    EXPECT_EQ (rig.backups(), juce::Array<juce::File> { backup }) << "further auditions keep the first backup";
    EXPECT_EQ (rig.rows(), 2);

    rig.press ("close");
    EXPECT_FALSE (rig.window.isVisible());
    EXPECT_TRUE (rig.ownSoundOn (0));
    EXPECT_TRUE (rig.backups().isEmpty()) << "the backup goes once it is put back";
}

TEST (PatchAudition, WhatEndsAnAuditionPutsTheSoundBackAndLoadPatchKeepsIt)
{
    struct Case
    {
        const char* what;
        std::function<void (Audition&)> act;
        // Checked before the window is closed, apart from what the later close does: choosing the
        // same track puts nothing back at once, yet the close that follows does.
        bool putBack;       // by the act
        const char* status; // after the act, empty: not checked
        // Set for the two acts that make the patch the track's sound. For the others the close at
        // the end of the loop has to bring the own sound back, if the act did not.
        bool kept = false;  // the patch stays through a close
    };
    const Case cases[] {
        { "another track chosen", [] (Audition& r) { r.window.chooseTrack (3); }, true, "" },
        { "the same track chosen", [] (Audition& r) { r.window.chooseTrack (0); }, false, "" },
        { "another source", [] (Audition& r) { r.press ("srcUsine"); }, true, "SOUNDS: FACTORY -- ONE PER MACHINE" },
        { "the source shown", [] (Audition& r) { r.press ("srcMes"); }, false, "" },
        { "the right arrow", [] (Audition& r) { r.arrow (juce::KeyPress::rightKey); }, true, "" },
        { "the window closed", [] (Audition& r) { r.window.close(); }, true, "" },
        { "the editor closed with the window open", [] (Audition& r) { r.editor.reset(); }, true, "" },
        { "LOAD PATCH", [] (Audition& r) { r.press ("loadSound"); }, false, "PATCH KEPT ON TRACK 1", true },
        { "a double click", [] (Audition& r) { r.doubleClickRow (1); }, false, "PATCH KEPT ON TRACK 1", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh rig for each case, so that neither a kept patch nor a closed editor carries over
        // into the next one.
        Audition rig;
        rig.list().selectRow (1);
        ASSERT_NEAR (rig.cutoff (0), kLowCutoff, kTolerance);
        c.act (rig);
        EXPECT_EQ (rig.ownSoundOn (0), c.putBack);
        if (! c.putBack)
        {
            EXPECT_NEAR (rig.cutoff (0), kLowCutoff, kTolerance);
        }
        // The case that closes the editor has to leave its status empty: the status is read
        // through the window, which goes with the editor.
        if (juce::String (c.status).isNotEmpty())
        {
            EXPECT_EQ (rig.status(), c.status);
        }
        // The window reference must not be used once the editor is reset. The checks after this go
        // through the processor and the sound folder, which outlive the editor.
        if (rig.editor != nullptr)
            rig.window.close();
        // With "the same track chosen", the patch is still on after the act and kept is false, so
        // the close must restore 0.2. With LOAD PATCH kept is true, and the track must stay at
        // 0.35 after the close.
        EXPECT_EQ (rig.ownSoundOn (0), ! c.kept);
        EXPECT_TRUE (rig.backups().isEmpty());
    }
}

TEST (PatchAudition, AnAuditionOnAnotherTrackPutsTheFirstTracksSoundBackFirst)
{
    Audition rig;
    // 0.6 differs from the patch's 0.35, so the later check on track 2 shows that the audition
    // really landed there. The same machine as track 1 does no harm, as the cutoff tells them
    // apart.
    rig.setSound (1, "an_kick", 0.6f);
    rig.list().selectRow (0);
    // The panel selects another track without the window.
    rig.processor.getLive().selectedTrack = 1;
    rig.list().selectRow (1);
    EXPECT_TRUE (rig.ownSoundOn (0));
    EXPECT_NEAR (rig.cutoff (1), kLowCutoff, kTolerance);
    // Track 1's backup went when its sound was put back, so the one file left is the backup of
    // track 2.
    EXPECT_EQ (rig.backups().size(), 1);

    rig.press ("loadSound");
    EXPECT_EQ (rig.status(), "PATCH KEPT ON TRACK 2");
    EXPECT_TRUE (rig.backups().isEmpty());
}

TEST (PatchAudition, TwoInstancesKeepTheirOwnBackupsAndPutBackTheirOwnSounds)
{
    constexpr float kOtherOwn = 0.7f;
    Audition a;
    // Both rigs use one sound folder. The second constructor saves "Bright" and "Low" under the
    // same names again, and each browser is still expected to show two rows. The other own cutoff
    // makes a mix-up of backups visible.
    Audition b (kOtherOwn);
    ASSERT_NE (a.processor.getTakes().instanceId(), b.processor.getTakes().instanceId());
    EXPECT_EQ (a.rows(), 2);
    EXPECT_EQ (b.rows(), 2);

    a.list().selectRow (0);
    b.list().selectRow (1);
    EXPECT_EQ (a.backups().size(), 2) << "one backup per instance";
    // Each rescan sees the other's backup: still not one of the user's sounds.
    a.browser->foldersRescanned (false);
    b.browser->foldersRescanned (false);
    EXPECT_EQ (a.rows(), 2);
    EXPECT_EQ (b.rows(), 2);

    a.list().selectRow (1); // a second audition on a keeps its first backup
    a.press ("close");
    EXPECT_TRUE (a.ownSoundOn (0));
    // Instance b auditions "Low" and its own sound is at 0.7, so 0.35 means that it neither lost
    // its audition nor received a's sound at 0.2.
    EXPECT_NEAR (b.cutoff (0), kLowCutoff, kTolerance) << "a's close leaves b's audition alone";
    ASSERT_EQ (b.backups().size(), 1);
    EXPECT_TRUE (b.backups()[0].getFileName().contains (b.processor.getTakes().instanceId()));

    // The second audition ends another way, by closing the editor, and after a's backup has gone.
    // b must come back to 0.7 while a stays at 0.2.
    b.editor.reset();
    EXPECT_TRUE (b.ownSoundOn (0, kOtherOwn));
    EXPECT_TRUE (a.ownSoundOn (0));
    EXPECT_TRUE (b.backups().isEmpty());
}

TEST (PatchAudition, ABackupThatCannotBeReadBackStaysAndTheStatusLineSaysWhere)
{
    Audition rig;
    rig.list().selectRow (0);
    ASSERT_EQ (rig.backups().size(), 1);
    const auto spoilt = rig.backups()[0];
    // The file stays where it is and only its content is spoilt, so this covers a backup that
    // exists but cannot be loaded. A missing file has a message of its own, tested further down.
    ASSERT_TRUE (spoilt.replaceWithText ("not a sound"));

    rig.window.chooseTrack (2);
    EXPECT_EQ (rig.status(), "TRACK 1 NOT PUT BACK -- ITS SOUND STAYS IN " + spoilt.getFullPathName());
    EXPECT_TRUE (spoilt.existsAsFile());
    // A failed put-back leaves the patch on the track, so track 1 still plays "Bright" at 0.9.
    EXPECT_NEAR (rig.cutoff (0), kHighCutoff, kTolerance);

    // The next audition keeps its backup beside the spoilt one and puts it back.
    rig.setSound (2, "an_kick", kOwnCutoff);
    rig.list().selectRow (1);
    EXPECT_EQ (rig.backups().size(), 2);
    rig.press ("close");
    EXPECT_TRUE (rig.ownSoundOn (2));
    // Ending the second audition removes its own backup alone. The spoilt file is still named in
    // the message to the user, so a clean-up of every backup in the folder would be wrong.
    EXPECT_EQ (rig.backups(), juce::Array<juce::File> { spoilt });
    EXPECT_EQ (spoilt.loadFileAsString(), "not a sound");
}

TEST (PatchAudition, ABackupThatVanishedIsReported)
{
    Audition rig;
    rig.list().selectRow (0);
    ASSERT_TRUE (rig.backups()[0].deleteFile());
    rig.window.close();
    EXPECT_EQ (rig.status(), "TRACK 1 NOT PUT BACK -- ITS KEPT SOUND IS GONE");
}

TEST (PatchAudition, ATrackWhoseSoundCannotBeKeptDoesNotListen)
{
    // The plain rig is used because Audition saves two sounds first, which needs the folder whose
    // place is taken here.
    PatchRig rig;
    rig.setSound (0, "an_kick", kOwnCutoff);
    // An ordinary file at the folder's path means that no backup can be written below it.
    ASSERT_TRUE (rig.soundFolder().replaceWithText ("a file where the folder goes"));
    rig.open(); // no sounds, no presets: the factory's
    ASSERT_GT (rig.rows(), 0);
    rig.list().selectRow (3);
    EXPECT_EQ (rig.status(), "THIS TRACK CANNOT LISTEN TO A PATCH");
    EXPECT_NEAR (rig.cutoff (0), kOwnCutoff, kTolerance);
    EXPECT_EQ (rig.machine (0), tarvo::MachineRegistry::indexOfId ("an_kick"));
    // Without a backup the audition is refused before anything changes: machine and cutoff stay as
    // they were, and no trigger is left waiting either.
    EXPECT_TRUE (rig.delayed.empty());
}

TEST (PatchAudition, TheDelayedTriggerDoesNothingOnceTheWindowIsGone)
{
    Audition rig;
    rig.processor.getLive().selectedTrack = 4;
    rig.list().selectRow (0);
    ASSERT_EQ (rig.delayed.size(), 1u);
    // The trigger goes to the track selected for the audition: index 4 gives bit 4, a mask of 16.
    EXPECT_EQ (rig.runDelayed(), 1u << 4);

    rig.list().selectRow (1);
    // The held callback lives in the rig and outlasts the browser that queued it. Running it
    // afterwards must neither reach into the destroyed browser nor trigger a track.
    rig.editor.reset();
    EXPECT_EQ (rig.runDelayed(), 0u);
}

TEST (PatchAudition, AClickOnTheSelectedRowAuditionsAgainOnlyAfter600Ms)
{
    Audition rig;
    // The click sends a press and a release to the row, and it changes the selection as well.
    // These must add up to one audition, not one for the selection and another for the click.
    rig.clickRow (0);
    EXPECT_EQ (rig.delayed.size(), 1u) << "a click that selects auditions once";
    EXPECT_NEAR (rig.cutoff (0), kHighCutoff, kTolerance);
    EXPECT_EQ (rig.runDelayed(), 1u);

    // runDelayed() already moved the clock by 160 ms, so 439 more make 599 since the first
    // audition: 100000 + 160 + 439 = 100599. One more millisecond below reaches the gate at
    // 100600.
    rig.ms += 599 - 160;
    rig.clickRow (0);
    EXPECT_EQ (rig.delayed.size(), 0u);
    rig.ms += 1;
    rig.clickRow (0);
    EXPECT_EQ (rig.delayed.size(), 1u);
    EXPECT_EQ (rig.runDelayed(), 1u);

    // The last audition was at 100600, and its trigger moved the clock to 100760. This click comes
    // at 100770, only 170 ms later, so the gate must not hold for a different row.
    rig.ms += 10;
    rig.clickRow (1);
    EXPECT_EQ (rig.delayed.size(), 1u) << "another row auditions at once";
    EXPECT_NEAR (rig.cutoff (0), kLowCutoff, kTolerance);
}

namespace
{
// The undo tick running while the user listens, long enough for a capture.
void listenAWhile (PatchRig& rig)
{
    // Time moves by one tick before each call, up to twice the quiet time. This is the undo
    // history's clock, rig.now; the browser's clock, rig.ms, stands still, so listening here
    // neither opens the 600 ms gate nor runs a held trigger.
    for (juce::uint32 waited = 0; waited < 2 * tarvo::UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
        rig.processor.getUndo().tick (rig.now += TarvoAudioProcessor::kTickMs);
}

// Where the undo history stands.
struct HistoryPlace
{
    size_t size;
    int position;
    std::uint64_t hash;
    bool modified;
    // Position, hash and mark are compared as well as the size, because a history can have the
    // same number of snapshots and still stand on another step or hold another state.
    bool operator== (const HistoryPlace& o) const
    {
        return size == o.size && position == o.position && hash == o.hash && modified == o.modified;
    }
};

HistoryPlace placeOf (const tarvo::UndoHistory& undo)
{
    // The values are copied out, so a place taken before the auditions does not follow the history
    // as it changes.
    return { undo.snapshots().size(), undo.position(), undo.lastSnapshotHash(), undo.modified() };
}
} // namespace

TEST (PatchAudition, AuditionsAndSavePatchGiveTheUsersClipboardBack)
{
    Audition rig;
    auto& bank = rig.processor.getPatterns();
    // A single step set on track 4 marks the copied pattern, so the end of the test can tell it
    // from an empty one, not just from another kind of clip.
    bank.current().tracks[3].steps[5].trig = 1;
    bank.markEdited (bank.currentIndex());
    rig.processor.getClipboardEditing().copy (tarvo::ClipKind::pattern, bank.currentIndex());
    // A reference and not a copy: the checks after the auditions must read what the clipboard
    // holds by then.
    const auto& clipboard = rig.processor.getClipboard().content;
    ASSERT_EQ (clipboard.kind, tarvo::ClipKind::pattern);

    rig.list().selectRow (0);
    rig.arrow (juce::KeyPress::downKey);
    rig.press ("saveSound"); // a MY SOUNDS row: the track's sound is saved, then auditioned
    EXPECT_TRUE (rig.status().startsWith ("SAVED PATCH OF TRACK 1: ")) << rig.status();
    rig.press ("close");
    EXPECT_EQ (clipboard.kind, tarvo::ClipKind::pattern);
    EXPECT_EQ (clipboard.pattern.tracks[3].steps[5].trig, 1);
}

TEST (PatchAudition, AuditionsPutBackLeaveTheUndoHistoryAsItWas)
{
    Audition rig;
    auto& undo = rig.processor.getUndo();
    listenAWhile (rig); // the set-up's edits are a step of their own
    const auto before = placeOf (undo);

    // Each round listens long enough for a capture, so a patch that leaked into the history would
    // show as a step. The rows alternate, so every round selects a different patch from the one
    // before.
    for (int i = 0; i < 40; ++i)
    {
        rig.list().selectRow (i % 2);
        listenAWhile (rig);
    }
    rig.press ("close");
    listenAWhile (rig);
    EXPECT_TRUE (rig.ownSoundOn (0));
    const auto after = placeOf (undo);
    EXPECT_TRUE (after == before) << after.size << " snapshots at " << after.position << (after.modified ? ", modified" : "")
                                  << (after.hash == before.hash ? "" : ", another state") << "; before " << before.size
                                  << " at " << before.position << (before.modified ? ", modified" : "");
}

TEST (PatchAudition, AKeptPatchIsOneUndoStepAndAnEditDuringAnAuditionStaysInTheHistory)
{
    Audition rig;
    auto& undo = rig.processor.getUndo();
    listenAWhile (rig);
    const auto size = undo.snapshots().size();
    // Rows 0, 1, 0, 1, 0: the last patch is "Bright", which is why 0.9 is expected after LOAD
    // PATCH. The four before it must leave no step, hence size + 1.
    for (int i = 0; i < 5; ++i)
    {
        rig.list().selectRow (i % 2);
        listenAWhile (rig);
    }
    rig.press ("loadSound");
    listenAWhile (rig);
    EXPECT_EQ (undo.snapshots().size(), size + 1);
    EXPECT_NEAR (rig.cutoff (0), kHighCutoff, kTolerance);
    ASSERT_TRUE (undo.undo());
    EXPECT_TRUE (rig.ownSoundOn (0));

    // A knob turned on another track while a patch is auditioned and put back.
    rig.list().selectRow (1);
    rig.param (tarvo::ParamIds::cutoff (7)).setValueNotifyingHost (0.61f);
    listenAWhile (rig);
    rig.press ("close");
    listenAWhile (rig);
    EXPECT_TRUE (rig.ownSoundOn (0));
    EXPECT_NEAR (rig.cutoff (7), 0.61f, kTolerance);
    // One undo takes back the knob and leaves track 1 alone. Had the audition been captured along
    // with the knob's turn, this could bring the patch back or need a second undo.
    ASSERT_TRUE (undo.undo());
    EXPECT_TRUE (rig.ownSoundOn (0));
    EXPECT_GT (std::abs (rig.cutoff (7) - 0.61f), kTolerance) << "the knob's turn is an undo step";
}

TEST (PatchAudition, UndoOrRedoDuringAnAuditionPutsTheSoundBackAndKeepsTheEditsMadeMeanwhile)
{
    constexpr float kTurned = 0.61f;
    for (const bool redo : { false, true })
    {
        SCOPED_TRACE (redo ? "redo" : "undo");
        Audition rig;
        auto& undo = rig.processor.getUndo();
        listenAWhile (rig);
        const float untouched = rig.cutoff (1);
        rig.list().selectRow (0);
        rig.param (tarvo::ParamIds::cutoff (1)).setValueNotifyingHost (kTurned); // a knob of track 2
        listenAWhile (rig);

        // Undo has the knob's turn to take back and returns true; redo has nothing ahead and
        // returns false. Even the redo that does nothing must end the audition, as the next checks
        // show.
        EXPECT_EQ (redo ? undo.redo() : undo.undo(), ! redo) << "redo has nothing to redo";
        EXPECT_TRUE (rig.backups().isEmpty()) << "the audition ended";
        EXPECT_TRUE (rig.ownSoundOn (0));
        EXPECT_NEAR (rig.cutoff (1), redo ? kTurned : untouched, kTolerance);

        // After a redo the knob is still turned. This undo brings both cases to the same place, so
        // the redo below is the same test for each.
        if (redo)
        {
            ASSERT_TRUE (undo.undo());
            EXPECT_NEAR (rig.cutoff (1), untouched, kTolerance);
        }
        ASSERT_TRUE (undo.redo());
        EXPECT_NEAR (rig.cutoff (1), kTurned, kTolerance) << "the knob's turn is a step";
        EXPECT_TRUE (rig.ownSoundOn (0));
        // Nothing lies beyond the knob's turn, so ending the audition has not added a step of its
        // own.
        EXPECT_FALSE (undo.redo());

        // The audition is already over, so closing must not put anything back a second time or
        // disturb the redone knob.
        rig.press ("close");
        listenAWhile (rig);
        EXPECT_TRUE (rig.ownSoundOn (0));
        EXPECT_NEAR (rig.cutoff (1), kTurned, kTolerance);
    }
}

namespace
{
constexpr float kPresetCutoff = 0.5f;

// The current preset gives track 1 an_kick with another cutoff than its own sound,
// and its patterns a step the current ones lack.
struct AuditionOverPreset : Audition
{
    juce::File preset;

    explicit AuditionOverPreset (const juce::String& name)
    {
        // The preset is saved with cutoff 0.5 and the step set, then both are changed back. The
        // current state thus differs from the file in its kit and in its patterns, so a load of
        // either part has something to change.
        setSound (0, "an_kick", kPresetCutoff);
        setStep (1);
        preset = juce::File (processor.getPresetSaving().saveNamed (name));
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ (processor.getPresets().currentPreset(), preset);
        setSound (0, "an_kick", kOwnCutoff);
        setStep (0);
    }

    void setStep (int trig)
    {
        auto& bank = processor.getPatterns();
        bank.current().tracks[2].steps[3].trig = (std::uint8_t) trig;
        bank.markEdited (bank.currentIndex());
    }

    tarvo::PresetLoading& loading() { return processor.getPresetLoading(); }
};
} // namespace

TEST (PatchAudition, APresetLoadPutsTheTracksOwnSoundBackFirstAndIsAnUndoStepOfItsOwn)
{
    constexpr float kTurned = 0.61f;
    using Part = tarvo::PresetPart;
    struct Case
    {
        const char* what;
        std::function<bool (AuditionOverPreset&)> load;
    };
    const Case cases[] {
        { "a whole load", [] (AuditionOverPreset& r) { return r.loading().load (r.preset, Part::whole); } },
        { "a kit load", [] (AuditionOverPreset& r) { return r.loading().load (r.preset, Part::kit); } },
        { "a pattern load", [] (AuditionOverPreset& r) { return r.loading().load (r.preset, Part::patterns); } },
        { "PRESET >", [] (AuditionOverPreset& r) { return r.loading().browse (Part::whole, 1, { r.preset }); } },
        { "RELOAD", [] (AuditionOverPreset& r) { return r.loading().reloadCurrent(); } },
        { "NEW PRESET", [] (AuditionOverPreset& r) { return r.loading().newPreset(); } },
    };
    int made = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The counter gives each case a preset name of its own, "Kit 1", "Kit 2" and so on, so no
        // case saves over another's file.
        AuditionOverPreset rig ("Kit " + juce::String (++made));
        auto& undo = rig.processor.getUndo();
        listenAWhile (rig);
        rig.list().selectRow (0);
        // There is deliberately no listening between this turn and the load, so the history has
        // had no tick to capture it. The load itself must see that it is recorded, or the undo
        // below would lose it.
        rig.param (tarvo::ParamIds::cutoff (7)).setValueNotifyingHost (kTurned);
        ASSERT_TRUE (c.load (rig));
        EXPECT_TRUE (rig.backups().isEmpty()) << "the backup is dropped";
        // Read back and not written as a constant, because the cases load different parts and need
        // not leave the same cutoff on track 1.
        const float loaded = rig.cutoff (0);
        const bool modified = undo.modified();

        listenAWhile (rig);
        rig.press ("close");
        listenAWhile (rig);
        EXPECT_NEAR (rig.cutoff (0), loaded, kTolerance) << "nothing is put back over the load";
        EXPECT_EQ (undo.modified(), modified);

        // The load is one step: undoing it gives the state just before it, with the own sound at
        // 0.2 and the knob still at 0.61.
        ASSERT_TRUE (undo.undo());
        EXPECT_TRUE (rig.ownSoundOn (0)) << "the track's own sound, not the patch auditioned";
        EXPECT_NEAR (rig.cutoff (7), kTurned, kTolerance) << "the knob turned before the load";
        ASSERT_TRUE (undo.redo());
        EXPECT_NEAR (rig.cutoff (0), loaded, kTolerance);
        EXPECT_FALSE (undo.redo());
    }
}

namespace
{
// The user's one sound is a sample player holding "patch.wav".
struct SampledPatch : PatchRig
{
    // The folder has to be declared before the two files, as members are initialised in the order
    // of their declaration.
    const juce::File samples = tarvo::test::home().getChildFile ("samples");
    const juce::File patchSample = tarvo::test::writeConstantWav (samples.getChildFile ("patch.wav"), 0.1, 8000.0, { 0.3f });
    const juce::File ownSample = tarvo::test::writeConstantWav (samples.getChildFile ("own.wav"), 0.2, 8000.0, { -0.4f });

    SampledPatch()
    {
        auto& s = processor.getSamples();
        EXPECT_TRUE (s.loadSample (15, patchSample, true));
        EXPECT_TRUE (juce::File (processor.getSounds().save (15, "Sampled")).existsAsFile());
        // The sample is taken off track 16 once the sound is saved, so from here on the saved
        // sound is what brings "patch.wav" to track 1.
        s.clearSample (15);
    }

    void useMachine (int track, const char* id) { processor.getMachines().select (track, tarvo::MachineRegistry::indexOfId (id)); }
};
} // namespace

TEST (PatchAudition, PuttingBackRestoresTheTracksOwnSampleOrItsLackOfOne)
{
    struct Case
    {
        const char* what;
        const char* machine;
        bool ownSample;
    };
    const Case cases[] {
        { "a sample player without a sample", "rm_play", false },
        { "a sample player with its own sample", "rm_play", true },
        { "a synth without a sample", "an_kick", false },
        { "a synth holding a sample", "an_kick", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SampledPatch rig;
        rig.useMachine (0, c.machine);
        if (c.ownSample)
        {
            ASSERT_TRUE (rig.processor.getSamples().loadSample (0, rig.ownSample, false));
        }
        rig.open();
        // Taken before the audition as the pair of file and sample, so the put-back can be checked
        // for both. For the cases without a sample it records that there was none.
        const auto own = rig.processor.getSamples().fileAndSample (0);
        const int machine = rig.machine (0);
        const auto hash = rig.processor.getUndo().editHash();

        rig.list().selectRow (0);
        ASSERT_EQ (rig.processor.getSamples().file (0), rig.patchSample) << "the patch plays its sample";
        rig.press ("close");
        EXPECT_EQ (rig.machine (0), machine);
        EXPECT_EQ (rig.processor.getSamples().file (0), own.first);
        EXPECT_EQ (rig.processor.getSamples().sample (0), own.second) << "the very sample the track held, or none";
        // The edit hash must also match, which catches a difference left behind outside the
        // machine and the sample.
        EXPECT_EQ (rig.processor.getUndo().editHash(), hash);
    }
}

// A preset saved while a patch plays holds the track's own sound: the state is as
// saved once that sound is back, and differs from the file once the patch is kept.
TEST (PatchAudition, APresetSavedDuringAnAuditionMatchesTheStateOnceTheOwnSoundIsBack)
{
    struct Case
    {
        const char* what;
        std::function<void (Audition&)> end;
        // The state is expected to differ after UNDO although the own sound is back, because the
        // undo also takes back an earlier step that the saved file contains.
        bool modified;
    };
    const Case cases[] {
        { "the window closed", [] (Audition& r) { r.window.close(); }, false },
        { "UNDO", [] (Audition& r) { r.processor.getUndo().undo(); }, true },
        { "LOAD PATCH", [] (Audition& r) { r.press ("loadSound"); }, true },
        { "a knob turned, then the window closed",
          [] (Audition& r) {
              r.param (tarvo::ParamIds::cutoff (7)).setValueNotifyingHost (0.61f);
              listenAWhile (r);
              r.window.close();
          },
          true },
    };
    int made = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Audition rig;
        auto& undo = rig.processor.getUndo();
        listenAWhile (rig);
        rig.list().selectRow (0);
        listenAWhile (rig);
        const auto name = "During " + juce::String (++made);
        ASSERT_TRUE (juce::File (rig.processor.getPresetSaving().saveNamed (name)).existsAsFile());
        listenAWhile (rig);
        // The patch is still playing here. The mark must ignore it, since the file was written
        // with the track's own sound.
        EXPECT_FALSE (undo.modified()) << "just saved";
        c.end (rig);
        listenAWhile (rig);
        EXPECT_EQ (undo.modified(), c.modified);
    }
}

// Audition "Bright", SAVE, then whatever auditions come: once the state is the saved
// file again (the track's own sound back, nothing else changed), the "*" goes.
TEST (PatchAudition, TheMarkComparesTheStateWithTheFileWhateverAuditionsCameBetween)
{
    struct Case
    {
        const char* what;
        std::function<void (Audition&)> steps;
    };
    const Case cases[] {
        { "another patch on the same track, then the window closed",
          [] (Audition& r) {
              r.list().selectRow (1);
              listenAWhile (r);
              EXPECT_FALSE (r.processor.getUndo().modified()) << "a preview is not the user's work";
              r.window.close();
          } },
        { "LOAD PATCH, then UNDO",
          [] (Audition& r) {
              r.press ("loadSound");
              listenAWhile (r);
              EXPECT_TRUE (r.processor.getUndo().modified()) << "the file holds the own sound, not the patch";
              r.processor.getUndo().undo();
          } },
        { "another patch, LOAD PATCH, then UNDO",
          [] (Audition& r) {
              r.list().selectRow (1);
              listenAWhile (r);
              r.press ("loadSound");
              listenAWhile (r);
              // The first patch and the second one are no steps; keeping "Low" is. One undo
              // therefore goes straight back to the own sound, which is what the file holds.
              r.processor.getUndo().undo();
          } },
    };
    int made = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Audition rig;
        listenAWhile (rig);
        rig.list().selectRow (0);
        listenAWhile (rig);
        const juce::File saved (rig.processor.getPresetSaving().saveNamed ("Between " + juce::String (++made)));
        ASSERT_TRUE (saved.existsAsFile());
        listenAWhile (rig);
        c.steps (rig);
        listenAWhile (rig);
        // The mark is not enough by itself: it is also off while a patch is merely auditioned. The
        // own sound has to be checked to know that the state really is the saved one.
        EXPECT_TRUE (rig.ownSoundOn (0));
        EXPECT_FALSE (rig.processor.getUndo().modified()) << "the state is the saved file";
    }
}

// Patches selected in a rhythm (an arrow key held down): at most one delayed trigger
// waits, the track never plays sooner than 160 ms after a patch was loaded on it, and
// it plays the last one 160 ms after it came.
TEST (PatchAudition, PatchesSelectedInARhythmKeepOneTriggerWaiting)
{
    constexpr juce::uint32 kSelectingMs = 2000, kDelayMs = 160;
    // Both gaps are shorter than the 160 ms delay, so each new selection comes while the trigger
    // of the one before could still be waiting.
    for (const juce::uint32 gap : { 100u, 20u })
    {
        SCOPED_TRACE (::testing::Message() << "selections " << gap << " ms apart");
        Audition rig;
        tarvo::test::HeldOneShots oneShots (rig.ms);
        // This replaces the rig's own list of delayed work, so the held one-shots run by the clock
        // in the loop and rig.delayed stays empty.
        rig.browser->setRunLater (oneShots.starter());
        const auto start = rig.ms;
        juce::uint32 lastLoad = 0, lastPlay = 0;
        int selections = 0, tooSoon = 0;
        // The 500 ms after the last selection leave room for its trigger to come due.
        for (; rig.ms - start < kSelectingMs + 500; ++rig.ms)
        {
            // Due work runs before the selection of the same millisecond. At a gap of 20 ms both
            // can fall together, as 160 is a multiple of 20, and such a play must be measured
            // against the load before it.
            oneShots.runDue ([&] {
                // A one-shot may run without triggering a track; that is not a play and must not
                // count as one.
                if (rig.triggers() == 0)
                    return;
                tooSoon += rig.ms - lastLoad < kDelayMs ? 1 : 0;
                lastPlay = rig.ms;
            });
            if (rig.ms - start < kSelectingMs && (rig.ms - start) % gap == 0)
            {
                // The rows alternate because selecting the row already selected would be no change
                // of selection.
                rig.list().selectRow (selections++ % 2);
                lastLoad = rig.ms;
            }
        }
        EXPECT_LE (oneShots.mostWaiting(), 1u);
        EXPECT_EQ (tooSoon, 0) << "plays that came sooner than 160 ms after a load";
        // Counted from the start, the last load is at 1900 for a gap of 100 and must play at 2060;
        // for a gap of 20 it is at 1980 and must play at 2140. It also fails if nothing played, as
        // lastPlay would still be 0.
        EXPECT_EQ (lastPlay, lastLoad + kDelayMs);
    }
}
