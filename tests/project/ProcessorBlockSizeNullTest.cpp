// The block size never changes what plays: a busy state with long tails, the
// master section on, rendered in blocks of 64, 512 and 4096 samples, in blocks
// of uneven sizes and with MIDI notes inside blocks, is the same sample for
// sample, with the tick as in real time or never; at 44.1 kHz, where steps
// fall half-way between two samples, in blocks of 37 and 512, on the own clock
// and under a host's play head; and so are track LFOs on chain values and
// machine parameters, slides and neighbour-effect tracks; and an offline
// render of machines chosen just before it, with random LFOs on all tracks,
// whether the worker builds them at once or stalls.
#include "tests/project/BounceRender.h"

#include "machines/MachineRegistry.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kPadNote = Kit::kFirstPadNote;
constexpr juce::int64 kPlayed = 12 * 4096; // then the sequencer stops and the tails ring out
constexpr juce::int64 kLength = 40 * 4096;

// The rate, tempo and transport of a render; the busy state's own by default.
struct Setting
{
    double rate = ProcessorRig::kRate;
    float bpm = 137.0f;
    float swing = 50.0f;
    bool host = false; // a host's play head, playing from sample 0
    juce::int64 played = kPlayed;
    juce::int64 length = kLength;
};

// Tracks of different machines, hits on many steps, resonant filters, long
// sends into a long echo and room, the limiter pushed by the master gain.
void buildBusyState (ProcessorRig& rig)
{
    seq::Pattern busy;
    for (int t = 0; t < 8; ++t)
    {
        busy.tracks[t].length = 16;
        for (int s = t % 3; s < 16; s += 3 + t % 4)
        {
            busy.tracks[t].steps[s].trig = 1;
            busy.tracks[t].steps[s].velocity = 0.4f + 0.07f * (float) t;
        }
        rig.set (ParamIds::resonance (t), 60.0f + 4.0f * (float) t);
        rig.set (ParamIds::cutoff (t), 400.0f + 300.0f * (float) t);
        rig.set (ParamIds::delaySend (t), 40.0f);
        rig.set (ParamIds::reverbSend (t), 60.0f);
        rig.set (ParamIds::pan (t), -0.8f + 0.2f * (float) t);
    }
    rig.set (ParamIds::masterGain, 12.0f);
    rig.set (ParamIds::masterLimit, 1.0f);
    rig.set ("mfx_del_fb", 80.0f);
    rig.set ("mfx_rev_dec", 6.0f);
    rig.play (busy);
}

struct Render
{
    std::vector<float> left, right;
};

// Renders the busy state in blocks cycling through `blocks` (prepared for the
// largest), pad notes through MIDI at `notes` (absolute samples) and, when
// `prepareAt` is reached on a block start, a second prepareToPlay there.
Render renderBusy (const std::vector<int>& blocks, int tickEvery, const std::vector<juce::int64>& notes = {},
                   juce::int64 prepareAt = -1, const Setting& setting = {})
{
    const int largest = *std::max_element (blocks.begin(), blocks.end());
    ProcessorRig rig (false, largest);
    if (setting.rate != ProcessorRig::kRate)
        rig.p.prepareToPlay (setting.rate, largest);
    HostTransport host (setting.bpm);
    host.rate = setting.rate;
    if (setting.host)
        rig.p.setPlayHead (&host);
    buildBusyState (rig);
    rig.set (ParamIds::seqBpm, setting.bpm);
    rig.set (ParamIds::seqSwing, setting.swing);
    Render r;
    juce::int64 sinceTick = 0;
    size_t k = 0;
    for (juce::int64 done = 0; done < setting.length; ++k)
    {
        const int n = (int) std::min<juce::int64> (blocks[k % blocks.size()], setting.length - done);
        host.samples = done;
        if (done == setting.played)
            rig.set (ParamIds::seqOn, 0.0f);
        if (done == prepareAt)
            rig.p.prepareToPlay (setting.rate, largest);
        juce::MidiBuffer midi;
        for (const auto at : notes)
            if (at >= done && at < done + n)
                midi.addEvent (juce::MidiMessage::noteOn (1, kPadNote + (int) (at % 5), (juce::uint8) 110), (int) (at - done));
        const auto out = rig.block (n, midi);
        r.left.insert (r.left.end(), out.getReadPointer (0), out.getReadPointer (0) + n);
        r.right.insert (r.right.end(), out.getReadPointer (1), out.getReadPointer (1) + n);
        done += n;
        if (tickEvery > 0 && (sinceTick += n) >= tickEvery)
        {
            sinceTick %= tickEvery;
            rig.tick();
        }
    }
    return r;
}

