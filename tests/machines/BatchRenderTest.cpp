// The machines' batch renders: voices of one class rendered side by side sound
// bit for bit as each rendered alone, whatever their settings, hits, ends and
// block lengths, and however many share a batch.
#include "machines/MachineRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace tarvo;

namespace
{
constexpr double kRate = 192000.0;
constexpr int kVoices = 6; // more than one run of lanes
constexpr int kOnce = 4;
constexpr int kBlocks = 400;
constexpr int kBlockLengths[] = { 2048, 37, 1, 500, 64, 65, 1999, 128 };

// The catalogue rows whose machines share one batch render.
struct BatchClass
{
    BatchRender render = nullptr;
    std::vector<int> rows;
    std::string name;
};

void PrintTo (const BatchClass& c, std::ostream* os) { *os << c.name; }

std::vector<BatchClass> batchClasses()
{
    std::vector<BatchClass> classes;
    for (int i = 0; i < MachineRegistry::count(); ++i)
    {
        const auto& row = MachineRegistry::get (i);
        if (row.factory == nullptr)
            continue;
        const BatchRender render = row.factory()->batchRender();
        if (render == nullptr)
            continue;
        auto found = std::find_if (classes.begin(), classes.end(), [render] (const BatchClass& c) { return c.render == render; });
        if (found == classes.end())
            found = classes.insert (classes.end(), BatchClass { render, {}, row.id });
        found->rows.push_back (i);
    }
    return classes;
}

// kVoices machines cycling through the class's rows, each with settings of its own.
std::vector<std::unique_ptr<Machine>> makeVoices (const BatchClass& c)
{
    std::vector<std::unique_ptr<Machine>> voices;
    for (int k = 0; k < kVoices; ++k)
    {
        auto m = MachineRegistry::get (c.rows[(size_t) k % c.rows.size()]).factory();
        m->prepare (kRate, 2048);
        for (int p = 0; p < kMaxParams; ++p)
            m->setParam (p, k == kOnce ? 0.0f : (float) ((k * 37 + p * 23) % 101) / 100.0f);
        voices.push_back (std::move (m));
    }
    return voices;
}

// Voice k is hit at the blocks where this holds; voice kOnce, at its lowest
// settings, once, and left to end; the last voice is never hit, so a batch
// also holds a silent voice.
bool hitAt (int block, int k)
{
    if (k == kOnce)
        return block == 1;
    return k < kVoices - 1 && (block + 3 * k) % (7 + 17 * k) == 0;
}

// What a voice played: its samples, and its active flag after each block.
struct Played
{
    std::vector<float> samples;
    std::vector<bool> active;
};

// Renders every voice block by block, through the batch render or alone.
std::vector<Played> play (const BatchClass& c, bool batched)
{
    auto voices = makeVoices (c);
    std::vector<Played> played (kVoices);
    std::vector<float> block[kVoices];
    for (int b = 0; b < kBlocks; ++b)
    {
        const int n = kBlockLengths[(size_t) b % std::size (kBlockLengths)];
        Machine* machines[kVoices];
        float* runs[kVoices];
        for (int k = 0; k < kVoices; ++k)
        {
            if (hitAt (b, k))
                voices[(size_t) k]->trigger (0.3f + 0.1f * (float) k);
            block[k].assign ((size_t) n, 0.0f);
            machines[k] = voices[(size_t) k].get();
            runs[k] = block[k].data();
        }
        if (batched)
            c.render (machines, runs, kVoices, n);
        else
            for (int k = 0; k < kVoices; ++k)
                machines[k]->process (runs[k], n);
        for (int k = 0; k < kVoices; ++k)
        {
            auto& p = played[(size_t) k];
            p.samples.insert (p.samples.end(), block[k].begin(), block[k].end());
            p.active.push_back (machines[k]->isActive());
        }
    }
    return played;
}

class BatchRenderTest : public ::testing::TestWithParam<BatchClass>
{
};
} // namespace

TEST_P (BatchRenderTest, VoicesSideBySideSoundBitForBitAsAlone)
{
    const auto alone = play (GetParam(), false);
    const auto batched = play (GetParam(), true);
    int endings = 0;
    for (int k = 0; k < kVoices; ++k)
    {
        const auto& a = alone[(size_t) k];
        const auto& b = batched[(size_t) k];
        ASSERT_EQ (a.samples.size(), b.samples.size());
        EXPECT_EQ (std::memcmp (a.samples.data(), b.samples.data(), a.samples.size() * sizeof (float)), 0) << "voice " << k;
        EXPECT_EQ (a.active, b.active) << "voice " << k;

        float peak = 0.0f;
        for (float x : a.samples)
            peak = std::max (peak, std::abs (x));
        EXPECT_EQ (peak > 1.0e-3f, k < kVoices - 1) << "voice " << k;
        for (int block = 1; block < kBlocks; ++block)
            endings += a.active[(size_t) block - 1] && ! a.active[(size_t) block] ? 1 : 0;
    }
    EXPECT_GT (endings, 0) << "some notes end inside a batch";
}

INSTANTIATE_TEST_SUITE_P (Classes, BatchRenderTest, ::testing::ValuesIn (batchClasses()),
                          [] (const ::testing::TestParamInfo<BatchClass>& c) { return c.param.name; });

TEST (BatchRenderClasses, TheBatchedClassesAreThoseTheKitsShare)
{
    std::vector<std::string> names;
    for (const auto& c : batchClasses())
        names.push_back (c.name);
    EXPECT_EQ (names, (std::vector<std::string> { "an_kick", "an_tom", "fm_kick", "va_hat" }));
}
