// The messages of the pattern edits, and the refusals that change nothing.
#include "editing/EditingRig.h"

#include "machines/ParamIds.h"

#include <functional>

namespace
{
using tarvo::test::EditingRig;
using Setting = tarvo::PatternEditing::StepSetting;
using Op = std::function<juce::String (EditingRig&)>;
using Setup = std::function<void (EditingRig&)>;

// Runs each pattern edit on a fresh rig and compares the text it returns, which also pins down how
// arguments are clamped, ignored or refused. A row's setup writes straight into the pattern, the
// live requests or the parameters, then its op makes the edit and returns the message. The second
// table holds calls with a track, step or choice out of range; for these the test compares the
// pattern, the revision, the hand-over, the store count, the shown page and the envelope
// destination with their state before the call.
struct Case
{
    const char* expected;
    Op op;
    // Left null when the fresh rig is already the wanted starting state.
    Setup setup = nullptr;
};

// Writes the field directly, past the clamping of the edits, so a row can start from a length of
// 0; the Euclid row then expects 1/1, as if the track had one step.
void length (EditingRig& r, int t, int n) { r.track (t).length = n; }

// The end is exclusive: 16 to 21 sets steps 16..20, the five that the one-page row reports as
// kept.
void trigsOn (EditingRig& r, int t, int from, int to)
{
    for (int s = from; s < to; ++s)
        r.step (t, s).trig = 1;
}

// Index 4 on the first track, shown to the user as STEP 5 because messages count from 1.
juce::String setting (EditingRig& r, Setting s, int v) { return r.editing.setStepSetting (0, 4, s, v); }

// Out-of-range numbers are mostly clamped: 99 hits on 12 steps give 12/12, a length of 99 gives
// 64, micro -40 gives -23. A ratchet of 5 leaves the stored 3. Speed 5 in setLengthAndSpeed comes
// out as 2X, yet 4 stays 3/4X on a track that already has it. Accent and mute flip the stored
// state whatever value is passed. Part pages count as whole ones, so 33 steps are three pages and
// 40 steps show PAGE 2/3. Trigs past the new length are counted over the tracks concerned: 20, 21
// and 63 make 3.
const Case kMessages[] = {
    { "TRACK 2: EUCLID 3/8", [] (auto& r) { return r.editing.euclideanFill (1, 3); }, [] (auto& r) { length (r, 1, 8); } },
    { "TRACK 2: EUCLID 12/12", [] (auto& r) { return r.editing.euclideanFill (1, 99); }, [] (auto& r) { length (r, 1, 12); } },
    { "TRACK 1: EUCLID 0/16", [] (auto& r) { return r.editing.euclideanFill (0, -4); } },
    { "TRACK 1: EUCLID 1/1", [] (auto& r) { return r.editing.euclideanFill (0, 1); }, [] (auto& r) { length (r, 0, 0); } },
    { "TRACK 1: 2X", [] (auto& r) { return r.editing.setSpeed (0, 3); } },
    { "TRACK 16: 3/2X", [] (auto& r) { return r.editing.setSpeed (15, 5); } },
    { "TRACK 3: PING", [] (auto& r) { return r.editing.setDirection (2, 2); } },
    { "TRACK 4: RND", [] (auto& r) { return r.editing.setDirection (3, 3); } },
    { "TRACK 1: 32 STEPS, SPEED 1/2X", [] (auto& r) { return r.editing.setLengthAndSpeed (0, 32, 1); } },
    { "TRACK 1: 64 STEPS, SPEED 2X", [] (auto& r) { return r.editing.setLengthAndSpeed (0, 99, 5); } },
    { "TRACK 1: 1 STEPS, SPEED 1/4X", [] (auto& r) { return r.editing.setLengthAndSpeed (0, -3, -1); } },
    { "TRACK 1: 20 STEPS, SPEED 3/4X", [] (auto& r) { return r.editing.setLengthAndSpeed (0, 20, 4); },
      [] (auto& r) { r.track (0).speed = 4; } },
    { "TRACK 1: SHIFT >", [] (auto& r) { return r.editing.shiftTrack (0, 1); } },
    { "TRACK 1: SHIFT <", [] (auto& r) { return r.editing.shiftTrack (0, -3); } },
    { "TRACK 3: 1 PAGE (16 STEPS) -- 5 STEPS KEPT, NOT PLAYED", [] (auto& r) { return r.editing.setPages (2, 1); },
      [] (auto& r) { length (r, 2, 48); trigsOn (r, 2, 16, 21); } },
    { "TRACK 3: 2 PAGES (32 STEPS) -- 1 STEP KEPT, NOT PLAYED", [] (auto& r) { return r.editing.setPages (2, 2); },
      [] (auto& r) { trigsOn (r, 2, 40, 41); } },
    { "ALL TRACKS: 4 PAGES (64 STEPS)", [] (auto& r) { return r.editing.setPages (-1, 4); } },
    { "ALL TRACKS: 1 PAGE (16 STEPS) -- 3 STEPS KEPT, NOT PLAYED", [] (auto& r) { return r.editing.setPages (-1, 1); },
      [] (auto& r) { trigsOn (r, 0, 20, 22); trigsOn (r, 15, 63, 64); } },
    { "+PAGES 2-3", [] (auto& r) { return r.editing.addPagesUpTo (2); } },
    { "+PAGE 2/2", [] (auto& r) { return r.editing.addPagesUpTo (1); } },
    { "+PAGES 3-4", [] (auto& r) { return r.editing.addPagesUpTo (3); }, [] (auto& r) { length (r, 0, 32); } },
    { "+PAGE 1/1", [] (auto& r) { return r.editing.addPagesUpTo (0); }, [] (auto& r) { length (r, 0, 40); } },
    { "-PAGE 4 3/3", [] (auto& r) { return r.editing.removeLastPage(); }, [] (auto& r) { length (r, 0, 64); } },
    { "-PAGE 3 2/2", [] (auto& r) { return r.editing.removeLastPage(); },
      [] (auto& r) { r.live.selectedTrack = 5; length (r, 5, 33); } },
    { "1 PAGE -- NOTHING REMOVED", [] (auto& r) { return r.editing.removeLastPage(); } },
    { "PAGE 2/3", [] (auto& r) { return r.editing.pageByLed (1); }, [] (auto& r) { length (r, 0, 40); } },
    { "PAGE 1/1", [] (auto& r) { return r.editing.pageByLed (0); } },
    { "+PAGES 2-4", [] (auto& r) { return r.editing.pageByLed (3); } },
    { "STEP 5 50 %", [] (auto& r) { return setting (r, Setting::probability, 50); } },
    { "STEP 5 100 %", [] (auto& r) { return setting (r, Setting::probability, 150); } },
    { "STEP 5 0 %", [] (auto& r) { return setting (r, Setting::probability, -5); } },
    { "STEP 5 1:2", [] (auto& r) { return setting (r, Setting::condition, 1); } },
    { "STEP 5 ALWAYS", [] (auto& r) { return setting (r, Setting::condition, -1); } },
    { "STEP 5 NOT 1ST", [] (auto& r) { return setting (r, Setting::condition, 40); } },
    { "STEP 5 RATCHET X4", [] (auto& r) { return setting (r, Setting::ratchet, 4); } },
    { "STEP 5 RATCHET X3", [] (auto& r) { return setting (r, Setting::ratchet, 5); }, [] (auto& r) { r.step (0, 4).ratchet = 3; } },
    { "STEP 5 ACCENT", [] (auto& r) { return setting (r, Setting::accent, 0); } },
    { "STEP 5 NO ACCENT", [] (auto& r) { return setting (r, Setting::accent, 1); }, [] (auto& r) { r.step (0, 4).accent = 1; } },
    { "STEP 5 MUTED", [] (auto& r) { return setting (r, Setting::mute, 0); } },
    { "STEP 5 PLAYS", [] (auto& r) { return setting (r, Setting::mute, 0); }, [] (auto& r) { r.step (0, 4).mute = 1; } },
    { "S5 MICRO +3/24", [] (auto& r) { return setting (r, Setting::micro, 3); } },
    { "S5 MICRO -7/24", [] (auto& r) { return setting (r, Setting::micro, -7); } },
    { "S5 MICRO 0/24", [] (auto& r) { return setting (r, Setting::micro, 0); } },
    { "S5 MICRO -23/24", [] (auto& r) { return setting (r, Setting::micro, -40); } },
    { "S64 MICRO +23/24", [] (auto& r) { return r.editing.setStepSetting (0, 63, Setting::micro, 99); } },
    { "", [] (auto& r) { return r.editing.setStepSetting (0, 4, (Setting) 6, 1); } },
    { "TRACK 2 ENVELOPE: CUTOFF  (EDEP 0 = OFF)", [] (auto& r) { return r.editing.setEnvelopeDestination (1, 1); } },
    { "TRACK 2 ENVELOPE: WIDTH", [] (auto& r) { return r.editing.setEnvelopeDestination (1, 2); },
      [] (auto& r) { r.host.set (tarvo::ParamIds::envDepth (1), 40.0f); } },
    { "TRACK 16 ENVELOPE: VOL", [] (auto& r) { return r.editing.setEnvelopeDestination (15, 0); },
      [] (auto& r) { r.host.set (tarvo::ParamIds::envDepth (15), -0.5f); } },
};

// Every one is refused: the empty message and nothing changes.
const Op kRefused[] = {
    [] (auto& r) { return r.editing.euclideanFill (16, 3); },
    [] (auto& r) { return r.editing.euclideanFill (-1, 3); },
    [] (auto& r) { return r.editing.setSpeed (0, 6); },
    [] (auto& r) { return r.editing.setSpeed (0, -1); },
    [] (auto& r) { return r.editing.setSpeed (16, 2); },
    [] (auto& r) { return r.editing.setDirection (0, 4); },
    [] (auto& r) { return r.editing.setDirection (-1, 0); },
    [] (auto& r) { return r.editing.setLengthAndSpeed (16, 32, 2); },
    [] (auto& r) { return r.editing.shiftTrack (0, 0); },
    [] (auto& r) { return r.editing.shiftTrack (16, 1); },
    [] (auto& r) { return r.editing.setPages (-2, 1); },
    [] (auto& r) { return r.editing.setPages (16, 1); },
    [] (auto& r) { return r.editing.setPages (0, 0); },
    [] (auto& r) { return r.editing.setPages (-1, 5); },
    [] (auto& r) { return r.editing.pageByLed (4); },
    [] (auto& r) { return r.editing.pageByLed (-1); },
    [] (auto& r) { return r.editing.setStepSetting (0, 64, Setting::probability, 50); },
    [] (auto& r) { return r.editing.setStepSetting (0, -1, Setting::probability, 50); },
    [] (auto& r) { return r.editing.setStepSetting (16, 4, Setting::probability, 50); },
    [] (auto& r) { return r.editing.setEnvelopeDestination (0, 3); },
    [] (auto& r) { return r.editing.setEnvelopeDestination (0, -1); },
    [] (auto& r) { return r.editing.setEnvelopeDestination (16, 0); },
};
} // namespace

