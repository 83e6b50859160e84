// The wavetable builder, the process-wide table cache and the wavetable machine.
#include "machines/sample/RmWave.h"
#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <new>

using namespace tarvo;
using tarvo::test::magnitudeAt;
using tarvo::test::playNote;

namespace
{
// Feeds generated samples to the wavetable builder and checks the tables that come out, then plays
// the machine that reads them. The builder tests call buildTables directly and compare frame
// counts, sample values and single harmonics. The cache tests go through setSample and compare
// table pointers, since sharing shows only in identity, not in content. The machine tests render
// whole notes and measure pitch, spectrum or exact equality. A table frame is 2048 samples long,
// so the sample lengths used below decide how many frames a table gets.
constexpr int kN = RmWave::kFrameSize;
constexpr double kPi = 3.14159265358979323846;

SampleRef sampleOf (std::vector<float> frames) { return makeSample (std::move (frames), 48000.0); }

// A square of the given period (in samples) over n frames.
std::vector<float> square (int n, int period, float level = 1.0f)
{
    // Starts on the high half, so element 0 is +level; tests below read that first sample. With n
    // = 0 the result is empty.
    std::vector<float> frames ((size_t) n);
    for (int i = 0; i < n; ++i)
        frames[(size_t) i] = (i % period) < period / 2 ? level : -level;
    return frames;
}

// Magnitude of harmonic h of one frame (a DFT bin).
double harmonic (const float* frame, int h)
{
    // Dividing by kN / 2 makes a sine of amplitude 1 read as 1. A square between -1 and 1 then
    // reads 4/pi, about 1.27, at h = 1 and about 0.42 at h = 3, which is where the thresholds
    // below come from.
    std::complex<double> sum;
    for (int i = 0; i < kN; ++i)
        sum += (double) frame[i] * std::polar (1.0, -2.0 * kPi * h * i / kN);
    return std::abs (sum) / (kN / 2);
}

float peakOf (const std::vector<float>& v)
{
    float p = 0.0f;
    for (float x : v)
        p = std::max (p, std::abs (x));
    return p;
}
} // namespace

TEST (WavetableBuilder, FrameCountFollowsTheSampleLength)
{
    struct Case
    {
        int frames;
        int tableFrames;
    };
    // Only whole frames count: 4095 samples still give one frame, 4096 give two. Anything shorter
    // than a frame gives one, and 64 is the ceiling, since 140000 / 2048 would be 68.
    const Case kCases[] = { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 1000, 1 }, { 2048, 1 }, { 4095, 1 }, { 4096, 2 },
                            { 131072, 64 }, { 140000, 64 } };
    for (const auto& c : kCases)
    {
        const auto sample = sampleOf (square (c.frames, 100));
        const auto tables = RmWave::buildTables (sample.get());
        EXPECT_EQ (tables->frameCount, c.tableFrames) << c.frames;
        for (const auto& level : tables->levels)
            EXPECT_EQ (level.size(), (size_t) c.tableFrames * kN) << c.frames;
    }
    EXPECT_EQ (RmWave::buildTables (nullptr)->frameCount, 1);
}

TEST (WavetableBuilder, NoSampleOrOneFrameGivesASineCycle)
{
    // Held in a variable because the loop takes a raw pointer from it. Its value of 0.7 must not
    // show in the result: one frame has no cycle to read, so the table is a full-scale sine.
    const SampleRef oneFrame = sampleOf ({ 0.7f });
    for (const SampleData* s : { (const SampleData*) nullptr, oneFrame.get() })
    {
        const auto tables = RmWave::buildTables (s);
        for (int level = 0; level < RmWave::kLevels; ++level)
            for (int i = 0; i < kN; i += 64)
                ASSERT_NEAR (tables->levels[(size_t) level][(size_t) i], std::sin (2.0 * kPi * i / kN), 1e-4)
                    << "level " << level << " sample " << i;
    }
}

TEST (WavetableBuilder, AShortSampleIsStretchedCyclicallyOverOneFrame)
{
    // 1024 frames: each source frame covers two table samples, the odd ones halfway to the next
    // (the last one halfway back to the first).
    std::vector<float> src (1024);
    // The bump on the last source frame makes the wrap visible: table sample 2047 lies halfway
    // from about 0.244 back to 0, so about 0.122 before centring, where holding the last value
    // would give 0.244. It also adds a mean of 0.5 / 2048, about 0.00024, which is above the
    // tolerance of 1e-4.
    for (int i = 0; i < 1024; ++i)
        src[(size_t) i] = std::sin (2.0f * (float) kPi * (float) i / 1024.0f) + 0.25f * (i == 1023 ? 1.0f : 0.0f);
    const auto tables = RmWave::buildTables (sampleOf (src).get());
    const auto& level0 = tables->levels[0];

    // Rebuild the expectation: stretch, remove the mean, normalise.
    std::vector<double> expected (kN);
    double mean = 0.0;
    for (int i = 0; i < kN; ++i)
    {
        const int k = i / 2;
        const double a = src[(size_t) k], b = src[(size_t) ((k + 1) % 1024)];
        expected[(size_t) i] = (i % 2 == 0) ? a : a + (b - a) * 0.5;
        mean += expected[(size_t) i] / kN;
    }
    // The loop centres the values in place while it looks for the peak, so `expected` has lost its
    // mean by the time it is divided below.
    double peak = 0.0;
    for (auto& e : expected)
        peak = std::max (peak, std::abs (e -= mean));
    for (int i = 0; i < kN; ++i)
        ASSERT_NEAR (level0[(size_t) i], expected[(size_t) i] / peak, 1e-4) << i;
}

