// Tracks that share a machine class render their sounding instances side by
// side: each track still sounds bit for bit as when it plays alone, through
// hits that fade an instance out and a machine swap that fades a pair out.
#include "engine/EngineHarness.h"
#include "machines/MachineRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 120;
constexpr int kSharing = 6;  // tracks 0..5 hold the shared machine: more than one run of lanes
constexpr int kSwapTrack = 1;
constexpr int kSwapBlock = 40;

bool hitAt (int block, int track) { return (block + 2 * track) % (5 + 3 * track) == 0; }

const int kShared = MachineRegistry::indexOfId ("an_tom");

// A new kit whose first tracks hold the shared machine, each with settings of its own.
struct SharingKit
{
    EngineHarness h;
    Kit kit;

    SharingKit()
    {
        h.bindKit (kit);
        kit.prepare (kRate, kBlock);
        kit.setTempo (120.0);
        for (int t = 0; t < kSharing; ++t)
        {
            EXPECT_TRUE (kit.requestMachine (t, kShared));
            for (int p = 0; p < kMaxParams; ++p)
                h.host.param (ParamIds::machineParam (t, p)).setValueNotifyingHost ((float) ((t * 29 + p * 17) % 97) / 96.0f);
        }
        kit.beginBlock();
        kit.collectRetired();
    }

    // Every track's captured pair over the run, with only the tracks in `playing` hit.
    std::array<Stereo, Kit::kTracks> play (unsigned playing)
    {
        std::array<Stereo, Kit::kTracks> captured;
        for (auto& c : captured)
            c = Stereo (kBlocks * kBlock);
        Stereo main (kBlock);
        for (int b = 0; b < kBlocks; ++b)
        {
            if (b == kSwapBlock)
            {
                EXPECT_TRUE (kit.requestMachine (kSwapTrack, kShared));
            }
            kit.beginBlock();
            kit.collectRetired();
            for (int t = 0; t < kSharing; ++t)
                if (((playing >> t) & 1u) != 0 && hitAt (b, t))
                    kit.trigger (t, 0.4f + 0.1f * (float) t, nullptr, 0, nullptr);

            Kit::Destination outputs[Kit::kOutputs] = { { main.left.data(), main.right.data() } };
            Kit::Destination captures[Kit::kTracks];
            for (int t = 0; t < Kit::kTracks; ++t)
                captures[t] = { captured[(size_t) t].left.data() + b * kBlock, captured[(size_t) t].right.data() + b * kBlock };
            kit.render (outputs, nullptr, nullptr, kBlock, captures);
        }
        return captured;
    }
};
} // namespace

TEST (KitBatch, TracksSharingAMachineSoundAsEachAlone)
{
    const auto together = std::make_unique<SharingKit>()->play ((1u << kSharing) - 1u);
    for (int t = 0; t < kSharing; ++t)
    {
        const auto alone = std::make_unique<SharingKit>()->play (1u << t);
        const auto& a = alone[(size_t) t];
        const auto& b = together[(size_t) t];
        EXPECT_GT (peak (a.left), 0.01f) << "track " << t;
        EXPECT_EQ (std::memcmp (a.left.data(), b.left.data(), a.left.size() * sizeof (float)), 0) << "track " << t;
        EXPECT_EQ (std::memcmp (a.right.data(), b.right.data(), a.right.size() * sizeof (float)), 0) << "track " << t;
    }
}
