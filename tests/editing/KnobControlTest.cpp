// What the knobs control: placement on the machine page, page precedence, all-tracks moves and live-recorded locks.
#include "EditingRig.h"

#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"

#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Drives KnobPages through the panel, live and machine request values that decide what a knob
// controls, then checks definitions, parameter values and step locks. The first two tests resolve
// knobs to labels, lock targets and parameter ids. The next three move a knob on all tracks, where
// values taken at the start of the gesture serve as the base of each move. The last one records
// locks on the step marked as playing. Knobs and tracks are counted from 0 in calls, while ids
// such as s3_rtrg count tracks from 1.
class KnobTest : public EditingTest
{
protected:
    KnobPages& k = owned->knobs;

    void play (int track, const char* machine)
    {
        // Sets the requested machine, which the knob pages read; no engine has to switch for the
        // page to change.
        r.host.requested[(size_t) track].store (MachineRegistry::indexOfId (machine));
    }

    // The eight labels joined by spaces, "-" for a disabled knob.
    std::string labels()
    {
        std::string text;
        for (int knob = 0; knob < kKnobsPerPage; ++knob)
        {
            const auto def = k.definition (knob);
            // The label is read only for an enabled knob, since a std::string must not be built
            // from a null pointer.
            text += (knob > 0 ? " " : "") + std::string (def.enabled ? def.label : "-");
        }
        return text;
    }

    // Normalised to 0..1, the same scale as step locks and knob moves.
    float value (const juce::String& id) { return r.host.param (id).getValue(); }
};
} // namespace

TEST_F (KnobTest, MachinePagePlacesRetrigKnobsAfterTheMachineParameters)
{
    struct Case
    {
        const char* machine;
        bool rtrgOnly;
        const char* labels;
        int lock5, lock6, lock7; // lock targets of knobs 6, 7 and 8
        // True when just one knob is left over for the two retrig parameters, so that rtrgOnly
        // picks which of them it shows.
        bool retrigAlone;
    };
    // The clap has five parameters, so RTRG and RTIM both fit and knob 8 stays free. The kick has
    // seven and leaves one knob, which is RTRG (32) or, with rtrgOnly, RTIM (33). With all eight
    // knobs taken by the machine, locks stay 5, 6, 7 and rtrgOnly has no effect.
    const Case kCases[] = {
        { "an_clap", false, "BURST SPACE TAIL TONE Q RTRG RTIM -", 32, 33, -1, false },
        { "an_kick", false, "PITCH BEND BTIME DECAY HOLD CLICK MORPH RTRG", 5, 6, 32, true },
        { "an_kick", true, "PITCH BEND BTIME DECAY HOLD CLICK MORPH RTIM", 5, 6, 33, true },
        { "fm_kick", false, nullptr, 5, 6, 7, false },
        { "rm_play", true, "PITCH DECAY HOLD BITS STRT END RTRG RTIM", 5, 6, 7, false }, // its own "retrig"
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.machine);
        play (0, c.machine);
        r.panel.rtrgOnly.store (c.rtrgOnly);
        if (c.labels != nullptr)
        {
            EXPECT_EQ (labels(), c.labels);
        }
        EXPECT_EQ (k.definition (5).lockIndex, c.lock5);
        EXPECT_EQ (k.definition (6).lockIndex, c.lock6);
        EXPECT_EQ (k.definition (7).lockIndex, c.lock7);
        EXPECT_EQ (k.showsRetrigAlone(), c.retrigAlone);
    }
    play (0, "an_clap");
    EXPECT_EQ (k.paramIdFor (5, 2), juce::String ("s3_rtrg"));
    EXPECT_EQ (k.paramIdFor (7, 2), juce::String());
    // -1 stands for no value on that track, and the all-tracks moves skip such an entry.
    EXPECT_EQ (k.values (7)[2], -1.0f);
}