TEST (WavetableBuilder, FramesLoseTheirOffsetAndKeepTheirRelativeLevels)
{
    // Two frames: a loud square on an offset, then a square at half its level.
    auto frames = square (kN, 64, 0.8f);
    // The first frame now swings from -0.5 to 1.1. Without its mean of 0.3 it is back at 0.8
    // either way.
    for (auto& v : frames)
        v += 0.3f;
    const auto quiet = square (kN, 64, 0.4f);
    frames.insert (frames.end(), quiet.begin(), quiet.end());
    const auto tables = RmWave::buildTables (sampleOf (frames).get());
    ASSERT_EQ (tables->frameCount, 2);

    for (int level = 0; level < RmWave::kLevels; ++level)
        for (int f = 0; f < 2; ++f)
        {
            const float* frame = tables->levels[(size_t) level].data() + f * kN;
            double sum = 0.0;
            for (int i = 0; i < kN; ++i)
                sum += frame[i];
            EXPECT_NEAR (sum / kN, 0.0, 1e-5) << "level " << level << " frame " << f;
        }
    const auto& level0 = tables->levels[0];
    // One peak serves the whole table: 0.8 / 0.8 = 1 and 0.4 / 0.8 = 0.5. Normalising each frame
    // by itself would put both at 1.
    EXPECT_NEAR (level0[0], 1.0f, 1e-4);
    EXPECT_NEAR (level0[kN], 0.5f, 1e-4);

    // 3000 frames are enough to avoid the sine given for a missing sample, so silence has to stay
    // silence at every level.
    const auto silent = RmWave::buildTables (sampleOf (std::vector<float> (3000, 0.0f)).get());
    for (const auto& level : silent->levels)
        EXPECT_EQ (peakOf (level), 0.0f);
}

TEST (WavetableBuilder, EachLevelKeepsOnlyItsHarmonics)
{
    // One cycle of a square per frame: odd harmonics 1, 3, 5 ... 1023.
    const auto tables = RmWave::buildTables (sampleOf (square (kN, kN)).get());
    for (int level = 0; level < RmWave::kLevels; ++level)
    {
        const float* frame = tables->levels[(size_t) level].data();
        // Each level halves the highest harmonic kept: 1024 at level 0, 8 at level 7, 4 at level
        // 8.
        const int top = 1024 >> level;
        SCOPED_TRACE (level);
        EXPECT_GT (harmonic (frame, 1), 1.0);
        // A square has no even harmonics, so `| 1` moves the probe to an odd one. At level 8,
        // harmonic 3 must be there and harmonic 5 must be gone.
        EXPECT_GT (harmonic (frame, std::min (top, 3) | 1), 0.2);
        // Level 0 is left out: harmonic 1025 would lie beyond half the frame size.
        if (top + 1 <= 1024)
        {
            EXPECT_LT (harmonic (frame, (top + 1) | 1), 1e-4) << "above " << top;
        }
    }
    // Level 8 keeps harmonics 1 to 4 only.
    const float* level8 = tables->levels[8].data();
    EXPECT_GT (harmonic (level8, 3), 0.3);
    for (int h = 5; h < 40; ++h)
        EXPECT_LT (harmonic (level8, h), 1e-4) << h;
}

TEST (WavetableCache, ASharedSampleBuildsItsTablesOnce)
{
    const auto sample = sampleOf (square (10000, 100));
    RmWave a, b;
    a.setSample (sample);
    b.setSample (sample);
    // Equal pointers mean one shared table set. 10000 samples hold four whole frames of 2048.
    EXPECT_EQ (a.tableSet(), b.tableSet());
    EXPECT_EQ (a.frameCount(), 4);

    const auto other = sampleOf (square (10000, 100));
    RmWave c;
    c.setSample (other);
    EXPECT_NE (c.tableSet(), a.tableSet()) << "an equal but distinct sample has tables of its own";

    // No sample: one sine table while any machine uses it; a one-frame sample has its own entry.
    RmWave d, e;
    EXPECT_EQ (d.tableSet(), e.tableSet());
    EXPECT_EQ (d.frameCount(), 1);
    e.setSample (sampleOf ({ 0.5f }));
    EXPECT_NE (d.tableSet(), e.tableSet());
    EXPECT_EQ (e.frameCount(), 1);

    // Back to no sample: the machine takes the shared sine table again.
    e.setSample ({});
    // d has kept the sine table in use all along, so e must find that same one and not build
    // another.
    EXPECT_EQ (d.tableSet(), e.tableSet());
}

