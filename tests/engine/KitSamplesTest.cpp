// The pair-created hook hands the track's sample to the sample machines of a new pair.
#include "engine/EngineHarness.h"
#include "machines/MachineLayouts.h"
#include "machines/MachineRegistry.h"
#include "machines/sample/SampleHandOut.h"
#include "tests/machines/MachineSignal.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// Requests a catalogue machine on track 0, strikes it once and judges the sound by its strength at
// two frequencies: 100 Hz for the square sample, 440 Hz for the tone played without one. The hook
// has to be in place before the request, because the request is what calls it with the new pair.
// The block start then takes the pair in, so the hit that follows reaches the new machine.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// One second of a 100 Hz square.
SampleRef square100()
{
    std::vector<float> frames (48000);
    // A period is 480 samples, 48000 / 480 = 100 Hz: 240 at 0.5, then 240 at -0.5.
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = (i % 480) < 240 ? 0.5f : -0.5f;
    return makeSample (std::move (frames), kRate);
}

// The main output's left channel over n samples after one hit of track 0 playing `machine`.
std::vector<float> hitThroughTheKit (const char* machine, const SampleRef& sample)
{
    EngineHarness h;
    Kit kit;
    h.bindKit (kit);
    kit.prepare (kRate, kBlock);
    kit.setTempo (120.0);
    const int index = MachineRegistry::indexOfId (machine);
    const auto& layout = catalogueLayout (index);
    // Specs count from 0 and parameter ids from 1, so specs[0] sets "p1".
    for (int p = 0; p < layout.count; ++p)
        h.set (0, ("p" + juce::String (p + 1)).toRawUTF8(), layout.specs[p].defaultValue);

    // Both machines of the pair share one bank, and either may be null.
    kit.pairCreated = [&sample] (int, MachinePair& pair) {
        RmBase::Bank bank;
        for (int k = 0; k < 2; ++k)
            if (pair.get (k) != nullptr)
                handOutSamples (*pair.get (k), sample, bank);
    };
    EXPECT_TRUE (kit.requestMachine (0, index));
    kit.beginBlock();
    kit.trigger (0, 1.0f, nullptr, 0, nullptr);

    std::vector<float> left (4800), right (4800), delay (4800), reverb (4800);
    // Ten blocks of 480 stay within the prepared 512. The 0.1 s holds whole cycles of both tones,
    // 10 at 100 Hz and 44 at 440 Hz.
    for (int pos = 0; pos < 4800; pos += 480)
    {
        Kit::Destination dest[Kit::kOutputs];
        dest[0] = { left.data() + pos, right.data() + pos };
        kit.render (dest, delay.data() + pos, reverb.data() + pos, 480, nullptr);
    }
    return left;
}
} // namespace

TEST (KitSamples, ANewPairPlaysTheSampleTheHookGaveIt)
{
    const auto withSample = hitThroughTheKit ("rm_play", square100());
    EXPECT_GT (magnitudeAt (withSample, 100.0, kRate), 10.0 * magnitudeAt (withSample, 440.0, kRate));

    const auto without = hitThroughTheKit ("rm_play", {});
    EXPECT_GT (magnitudeAt (without, 440.0, kRate), 10.0 * magnitudeAt (without, 100.0, kRate)) << "no sample: the sine";
}