// The last sample above `floor` in magnitude, -1 without one.
juce::int64 lastSound (const std::vector<float>& v, float floor)
{
    for (size_t i = v.size(); i-- > 0;)
        if (std::abs (v[i]) > floor)
            return (juce::int64) i;
    return -1;
}

void expectSameRender (const Render& a, const Render& reference)
{
    EXPECT_EQ (firstDifference (a.left, reference.left), -1) << "left, sample for sample";
    EXPECT_EQ (firstDifference (a.right, reference.right), -1) << "right, sample for sample";
}
} // namespace

// Blocks of 64, 512 and 4096 samples, with and without ticks: the same samples,
// tails and their ends included.
TEST (BlockSizeNull, ABusyStateWithLongTailsRendersTheSameAtEveryBlockSize)
{
    for (const auto& rate : { kBounceRates[0], kBounceRates[2] })
    {
        SCOPED_TRACE (rate.name);
        const Render reference = renderBusy ({ kBounceBlocks[0] }, rate.everySamples);
        ASSERT_GT (lastSound (reference.left, 1.0e-3f), kPlayed + 4096) << "the tails ring on after the stop";
        for (const int block : kBounceBlocks)
        {
            SCOPED_TRACE (testing::Message() << "blocks of " << block);
            expectSameRender (renderBusy ({ block }, rate.everySamples), reference);
        }
    }
}

// At 44.1 kHz and 120 BPM every odd step falls half-way between two samples; at
// 128 BPM the start of every second loop and, with swing 70, steps 3 and 35:
// blocks of 37 and 512 samples render the same, on the own clock and under a
// host's play head.
TEST (BlockSizeNull, StepsHalfWayBetweenTwoSamplesRenderTheSameInBlocksOf37And512)
{
    constexpr juce::int64 kHalfStepsPlayed = 13 * 37 * 512; // a block start of both; 47 steps at 128 BPM
    struct Tempo
    {
        float bpm, swing;
    };
    for (const auto tempo : { Tempo { 120.0f, 50.0f }, Tempo { 128.0f, 50.0f }, Tempo { 128.0f, 70.0f } })
        for (const bool host : { false, true })
        {
            SCOPED_TRACE (testing::Message() << tempo.bpm << " BPM, swing " << tempo.swing << (host ? ", host play head" : ", own clock"));
            const Setting setting { 44100.0, tempo.bpm, tempo.swing, host, kHalfStepsPlayed, kHalfStepsPlayed + 8 * 4096 };
            const Render reference = renderBusy ({ 512 }, kRealTimeTick, {}, -1, setting);
            ASSERT_GT (lastSound (reference.left, 1.0e-3f), kHalfStepsPlayed) << "it plays";
            expectSameRender (renderBusy ({ 37 }, kRealTimeTick, {}, -1, setting), reference);
        }
}

