// Seconds of the whole kit with every track busy: the audio-thread side never
// touches the heap after warm-up, and every sample stays finite.
#include "engine/EngineHarness.h"
#include "engine/Pattern.h"
#include "machines/MachineRegistry.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// With the 4 seconds below this gives 192000 samples, which both block sizes divide evenly: 375
// blocks of 512 or 1920 blocks of 100.
constexpr double kRate = 48000.0;
// Blocks on the control grid and off it: segments then split between control points.
constexpr int kBlocks[] = { 512, 100 };
constexpr int kSeconds = 4;
constexpr int kHitInterval = 6000; // a step at 120 BPM

// Track settings that walk every stage of the chain, the LFO routes and the outputs.
struct Setting
{
    // Tracks count from 0, and the value is in the parameter's own units because it goes through
    // the harness's set.
    int track;
    const char* key;
    float value;
};

const Setting kSettings[] = {
    { 0, "drive", 12.0f }, { 0, "cutoff", 800.0f }, { 0, "res", 6.0f }, { 0, "fltp", 1.0f },
    { 1, "ftype", 1.0f }, { 1, "fltw", 50.0f }, { 1, "envp", 80.0f }, { 1, "envt", 1.0f },
    { 2, "ftype", 2.0f }, { 2, "fltw", 100.0f }, { 2, "envp", -60.0f }, { 2, "envt", 2.0f },
    { 3, "amd", 70.0f }, { 3, "amf", 30.0f }, { 3, "eqg", 9.0f }, { 3, "eqf", 3000.0f },
    { 4, "srr", 60.0f }, { 4, "bit", 50.0f }, { 4, "trns", 80.0f }, { 4, "envp", -100.0f },
    { 5, "rtrg", 3.0f }, { 5, "rtim", 2.0f }, { 5, "choke", 1.0f }, { 6, "choke", 1.0f },
    { 6, "rtrg", 17.0f }, { 6, "rtim", 4.0f },
    { 7, "lfod", 127.0f }, { 7, "lfos", 110.0f }, { 7, "lfop", 0.0f }, { 7, "lfot", 17.0f },  // VOL on ALL
    { 8, "lfod", 100.0f }, { 8, "lfos", 90.0f }, { 8, "lfop", 2.0f }, { 8, "lfo1", 5.0f },    // own cutoff, RND
    { 9, "lfod", 90.0f }, { 9, "lfop", 24.0f }, { 9, "lfot", 1.0f }, { 9, "lfou", 2.0f },     // SYN A of track 1, HOLD
    { 10, "lfod", 127.0f }, { 10, "lfop", 32.0f }, { 10, "lfou", 1.0f },                      // RTRG, TRIG
    { 11, "out", 1.0f }, { 12, "out", 2.0f }, { 13, "out", 5.0f },                            // OUT 5 disabled
    { 13, "lfod", 110.0f }, { 13, "lfop", 25.0f }, { 13, "lfou", 2.0f },                     // own SYN B, HOLD
    { 14, "pan", -0.7f }, { 14, "del", 40.0f }, { 14, "rev", 60.0f }, { 15, "level", -12.0f },
    { 15, "mute", 1.0f },
};

