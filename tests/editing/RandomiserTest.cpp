// Randomise and clear: the order of draws, the step ranges, refusals, snapshots and messages.
#include "EditingRig.h"

#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// The tests predict results by drawing from replay in step with the Randomiser. An added, dropped
// or reordered draw there shifts the expected values that follow it, so such a change has to be
// mirrored here.
class RandomiserTest : public EditingTest
{
protected:
    // This binds to the rig held by the base fixture, which C++ constructs before the members of
    // this class.
    Randomiser& rnd = owned->randomiser;
    juce::Random replay { 1234 }; // the rig's seed: the same draws in the same order

    void play (int track, const char* machine)
    {
        r.host.requested[(size_t) track].store (MachineRegistry::indexOfId (machine));
    }

    float value (const juce::String& id) { return r.host.param (id).getValue(); }
};

// Steps count from 1 here, as on the panel, so bit (9) is 1 << 8 and selects the step at index 8.
// The 64-bit type is needed for steps above 32.
constexpr std::uint64_t bit (int step1) { return std::uint64_t { 1 } << (step1 - 1); }
} // namespace

TEST_F (RandomiserTest, RandomFxLocksGiveEveryChosenStepThatIsOnTheSameThreeValues)
{
    for (const int s : { 0, 8 })
        r.step (3, s).trig = 1; // steps 1 and 9 on, step 2 off
    // Declarators in one declaration are initialised from left to right, so a, b and c are the
    // first, second and third draw. As arguments of a single call their order would not be fixed.
    const float a = replay.nextFloat(), b = replay.nextFloat(), c = replay.nextFloat();

    // Three steps are chosen but step 2 is off, so two are counted and changed. The values are
    // drawn once and shared by the steps; the third draw goes to lock 9 and the second, squared,
    // to lock 10.
    EXPECT_EQ (rnd.randomLocks (3, bit (1) | bit (2) | bit (9), true, false), juce::String ("RND LK FX 2 STEPS"));
    for (const int s : { 0, 8 })
    {
        const auto& step = r.step (3, s);
        EXPECT_EQ (step.lockCount, 3);
        EXPECT_FLOAT_EQ (*step.lockFor (8), a * a);
        EXPECT_FLOAT_EQ (*step.lockFor (9), c);
        EXPECT_FLOAT_EQ (*step.lockFor (10), b * b);
    }
    EXPECT_EQ (r.step (3, 1).lockCount, 0);
    // An edit takes two snapshots, one before it and one after.
    EXPECT_EQ (r.snapshots, 2);
    EXPECT_EQ (r.stored, 1);
    EXPECT_TRUE (r.sequencer.installPending());
}

TEST_F (RandomiserTest, LockMessagesAndRefusals)
{
    play (2, "an_clap");
    r.step (2, 0).trig = 1;
    r.step (2, 4).trig = 1;
    // Lock 12 is not among the sound locks, so it must survive the clearing row below.
    r.step (2, 4).setLock (12, 0.5f);
    struct Case
    {
        const char* machine;
        std::uint64_t steps;
        bool fx, clear;
        const char* message;
    };
    // The rows run in order on the same steps: the first gives step 1 its sound locks and the
    // second removes them. A chosen step that is off counts as 0 STEP, while an empty choice gives
    // no text. The take recorder refuses random sound locks but accepts clearing.
    const Case kCases[] = {
        { "an_clap", bit (1), false, false, "RND LK SOUND 1 STEP" },
        { "an_clap", bit (1) | bit (5), false, true, "CLR LK SOUND 2 STEPS" }, // step 5 has none of them: still counts
        { "an_clap", bit (2), true, false, "RND LK FX 0 STEP" },
        { "an_clap", 0, true, false, "" },
        { "rm_rec", bit (1), false, false, "NO RANDOM ON THIS MACHINE" },
        { "rm_rec", bit (1), true, true, "CLR LK FX 1 STEP" },
    };
    for (const auto& c : kCases)
    {
        play (2, c.machine);
        EXPECT_EQ (rnd.randomLocks (2, c.steps, c.fx, c.clear), juce::String (c.message)) << c.message;
    }
    EXPECT_EQ (r.step (2, 0).lockCount, 0) << "the sound locks were cleared again";
    EXPECT_NE (r.step (2, 4).lockFor (12), nullptr) << "a lock not in the list stays";
    EXPECT_EQ (rnd.randomLocks (16, bit (1), true, false), juce::String());
}

TEST_F (RandomiserTest, RandomStepsDrawDensityFirstThenEachStepInOrder)
{
    auto& t = r.track (1);
    t.length = 16;
    // Step 5 gets fields that randomising must not touch, whether the step ends up on or off.
    t.steps[5].slide = 1;
    t.steps[5].ratchet = 4;
    t.steps[5].trig = 1;
    t.steps[5].setLock (2, 0.3f);
    r.panel.stepPage.store (3); // beyond the track: its last page, the first

    rnd.randomiseSteps (1);
    // The first draw sets the density, between 0.25 and 0.75: a draw of 0.4 gives 0.45, so later
    // draws below 0.45 switch their steps on.
    const float threshold = 0.5f * replay.nextFloat() + 0.25f;
    for (int s = 0; s < 16; ++s)
    {
        // Step 0 is on without a draw, since the || stops before nextFloat(). Swapping the two
        // sides would use up one draw more and shift the values after it.
        const bool on = s == 0 || threshold > replay.nextFloat();
        EXPECT_EQ (t.steps[s].trig, on ? 1 : 0) << s;
        if (on)
        {
            // Only a step that is on draws a velocity, from 0.55 up to 1. A later step thus uses
            // two draws when on and one when off.
            EXPECT_FLOAT_EQ (t.steps[s].velocity, 0.55f + 0.45f * replay.nextFloat());
        }
    }
    EXPECT_EQ (t.steps[5].slide, 1) << "other fields stay, on or off";
    EXPECT_EQ (t.steps[5].ratchet, 4);
    EXPECT_EQ (t.steps[5].lockCount, 1);
    EXPECT_EQ (t.steps[16].trig, 0);
    EXPECT_EQ (t.length, 16);
    EXPECT_EQ (r.snapshots, 2);
}

