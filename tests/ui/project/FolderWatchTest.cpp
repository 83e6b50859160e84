/*
 * Feeds a FolderWatch a script of folder times and clock readings and compares its two answers at
 * each step. The watch carries its state from row to row, so adding or moving a row can change
 * what the later ones must expect.
 */
#include "ui/project/FolderWatch.h"

#include <gtest/gtest.h>

using tarvo::ui::project::FolderWatch;

TEST (FolderWatch, ListsAgainWhenATimeMovesWhenForgottenAndWhileATimeIsTooRecent)
{
    const juce::Time t0 (2026, 5, 1, 12, 0, 0);
    const auto s = [] (double seconds) { return juce::RelativeTime::seconds (seconds); };
    struct Check
    {
        const char* what;
        juce::Time presets, sounds, now;
        bool forgetFirst;
        // presetsMoved is the narrower answer: a forgotten listing or a moved sound folder asks
        // for relist alone.
        bool relist, presetsMoved;
    };
    // One watch through the whole sequence.
    const Check checks[] = {
        { "first look", t0, t0, t0 + s (60), false, true, true },
        { "nothing moved", t0, t0, t0 + s (61), false, false, false },
        { "a write of our own", t0, t0, t0 + s (62), true, true, false },
        { "the sound folder moved", t0, t0 + s (5), t0 + s (63), false, true, false },
        { "the preset folder moved", t0 + s (70), t0 + s (5), t0 + s (80), false, true, true },
        { "settled", t0 + s (70), t0 + s (5), t0 + s (81), false, false, false },
        { "a change within a second", t0 + s (90), t0 + s (5), t0 + s (90.5), false, true, true },
        { "too recent: again", t0 + s (90), t0 + s (5), t0 + s (91), false, true, false },
        { "settling shows hidden changes", t0 + s (90), t0 + s (5), t0 + s (93), false, true, true },
        { "settled again", t0 + s (90), t0 + s (5), t0 + s (94), false, false, false },
        { "a recent sound folder", t0 + s (90), t0 + s (100), t0 + s (100.2), false, true, false },
        { "still recent", t0 + s (90), t0 + s (100), t0 + s (101), false, true, false },
        { "sounds settled", t0 + s (90), t0 + s (100), t0 + s (103), false, true, false },
        { "quiet", t0 + s (90), t0 + s (100), t0 + s (104), false, false, false },
    };
    FolderWatch watch;
    for (const auto& c : checks)
    {
        if (c.forgetFirst)
            watch.forget();
        // With the preset folder changed at 90, the check at 91 lists again because the time is
        // only a second old. The one at 93 lists once more and reports a move although the time is
        // the same, and 94 is quiet.
        const auto v = watch.check (c.presets, c.sounds, c.now);
        EXPECT_EQ (v.relist, c.relist) << c.what;
        EXPECT_EQ (v.presetsMoved, c.presetsMoved) << c.what;
    }
}