// Returns void because the ASSERT macros leave the function with a plain return. A failed one ends
// only this run, and the caller goes on to the next block size.
void renderAllTracksForSeconds (int blockSize)
{
    std::vector<int> machines;
    for (int i = 0; i < MachineRegistry::count(); ++i)
        if (MachineRegistry::get (i).factory != nullptr)
            machines.push_back (i);
    ASSERT_FALSE (machines.empty()) << "the factory table has no machine";

    // Declared before the kit so that it is destroyed after it: the voices' bindings hold pointers
    // to the harness's switches.
    EngineHarness h;
    auto kit = std::make_unique<Kit>();
    h.bindKit (*kit);
    kit->prepare (kRate, blockSize);
    for (int t = 0; t < Kit::kTracks; ++t)
    {
        // Machines are dealt out in turn, so with 5 of them track 7 would get number 2. The
        // request only hands the pair over, and beginBlock then installs it.
        ASSERT_TRUE (kit->requestMachine (t, machines[(size_t) t % machines.size()]));
        kit->beginBlock();
        kit->collectRetired();
    }
    for (const auto& s : kSettings)
        h.set (s.track, s.key, s.value);

    seq::Step lockedStep;
    lockedStep.setLock (0, 0.7f);
    lockedStep.setLock (9, 0.3f);  // cutoff
    lockedStep.setLock (12, 0.9f); // pan
    seq::Pattern pattern;
    pattern.tracks[2].patternLocks.set (1, 0.2f);
    pattern.tracks[2].patternLocks.set (17, 0.8f); // eqg

    const int total = static_cast<int> (kRate) * kSeconds;
    std::vector<float> out[4];
    // All output is allocated at full length here. The loop below only moves pointers through it,
    // so the test adds no heap use of its own while the counter is armed.
    for (auto& o : out)
        o.assign ((size_t) total, 0.0f);
    std::vector<float> delay ((size_t) total, 0.0f), reverb ((size_t) total, 0.0f);

    AllocationCounts counted;
    // Counting runs in stretches, and each stretch is added to the total when it is disarmed.
    auto pause = [&counted] {
        const AllocationCounts c = disarmAllocationCounter();
        counted.allocations += c.allocations;
        counted.frees += c.frees;
    };
    auto hitAll = [&] (int n) {
        for (int t = 0; t < Kit::kTracks; ++t)
        {
            // A third of the tracks get step locks, and the set shifts by one with each hit:
            // tracks 0, 3, 6 and so on at hit 0, then 2, 5, 8 and so on at hit 1.
            const bool locked = (n + t) % 3 == 0;
            kit->trigger (t, 0.6f + 0.02f * (float) t, locked ? &lockedStep : nullptr, locked ? 3000 : 0,
                          &pattern.tracks[t].patternLocks);
        }
        kit->triggerTransposed (3, 0.8f, 7.0f, &pattern);
        kit->triggerNote (40, 0.9f, &pattern);
    };

    // Every catalogue machine takes a turn: the swap thread's side runs uncounted,
    // the hand-over at the next block counted.
    size_t nextMachine = Kit::kTracks % machines.size();
    int swaps = 0;
    auto swapOne = [&] (int attempt) {
        pause();
        kit->collectRetired();
        // The index advances only when the request is accepted. A refused machine is offered again
        // at the next attempt, on the next track.
        if (kit->requestMachine (attempt % Kit::kTracks, machines[nextMachine]))
        {
            nextMachine = (nextMachine + 1) % machines.size();
            ++swaps;
        }
        armAllocationCounter();
    };

    int hits = 0;
    for (int pos = 0, block = 0; pos < total; pos += blockSize, ++block)
    {
        // Block 0 holds the first hit at offset 0, so triggering has run once before counting
        // starts.
        if (block == 1) // warmed up: the first block has run every path once
            armAllocationCounter();
        if (block > 1 && block % 4 == 0)
            swapOne (block / 4);

        const int len = std::min (blockSize, total - pos);
        Kit::Destination dest[Kit::kOutputs];
        dest[0] = { out[0].data() + pos, out[1].data() + pos };
        dest[1] = { out[2].data() + pos, out[3].data() + pos };
        dest[2] = { out[2].data() + pos, out[3].data() + pos };

        kit->beginBlock();
        kit->setTempo (120.0);
        int done = 0;
        // Distance from the block start to the next hit. Hit 1 is at sample 6000: in blocks of 512
        // it falls in the block at 5632, offset 368, which renders 368 samples, triggers, then
        // renders the other 144. In blocks of 100 the offset is 0 at each hit.
        const int offset = hits * kHitInterval - pos;
        if (offset >= 0 && offset < len)
        {
            kit->render (dest, delay.data() + pos, reverb.data() + pos, offset, nullptr);
            // The second render must continue where the first one stopped. Outputs without a
            // buffer are left alone, and the two sends are moved on by done instead.
            for (auto& d : dest)
                if (d.left != nullptr)
                {
                    d.left += offset;
                    d.right += offset;
                }
            hitAll (hits++);
            done = offset;
        }
        kit->render (dest, delay.data() + pos + done, reverb.data() + pos + done, len - done, nullptr);
        // The equality is met only because the block size divides the total. The cut runs while
        // the counter is armed, and 19 more blocks follow it.
        if (pos == total - 20 * blockSize)
            kit->cutEndless();
    }
    // Disarmed before the checks, so that any allocation made by the test framework isn't counted.
    pause();

    EXPECT_EQ (counted.allocations, 0);
    EXPECT_EQ (counted.frees, 0);
    // Hits fall at samples 0, 6000 and so on up to 186000, which makes 32.
    EXPECT_GT (hits, 25);
    // The 16 machines dealt at the start plus the accepted swaps have to cover the whole list.
    EXPECT_GE (swaps + Kit::kTracks, static_cast<int> (machines.size())) << "every machine played";

    float loudest = 0.0f;
    for (const auto* run : { &out[0], &out[1], &out[2], &out[3], &delay, &reverb })
    {
        ASSERT_TRUE (allFinite (*run));
        loudest = std::max (loudest, peak (*run));
    }
    EXPECT_GT (loudest, 0.01f) << "the kit plays";
}
} // namespace

TEST (KitAllocationTest, RenderingAllSixteenTracksForSecondsNeverTouchesTheHeapAndStaysFinite)
{
    for (const int block : kBlocks)
    {
        SCOPED_TRACE (testing::Message() << "blocks of " << block);
        renderAllTracksForSeconds (block);
    }
}

namespace
{
// Keeps the compiler from eliding an allocation it can see through.
void escape (void* p)
{
    // The empty instruction takes the pointer as input and claims to touch memory, so the compiler
    // has to assume that the allocation is used.
    asm volatile ("" : : "g"(p) : "memory");
}
} // namespace

TEST (AllocationCounterTest, CountsAllocationsAndFreesOnlyWhileArmed)
{
    auto* before = new int (1);
    escape (before);
    armAllocationCounter();
    auto* during = new int (2);
    escape (during);
    auto* block = new float[100];
    escape (block);
    void* raw = std::malloc (16);
    escape (raw);
    std::free (raw);
    delete during;
    // The three allocations are the int, the array and the malloc, and the two frees are the
    // malloc's and the second int's. The first int is allocated before arming and freed after
    // disarming, and the array is freed too late to count.
    const AllocationCounts counts = disarmAllocationCounter();
    delete before;
    delete[] block;

    EXPECT_EQ (counts.allocations, 3);
    EXPECT_EQ (counts.frees, 2);
}