TEST_F (KnobTest, MasterPageThenLfoEditorThenTrackPage)
{
    r.live.selectedTrack.store (2);
    r.panel.trackPage.store (2);
    struct Case
    {
        int masterPage;
        bool lfoEdit;
        int knob;
        const char* label;
        int lock;
        const char* idOnTrack3;
    };
    // The first two rows leave the LFO editor on under a master page to show that the master page
    // wins. The next LFO rows win over track page 2, which shows only once both are off.
    const Case kCases[] = {
        { 2, true, 0, "LFRQ", -1, "mfx_eq_lf" },
        { 2, true, 7, nullptr, -1, "" },          // EQ knob 8 drives nothing
        { 0, false, 6, "PONG", -1, "mfx_del_pp" },
        { -1, true, 1, "PARAM", -1, "s3_lfop" },
        { -1, true, 5, "SPEED", 22, "s3_lfos" },
        { -1, false, 1, "SLOP", -1, "s3_fltp" },  // FX2
        { -1, false, 0, "FTYP", 13, "s3_ftype" },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.idOnTrack3);
        r.panel.masterFxPage.store (c.masterPage);
        r.panel.lfoEdit.store (c.lfoEdit);
        const auto def = k.definition (c.knob);
        EXPECT_EQ (k.label (c.knob), juce::String (c.label != nullptr ? c.label : ""));
        EXPECT_EQ (def.enabled, c.label != nullptr);
        EXPECT_EQ (def.lockIndex, c.lock);
        EXPECT_EQ (k.paramId (c.knob), juce::String (c.idOnTrack3));
        EXPECT_FALSE (k.showsRetrigAlone());
    }
    r.panel.masterFxPage.store (-1);
    r.panel.lfoEdit.store (false);
    for (int t = 0; t < seq::kTracks; ++t)
        EXPECT_EQ (k.paramIdFor (1, t), ParamIds::trackId (t, "fltp"));
}

TEST_F (KnobTest, AllTracksMovesFollowTheSelectedTracksMachineOnlyOnTheMachinePage)
{
    for (int t = 0; t < seq::kTracks; ++t)
        play (t, t % 4 == 0 ? "an_clap" : "an_kick");
    r.live.selectedTrack.store (4); // an_clap
    struct Case
    {
        int page;
        bool lfoEdit;
        int knob;
        int followers;
    };
    const Case kCases[] = { { 0, false, 1, 4 }, { 0, true, 5, 4 }, { 1, false, 4, 16 }, { 3, false, 1, 16 } };
    for (const auto& c : kCases)
    {
        r.panel.trackPage.store (c.page);
        r.panel.lfoEdit.store (c.lfoEdit);
        const auto start = k.values (c.knob);
        EXPECT_EQ (k.countAllTracks (c.knob, start), c.followers) << c.page;
        // Track 0 follows in each of the rows, so dropping its start value lowers the count by
        // one: 4 to 3, or 16 to 15.
        auto fewer = start;
        fewer[0] = -1.0f; // a track without a start value stays
        EXPECT_EQ (k.moveAllTracks (c.knob, fewer, 0.0f), c.followers - 1) << c.page;
    }
    r.panel.lfoEdit.store (false);
    r.panel.masterFxPage.store (1);
    auto start = k.values (3);
    EXPECT_EQ (k.countAllTracks (3, start), 1) << "a master knob moves once";
    EXPECT_EQ (k.moveAllTracks (3, start, 0.25f), 1);
    // The base is the selected track's entry, index 4, even though the knob drives a single shared
    // parameter.
    EXPECT_NEAR (value ("mfx_rev_damp"), start[4] + 0.25f, 1.0e-3f); // the parameter's own interval
}