TEST_F (RandomiserTest, StepRangesOfRandomAndClear)
{
    struct Case
    {
        bool wholeTrack;
        int length, stepPage;
        bool clearing;
        int first, last; // steps changed, 0-based, inclusive
    };
    // A page covers 16 steps but ends with the track, so page index 2 of 40 steps is 32 to 39. A
    // page index of -1 counts as the first page. Clearing a whole track ignores its length, while
    // randomising stops at it.
    const Case kCases[] = {
        { true, 16, 0, true, 0, 63 },    // clear: all 64 steps, whatever the length
        { true, 20, 0, false, 0, 19 },
        { false, 40, 2, true, 32, 39 },  // page 3 of a 40-step track holds 8 steps
        { false, 40, 1, false, 16, 31 },
        { false, 16, -1, true, 0, 15 },
    };
    for (const auto& c : kCases)
    {
        auto rig = std::make_unique<EditingRig>();
        rig->panel.stepsWholeTrack.store (c.wholeTrack);
        rig->panel.stepPage.store (c.stepPage);
        auto& t = rig->track (0);
        t.length = c.length;
        // A velocity of 0.123 lies below the lowest random one, 0.55, so a step that was
        // randomised and stayed on can still be told from an untouched one.
        for (auto& s : t.steps)
            s.trig = 1, s.velocity = 0.123f;
        c.clearing ? rig->randomiser.clearSteps (0) : rig->randomiser.randomiseSteps (0);
        for (int s = 0; s < seq::kMaxSteps; ++s)
        {
            const bool inside = s >= c.first && s <= c.last;
            EXPECT_EQ (t.steps[s].trig == 0 || t.steps[s].velocity != 0.123f, inside) << s;
        }
        EXPECT_EQ (t.length, c.length);
    }
}

TEST_F (RandomiserTest, MachineAndChainValues)
{
    play (0, "an_clap");
    rnd.randomiseMachine (0);
    // One draw for each parameter, in parameter order; the tolerance allows for values that snap
    // to a parameter's steps.
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR (value (ParamIds::machineParam (0, k)), replay.nextFloat(), 0.02f) << k; // within the parameters' steps
    rnd.clearMachine (0);
    const auto& layout = MachineRegistry::get (MachineRegistry::indexOfId ("an_clap")).layout;
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR (value (ParamIds::machineParam (0, k)), layout.specs[k].defaultValue, 0.02f);

    rnd.randomiseChain (0);
    // Clearing the machine used no draws, so these three follow directly on the five above. They
    // are shared out as for the FX locks: a squared to drive, c to cutoff, b squared to resonance.
    const float a = replay.nextFloat(), b = replay.nextFloat(), c = replay.nextFloat();
    EXPECT_NEAR (value (ParamIds::drive (0)), a * a, 1.0e-3f);
    EXPECT_NEAR (value (ParamIds::cutoff (0)), c, 1.0e-3f);
    EXPECT_NEAR (value (ParamIds::resonance (0)), b * b, 1.0e-3f);
    rnd.clearChain (0);
    for (const auto& id : { ParamIds::drive (0), ParamIds::cutoff (0), ParamIds::resonance (0) })
        EXPECT_EQ (value (id), r.host.param (id).getDefaultValue()) << id;
    // Four edits, each with a snapshot before and after.
    EXPECT_EQ (r.snapshots, 8);
}

TEST_F (RandomiserTest, TheTakeRecorderRefusesRandomSoundButANeighbourEffectTakesIt)
{
    play (5, "rm_rec");
    const float before = value (ParamIds::machineParam (5, 0));
    rnd.randomiseMachine (5);
    EXPECT_EQ (value (ParamIds::machineParam (5, 0)), before);
    // The refusal comes before the first snapshot, so a refused edit leaves no trace.
    EXPECT_EQ (r.snapshots, 0);
    rnd.clearMachine (5);
    EXPECT_EQ (r.snapshots, 2) << "clear never refuses";

    play (6, "nb_comb");
    rnd.randomiseMachine (6);
    EXPECT_EQ (r.snapshots, 4);
}

TEST_F (RandomiserTest, AllTrackVersionsRunTrackByTrack)
{
    rnd.clearStepsAll();
    EXPECT_EQ (r.snapshots, 2) << "one snapshot before the 16 tracks and one after";
    r.panel.stepsWholeTrack.store (true);
    rnd.randomiseStepsAll();
    // Randomising switches on the first step of its range without a draw. After the clear above, a
    // trig at step 0 therefore shows that the track was reached, whatever the random values were.
    for (int t = 0; t < seq::kTracks; ++t)
        EXPECT_EQ (r.step (t, 0).trig, 1) << t;
}
