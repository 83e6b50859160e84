// Mutes toggled by MIDI notes, on the parts alone: the window's switch decides
// whether a pad note plays or marks its tracks, and the tick toggles the marked
// tracks and keeps the highest for the panel.
#include "editing/NoteMutes.h"
#include "editing/EditingRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
struct Player : LivePlayer
{
    void playKeyboardNote (int, float, int) noexcept override {}
    void playPadNote (int note, float, int) noexcept override { played.push_back (note); }
    std::vector<int> played;
};

struct NoteMutesRig : EditingRig
{
    NoteMutes mutes { midi, editing };
    Player player;

    void noteOn (int note)
    {
        const juce::uint8 data[] = { 0x90, (juce::uint8) note, 100 };
        midi.route (data, 3, 0, player);
    }

    int muteMask()
    {
        int mask = 0;
        for (int t = 0; t < 16; ++t)
            mask |= host.tree.getRawParameterValue (ParamIds::mute (t))->load() > 0.5f ? 1 << t : 0;
        return mask;
    }
};
} // namespace

TEST (NoteMutes, TheTickTogglesTheMarkedTracksAndKeepsTheHighest)
{
    const struct
    {
        const char* name;
        std::vector<int> notes; // pad notes 36..51 are tracks 0..15
        int mask;               // mutes after one tick
        int highest;            // -1: the count stays
    } kCases[] = {
        { "one pad", { 38 }, 1 << 2, 2 },
        { "pads in any order", { 50, 36, 41 }, (1 << 0) | (1 << 5) | (1 << 14), 14 },
        { "the same pad twice in one tick toggles once", { 40, 40 }, 1 << 4, 4 },
        { "a note of no pad", { 60 }, 0, -1 },
    };
    for (const auto& c : kCases)
    {
        const auto owned = std::make_unique<NoteMutesRig>(); // too large for the stack
        auto& rig = *owned;
        rig.mutes.setWindowOpen (true);
        for (int note : c.notes)
            rig.noteOn (note);
        EXPECT_TRUE (rig.player.played.empty()) << c.name;
        rig.mutes.service();
        EXPECT_EQ (rig.muteMask(), c.mask) << c.name;
        EXPECT_EQ (rig.mutes.toggles().count, c.highest >= 0 ? 1 : 0) << c.name;
        EXPECT_EQ (rig.mutes.toggles().highest, c.highest) << c.name;
        rig.mutes.service();
        EXPECT_EQ (rig.muteMask(), c.mask) << c.name << ": nothing marked since";
    }
}

TEST (NoteMutes, TheWindowsSwitchDecidesWhetherPadsPlay)
{
    const auto owned = std::make_unique<NoteMutesRig>();
    auto& rig = *owned;
    EXPECT_FALSE (rig.mutes.windowOpen());
    rig.noteOn (38);
    EXPECT_EQ (rig.player.played, std::vector<int> { 38 });

    rig.mutes.setWindowOpen (true);
    EXPECT_TRUE (rig.mutes.windowOpen());
    rig.noteOn (38);
    rig.mutes.setWindowOpen (false);
    rig.noteOn (38);
    EXPECT_EQ (rig.player.played, (std::vector<int> { 38, 38 }));
    rig.mutes.service();
    EXPECT_EQ (rig.muteMask(), 1 << 2) << "a note played while the window was open still counts";
    EXPECT_EQ (rig.mutes.toggles().highest, 2);
}