TEST (EditMessages, EachOperationReportsWhatItDid)
{
    for (const auto& c : kMessages)
    {
        // A new rig for each row, since both setup and op change the pattern and would spill into
        // the next message.
        auto rig = std::make_unique<EditingRig>();
        // Calling an empty std::function throws, so rows without a setup must skip it.
        if (c.setup)
            c.setup (*rig);
        EXPECT_EQ (c.op (*rig), juce::String (c.expected));
    }
}

// The rows probe just past the limits: 16 tracks, 64 steps, 6 speeds, 4 directions, 4 pages and 3
// envelope destinations, counted from 0 except for setPages, which takes 1 to 4 pages and -1 for
// all tracks.
TEST (EditMessages, BadTracksAndArgumentsChangeNothing)
{
    int i = 0;
    for (const auto& op : kRefused)
    {
        // The ops carry no name, so a failure is traced by the row's index in kRefused, from 0.
        SCOPED_TRACE (i++);
        auto rig = std::make_unique<EditingRig>();
        // Clamping LED 4 or -1 instead of refusing it would show page 3 or 0, so starting at 2
        // reveals either.
        rig->panel.stepPage = 2;
        // Must be taken before the op runs; the comparison covers the bytes of the whole pattern,
        // not just the fields an op is meant to touch.
        const auto before = tarvo::test::copyOf (rig->bank.current());
        // The destination is a parameter, not part of the pattern, so the byte comparison cannot
        // see it change.
        const float envDest = rig->host.tree.getRawParameterValue (tarvo::ParamIds::envDest (0))->load();
        EXPECT_EQ (op (*rig), juce::String());
        EXPECT_TRUE (tarvo::test::same (*before, rig->bank.current()));
        EXPECT_EQ (rig->bank.revision (0), 0u);
        // An unchanged revision is not enough here, because an edit that changes nothing still
        // hands a copy over; a refusal must stop before that.
        EXPECT_FALSE (rig->sequencer.installPending()) << "nothing handed over";
        EXPECT_EQ (rig->stored, 0);
        EXPECT_EQ (rig->panel.stepPage.load(), 2);
        EXPECT_EQ (rig->host.tree.getRawParameterValue (tarvo::ParamIds::envDest (0))->load(), envDest);
    }
}
