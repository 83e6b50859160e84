#include "tests/machines/MachineRender.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

// The second analog kit reseeds its noise with a fixed value and restarts everything at each
// trigger: every note with the same settings is the same, even one that cuts the previous note.
class VaFixedNotes : public ::testing::TestWithParam<const char*>
{
};

TEST_P (VaFixedNotes, IdenticalNotesAreBitIdentical)
{
    auto m = prepared (GetParam());
    const auto first = note (*m, 6000);
    EXPECT_EQ (note (*m, 6000), first);

    samplesUntilEnd (*m, 10 * static_cast<int> (kRate));
    ASSERT_FALSE (m->isActive());
    EXPECT_EQ (note (*m, 6000), first);

    auto other = prepared (GetParam());
    EXPECT_EQ (note (*other, 6000), first);
}

INSTANTIATE_TEST_SUITE_P (VaMachines, VaFixedNotes,
                          ::testing::Values ("va_kick", "va_snare", "va_hat", "va_clap", "va_bell"));

namespace
{
constexpr int kClapClaps = 1, kClapSpace = 2, kClapVerb = 4;
constexpr int kSpacing = 960;     // 5 ms at 192000 Hz
constexpr int kBurstLength = 768; // 4 ms

struct ClapCase
{
    float claps;
    int count;
};

void PrintTo (const ClapCase& c, std::ostream* os)
{
    *os << "claps at " << c.claps << ", " << c.count << (c.count == 1 ? " burst" : " bursts");
}
} // namespace

class VaClapBursts : public ::testing::TestWithParam<ClapCase>
{
};

TEST_P (VaClapBursts, BurstsDoNotOverlapAndTheTailStartsWithTheLast)
{
    const auto c = GetParam();
    const int length = c.count * kSpacing + kSpacing;
    const Settings base { { kClapClaps, c.claps }, { kClapSpace, 0.0f } };

    // Without a tail the sound is the bursts alone: one run of sound per clap, 4 ms long.
    auto dry = prepared ("va_clap", [&] { auto s = base; s.emplace_back (kClapVerb, 0.0f); return s; }());
    const auto bursts = note (*dry, length);
    for (int i = 0; i < length; ++i)
    {
        const int m = i % kSpacing;
        const bool inBurst = i < c.count * kSpacing && m < kBurstLength;
        EXPECT_EQ (bursts[static_cast<size_t> (i)] != 0.0f, inBurst) << i;
    }

    // The tail is what a reverb level adds; it starts with the last clap.
    auto wet = prepared ("va_clap", [&] { auto s = base; s.emplace_back (kClapVerb, 1.0f); return s; }());
    const auto withTail = note (*wet, length);
    int tailStart = -1;
    for (int i = 0; i < length && tailStart < 0; ++i)
        if (withTail[static_cast<size_t> (i)] != bursts[static_cast<size_t> (i)])
            tailStart = i;
    EXPECT_EQ (tailStart, (c.count - 1) * kSpacing);
}

INSTANTIATE_TEST_SUITE_P (VaMachines, VaClapBursts,
                          ::testing::Values (ClapCase { 0.0f, 1 }, ClapCase { 0.25f, 2 }, ClapCase { 0.5f, 3 },
                                             ClapCase { 1.0f, 5 }));

namespace
{
constexpr int kKickDecay = 1, kKickSweep = 2, kKickAttack = 4, kKickDrive = 6;
} // namespace

TEST (VaKick, DriveShapesTheSineButKeepsItsPeak)
{
    const int cycle = static_cast<int> (kRate / 30.0); // pitch 0: 30 Hz
    auto play = [cycle] (float drive) {
        auto kick = prepared ("va_kick", { { kKickDecay, 1.0f }, { kKickSweep, 0.0f }, { kKickAttack, 0.0f }, { kKickDrive, drive } });
        return note (*kick, cycle);
    };
    const auto clean = play (0.0f);
    const auto driven = play (1.0f);
    for (const auto* out : { &clean, &driven })
    {
        float peak = 0.0f;
        for (const float v : *out)
            peak = std::max (peak, std::abs (v));
        // 0.8 x velocity x envelope, the envelope 1 at the start and 0.98 a quarter cycle on.
        EXPECT_LE (peak, 0.8f);
        EXPECT_GT (peak, 0.78f);
    }
    EXPECT_GT (meanAbs (driven, 0, driven.size()), 1.3 * meanAbs (clean, 0, clean.size()));
}