// A host that varies its block size, pad notes through MIDI inside blocks,
// and a second prepareToPlay: the same samples as blocks of 64.
TEST (BlockSizeNull, UnevenBlocksMidiNotesInsideBlocksAndASecondPrepareChangeNothing)
{
    const std::vector<juce::int64> notes { 1000, 7777, 20000, 33333, 51001, 70000, 99999 };
    const std::vector<int> uneven { 64, 3504, 17, 511 }; // 4096 in all: the stop falls on a block start
    struct Case
    {
        const char* name;
        std::vector<int> blocks;
        int tickEvery;
        juce::int64 prepareAt; // on a block start of both renders
    };
    const Case cases[] = {
        { "uneven blocks", uneven, 0, -1 },
        { "uneven blocks, real-time tick", uneven, kRealTimeTick, -1 },
        { "blocks of 4096, prepareToPlay again", { 4096 }, 0, 16 * 4096 },
        { "blocks of 512, prepareToPlay again, real-time tick", { 512 }, kRealTimeTick, 16 * 4096 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectSameRender (renderBusy (c.blocks, c.tickEvery, notes, c.prepareAt), renderBusy ({ 64 }, c.tickEvery, notes, c.prepareAt));
    }
}

namespace
{
constexpr int kModulationBlocks[] = { 32, 64, 100, 512, 4096 };
constexpr juce::int64 kModulationLength = 3 * 48000;

// Parameters and a pattern on top of a kick on track 1 every quarter second (120 BPM).
struct ModulationCase
{
    const char* name;
    void (*build) (ProcessorRig& rig, seq::Pattern& pattern);
};

void resonantFilter (ProcessorRig& rig, int track)
{
    rig.set (ParamIds::cutoff (track), 800.0f);
    rig.set (ParamIds::resonance (track), 6.0f);
}

// A fast LFO (about 14 Hz) at full depth, aimed at destination `dest` of its own track.
void fastLfo (ProcessorRig& rig, int dest)
{
    rig.set (ParamIds::lfoSpeed (0), 120.0f);
    rig.set (ParamIds::lfoDepth (0), 127.0f);
    rig.set (ParamIds::lfoDest (0), (float) dest);
}

// A neighbour machine on track 2 over a kick each second: it sleeps between the hits.
void neighbourOn (ProcessorRig& rig, seq::Pattern& pattern, const char* id)
{
    rig.p.getMachines().select (1, MachineRegistry::indexOfId (id));
    rig.p.serviceMachineChanges();
    for (int s = 0; s < 16; ++s)
        pattern.tracks[0].steps[s].trig = s % 8 == 0 ? 1 : 0;
}

const ModulationCase kModulationCases[] = {
    { "LFO on the filter cutoff", [] (ProcessorRig& rig, seq::Pattern&) {
         resonantFilter (rig, 0);
         fastLfo (rig, 2); // FLTF
     } },
    { "LFO on machine parameter P1", [] (ProcessorRig& rig, seq::Pattern&) { fastLfo (rig, 24); } }, // SYN A
    { "cutoff locks sliding", [] (ProcessorRig& rig, seq::Pattern& pattern) {
         resonantFilter (rig, 0);
         for (int s = 0; s < 16; s += 2)
         {
             auto& step = pattern.tracks[0].steps[s];
             step.slide = 1;
             step.setLock (9, s % 4 == 0 ? 0.2f : 0.9f); // cutoff
         }
     } },
    { "neighbour chorus", [] (ProcessorRig& rig, seq::Pattern& pattern) { neighbourOn (rig, pattern, "nb_chorus"); } },
    { "neighbour ladder following the kick", [] (ProcessorRig& rig, seq::Pattern& pattern) { neighbourOn (rig, pattern, "nb_ladder"); } },
};

// `length` samples in blocks of `block`, no tick.
Render renderBlocks (ProcessorRig& rig, int block, juce::int64 length)
{
    Render r;
    for (juce::int64 done = 0; done < length; done += block)
    {
        const int n = (int) std::min<juce::int64> (block, length - done);
        const auto out = rig.block (n);
        r.left.insert (r.left.end(), out.getReadPointer (0), out.getReadPointer (0) + n);
        r.right.insert (r.right.end(), out.getReadPointer (1), out.getReadPointer (1) + n);
    }
    return r;
}

Render renderModulation (const ModulationCase& c, int block)
{
    ProcessorRig rig (false, block);
    seq::Pattern pattern;
    pattern.tracks[0].length = 16;
    for (int s = 0; s < 16; s += 2)
        pattern.tracks[0].steps[s].trig = 1;
    rig.set (ParamIds::seqBpm, 120.0f);
    c.build (rig, pattern);
    rig.play (pattern);
    return renderBlocks (rig, block, kModulationLength);
}
} // namespace

// Slides, track LFOs on chain values and machine parameters and neighbour
// machines move on the instrument's own samples: the same render at blocks of
// 32, 64, 100, 512 and 4096 samples.
TEST (BlockSizeNull, LfosSlidesAndNeighbourTracksRenderTheSameAtEveryBlockSize)
{
    for (const auto& c : kModulationCases)
    {
        SCOPED_TRACE (c.name);
        const Render reference = renderModulation (c, kModulationBlocks[0]);
        ASSERT_GT (peakOf (reference.left.data(), 0, (int) reference.left.size()), 0.01f) << "it plays";
        for (const int block : kModulationBlocks)
        {
            SCOPED_TRACE (testing::Message() << "blocks of " << block);
            expectSameRender (renderModulation (c, block), reference);
        }
    }
}

namespace
{
constexpr juce::int64 kOfflineLength = 22 * 4096; // two seconds at 44.1 kHz
// Longer than an offline block ever waited for the worker before it went on.
constexpr int kWorkerStallMs = 3000;
const char* const kChosenMachines[] = { "fm_kick", "an_snare", "an_clap", "an_tom" }; // none the kit starts on

// Four tracks on machines chosen just before the render, all hit on the first
// step, then each on its own steps; their LFOs mix RND half-way with SQR and restart at each hit (TRIG);
// track 1's goes to the cutoff of ALL tracks, the others to their own SYN A,
// cutoff and volume.
void randomLfosOnChosenMachines (ProcessorRig& rig)
{
    const float kDestinations[] = { 2.0f, 24.0f, 2.0f, 0.0f }; // FLTF, SYN A, FLTF, VOL
    seq::Pattern pattern;
    for (int t = 0; t < 4; ++t)
    {
        rig.p.getMachines().setWithoutDefaults (t, MachineRegistry::indexOfId (kChosenMachines[t]));
        pattern.tracks[t].length = 16;
        for (int s = 0; s < 16; s += 3 + t)
            pattern.tracks[t].steps[s].trig = 1;
        rig.set (ParamIds::lfoShape1 (t), 5.0f); // RND
        rig.set (ParamIds::lfoUpdate (t), 1.0f); // TRIG
        rig.set (ParamIds::lfoMix (t), 64.0f);
        rig.set (ParamIds::lfoDepth (t), 100.0f);
        rig.set (ParamIds::lfoSpeed (t), 95.0f + 8.0f * (float) t);
        rig.set (ParamIds::lfoDest (t), kDestinations[t]);
        resonantFilter (rig, t);
    }
    rig.set (ParamIds::lfoTrack (0), 17.0f); // ALL
    rig.set (ParamIds::seqBpm, 120.0f);
    rig.play (pattern);
}

// An offline render at 44.1 kHz with the worker running; `stallMs` holds the
// worker up on its first build, as a machine under heavy load does.
Render renderOffline (int block, int stallMs)
{
    ProcessorRig rig (false, block);
    auto& kit = rig.p.getKit();
    auto stalled = std::make_shared<std::atomic<bool>> (false);
    kit.pairCreated = [give = kit.pairCreated, stallMs, stalled] (int track, MachinePair& pair) {
        if (stallMs > 0 && ! stalled->exchange (true))
            juce::Thread::sleep (stallMs);
        give (track, pair);
    };
    rig.p.getWorker().setAutoService (true);
    rig.p.setNonRealtime (true);
    rig.p.prepareToPlay (44100.0, block);
    randomLfosOnChosenMachines (rig);
    return renderBlocks (rig, block, kOfflineLength);
}
} // namespace

// What an offline render plays never waits on another thread's timing: the
// machines chosen just before it, under random LFOs aimed at all tracks, play
// the same at blocks of 512 and 4096, whether the worker builds them at once
// or stalls longer than a block would wait; the tick never runs.
TEST (BlockSizeNull, AnOfflineRenderIsTheSameWhenTheWorkerStallsAtEveryBlockSize)
{
    const Render reference = renderOffline (512, 0);
    ASSERT_GT (peakOf (reference.left.data(), 0, 4096), 0.01f) << "the first hits sound";
    for (const int block : { 512, 4096 })
        for (const int stallMs : { 0, kWorkerStallMs })
        {
            SCOPED_TRACE (testing::Message() << "blocks of " << block << (stallMs > 0 ? ", worker stalled" : ", worker at once"));
            expectSameRender (renderOffline (block, stallMs), reference);
        }
}