TEST (WavetableCache, AFreedSamplesAddressReusedByANewSampleBuildsNewTables)
{
    // Both samples live in one storage, so the second has the first one's address for sure.
    alignas (SampleData) unsigned char storage[sizeof (SampleData)];
    // The deleter runs the destructor but frees nothing, because the memory is the array above.
    // The next sample may be constructed there only once the last reference to the previous one is
    // gone.
    const auto inStorage = [&storage] (int frames) {
        auto* raw = new (storage) SampleData();
        raw->frames = square (frames, 100);
        return SampleRef (raw, [] (const SampleData* s) { s->~SampleData(); });
    };

    // Holding the first tables keeps their address taken, so the second set cannot land on it and
    // the pointer comparison below means something.
    std::shared_ptr<const RmWave::Tables> kept;
    {
        auto first = inStorage (1000);
        RmWave m;
        m.setSample (first);
        kept = m.tableSet(); // the tables outlive the sample
        EXPECT_EQ (kept->frameCount, 1);
    }

    auto second = inStorage (131072);
    ASSERT_EQ (second.get(), reinterpret_cast<const SampleData*> (storage));
    RmWave m;
    m.setSample (second);
    EXPECT_NE (m.tableSet(), kept);
    // Tables found by the old address alone would still report one frame here, not 64.
    EXPECT_EQ (m.frameCount(), 64);
    m.setSample ({});
}

TEST (WavetableMachine, WithoutASamplePlaysASineAtItsPitchWhateverTheWave)
{
    constexpr double kRate = 48000.0;
    std::vector<float> previous;
    for (float wave : { 0.0f, 1.0f })
    {
        RmWave m;
        m.prepare (kRate, 512);
        m.setParam (4, wave);
        m.setParam (5, 0.0f); // the sweep moves nothing with a single frame either
        const auto note = playNote (m, 1.0f, 200000);
        ASSERT_TRUE (note.ended);
        // 20 * 100^0.35 is about 100.2 Hz, and the tolerance of one part in a thousand is about
        // 0.1 Hz.
        const double f = 20.0 * std::pow (100.0, 0.35); // default pitch
        EXPECT_NEAR (tarvo::test::zeroCrossingFrequency (note.samples, kRate), f, f * 1e-3);
        // The first pass has nothing to compare with. The second must match it sample for sample,
        // so the wave setting may not cause even a rounding difference.
        if (! previous.empty())
        {
            EXPECT_EQ (note.samples, previous);
        }
        previous = note.samples;
    }
}

TEST (WavetableMachine, TheLevelFollowsThePitchSoNoHarmonicPassesTheBand)
{
    // A square at 2000 Hz and 48 kHz plays level 7: harmonics 1 to 8.
    constexpr double kRate = 48000.0;
    RmWave m;
    m.setSample (sampleOf (square (kN, kN)));
    m.prepare (kRate, 512);
    m.setParam (0, 1.0f); // 2000 Hz
    m.setParam (3, 1.0f); // long decay
    const auto note = playNote (m, 1.0f, 4800);
    const double fundamental = magnitudeAt (note.samples, 2000.0, kRate);
    EXPECT_GT (magnitudeAt (note.samples, 6000.0, kRate), 0.2 * fundamental);
    // 18000 and 22000 Hz are harmonics 9 and 11. One level lower would keep 16 harmonics, and the
    // 15th and 13th, at 30000 and 26000 Hz, would fold back onto these same two frequencies.
    EXPECT_LT (magnitudeAt (note.samples, 18000.0, kRate), 1e-3 * fundamental);
    EXPECT_LT (magnitudeAt (note.samples, 22000.0, kRate), 1e-3 * fundamental);
}

TEST (WavetableMachine, ClickNoiseChangesFromNoteToNoteAcrossPrepare)
{
    RmWave m;
    m.prepare (48000.0, 512);
    m.setParam (6, 1.0f);
    const auto first = playNote (m, 1.0f, 100000).samples;
    m.prepare (48000.0, 512);
    const auto second = playNote (m, 1.0f, 100000).samples;
    EXPECT_NE (first, second) << "the trigger count is not reset by prepare";

    RmWave quiet;
    quiet.prepare (48000.0, 512);
    const auto plain = playNote (quiet, 1.0f, 100000).samples;
    // The click must not change how long the note lasts; only then do the two last samples belong
    // to the same moment.
    ASSERT_EQ (plain.size(), first.size());
    EXPECT_NE (plain, first);
    EXPECT_NEAR (plain.back(), first.back(), 1e-6) << "the click is over after a few ms";
}