TEST_F (KnobTest, AllTracksMoveCarriesStepLocksFromWhereTheGestureBegan)
{
    r.panel.trackPage.store (1); // TFX: knob 5 is FLTF, lock target 9
    r.live.selectedTrack.store (0);
    r.track (1).steps[3].setLock (9, 0.5f);
    r.track (1).steps[40].setLock (9, 0.95f); // off and beyond the length: moves too
    r.track (2).steps[7].setLock (9, 0.2f);
    r.fillLocks (r.step (3, 9));
    // Frees one place in the full step for lock 9, which fillLocks did not set.
    r.step (3, 9).clearLock (0);
    r.step (3, 9).setLock (9, 0.1f); // a full step keeps its own lock moving
    r.host.param (ParamIds::cutoff (1)).setValueNotifyingHost (0.3f);
    const auto start = k.values (4);
    // Keeps the locks as they are now; later moves count from this copy, so it must come before
    // the lock is cleared below.
    k.keepAllTracksStart();

    r.track (2).steps[7].clearLock (9); // lost since the start: appended again
    const auto revision = r.bank.revision (0);
    EXPECT_EQ (k.moveAllTracks (4, start, 0.1f), 16);
    // Still 0.3 + 0.1 = 0.4 for the cutoff and 0.5 + 0.1 = 0.6 for the lock; adding to current
    // values would give 0.5 and 0.7.
    EXPECT_EQ (k.moveAllTracks (4, start, 0.1f), 16) << "a second call moves from the start again";
    EXPECT_NEAR (value (ParamIds::cutoff (1)), 0.4f, 1.0e-6f);
    EXPECT_NEAR (*r.step (1, 3).lockFor (9), 0.6f, 1.0e-6f);
    EXPECT_EQ (*r.step (1, 40).lockFor (9), 1.0f) << "clamped at 1";
    EXPECT_NEAR (*r.step (2, 7).lockFor (9), 0.3f, 1.0e-6f);
    EXPECT_NEAR (*r.step (3, 9).lockFor (9), 0.2f, 1.0e-6f);
    EXPECT_NE (r.bank.revision (0), revision);
    EXPECT_TRUE (r.sequencer.installPending()) << "the pattern is handed over";
    k.releaseAllTracksStart();
    EXPECT_EQ (r.panel.allTracksStart, nullptr);
}

TEST_F (KnobTest, MidiAllTracksMoveLeavesNoStartCopy)
{
    r.panel.trackPage.store (3); // ROUT: knob 2 is VOL
    r.track (5).steps[0].setLock (19, 0.5f);
    const float vol = value (ParamIds::volume (0));
    // MIDI passes a target value rather than a distance. Reaching it takes a move of -0.3, which
    // carries the lock from 0.5 to 0.2.
    EXPECT_EQ (k.setAllTracksFromMidi (1, vol - 0.3f), 16);
    EXPECT_NEAR (value (ParamIds::volume (9)), vol - 0.3f, 1.0e-3f); // the parameter's interval
    EXPECT_NEAR (*r.step (5, 0).lockFor (19), 0.2f, 1.0e-6f);
    EXPECT_EQ (r.panel.allTracksStart, nullptr);
}

TEST_F (KnobTest, LiveRecordedLocks)
{
    r.live.recordOn.store (true);
    r.sequencer.playing.store (true);
    auto& t = r.track (6);
    t.steps[2].trig = 1;
    t.steps[5].trig = 1;
    // Uses up the lock places of step 5, so a new target is refused while target 3, already there,
    // can be rewritten.
    r.fillLocks (t.steps[5]);
    struct Case
    {
        int packed; // (pattern + 2) x 256 + step, -1 none
        int lockIndex;
        KnobPages::RecordResult result;
    };
    using R = KnobPages::RecordResult;
    // Pattern 0 at step 2 packs to (0 + 2) x 256 + 2 = 514. The refusals tell apart a step that is
    // off, a step with no place left, and no step or target to record at all.
    const Case kCases[] = {
        { 2 * 256 + 2, 9, R::done },
        { 2 * 256 + 2, 9, R::done },         // the same lock is replaced
        { 2 * 256 + 3, 9, R::stepOff },
        { 2 * 256 + 20, 9, R::nothing },     // beyond the length
        { 2 * 256 + 5, 9, R::noFreeLock },
        { 2 * 256 + 5, 3, R::done },         // its own lock
        { -1, 9, R::nothing },
        { 2 * 256 + 2, -1, R::nothing },
    };
    for (const auto& c : kCases)
    {
        r.live.playingStep[6].store (c.packed);
        EXPECT_EQ (k.recordLock (6, c.lockIndex, 0.7f), c.result) << c.packed;
    }
    EXPECT_NEAR (*t.steps[2].lockFor (9), 0.7f, 1.0e-6f);
    // Two recordings of target 9 leave one lock, not two.
    EXPECT_EQ (t.steps[2].lockCount, 1);
    EXPECT_EQ (t.steps[3].lockCount, 0);

    r.live.playingStep[6].store (2 * 256 + 2);
    // Recording and playing are switched off one at a time, with a valid step set, to show that
    // each alone stops the lock.
    r.live.recordOn.store (false);
    EXPECT_EQ (k.recordLock (6, 9, 0.1f), R::nothing);
    r.live.recordOn.store (true);
    r.sequencer.playing.store (false);
    EXPECT_EQ (k.recordLock (6, 9, 0.1f), R::nothing);
}
