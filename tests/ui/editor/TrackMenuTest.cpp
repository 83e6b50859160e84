// The track menu against the processor: its rows, ticks and texts (Euclid
// fills by length, scale and key only for machines in a scale), and the items
// carried out through the processor's track, pitch and envelope editing.
#include "machines/MachineRegistry.h"
#include "project/PluginProcessor.h"
#include "tests/ui/editor/MenuText.h"
#include "ui/editor/TrackMenu.h"

#include <gtest/gtest.h>

using tarvo::test::menuText;
using tarvo::test::subMenu;
using tarvo::ui::TrackMenu;

namespace
{
struct TrackRig
{
    std::unique_ptr<TarvoAudioProcessor> owner = std::make_unique<TarvoAudioProcessor>();
    TarvoAudioProcessor& processor = *owner;
    // Declared after the processor because it is built from the processor's own patterns, editing
    // and pitch.
    TrackMenu::Parts parts { processor.getPatterns(), processor.getPatternEditing(), processor.getPitch() };

    tarvo::seq::Track& track (int t) { return processor.getPatterns().current().tracks[t]; }

    juce::PopupMenu menuOf (int t)
    {
        juce::PopupMenu menu;
        TrackMenu::add (menu, parts, t, nullptr);
        return menu;
    }

    // Looks the machine up by its id. An id that is not in the registry selects nothing, which is
    // why the scale test asserts playsInScale() before it goes on.
    void useMachine (int t, const char* id)
    {
        for (int m = 0; m < tarvo::MachineRegistry::count(); ++m)
            if (juce::String (tarvo::MachineRegistry::get (m).id) == id)
                processor.getMachines().select (t, m);
        // Must follow the selection, so that the change is carried out before a test builds a menu
        // for the track.
        processor.serviceMachineChanges();
    }
};
} // namespace

TEST (TrackMenu, PatternSubmenusTicksAndEuclidByLength)
{
    TrackRig rig;
    rig.track (1).length = 5;
    // Speed items are numbered 780 plus the stored value but listed by rate, so value 4, 3/4X, is
    // item 784 and stands between 781 and 782.
    rig.track (1).speed = 4;
    rig.track (1).direction = 2;
    const auto menu = rig.menuOf (1);
    const auto* pattern = subMenu (menu, "Pattern  (3/4X, PING)");
    ASSERT_NE (pattern, nullptr);
    EXPECT_EQ (menuText (*pattern), "> Direction  PING\n"
                                    "> Speed  3/4X\n"
                                    "> Euclid\n"
                                    "730 Rotate <\n"
                                    "731 Rotate >\n"
                                    "> Transpose all patterns");
    EXPECT_EQ (menuText (*subMenu (*pattern, "Direction")), "700 FWD\n701 REV\n702 PING *\n703 RND");
    EXPECT_EQ (menuText (*subMenu (*pattern, "Speed")), "780 1/4X\n781 1/2X\n784 3/4X *\n782 1X\n785 3/2X\n783 2X");
    // Euclid offers one fill up to the track's length, numbered 710 plus the fills: five items for
    // length 5.
    EXPECT_EQ (menuText (*subMenu (*pattern, "Euclid")), "711 1 / 5\n712 2 / 5\n713 3 / 5\n714 4 / 5\n715 5 / 5");
    EXPECT_EQ (menuText (*subMenu (*pattern, "Transpose")),
               "786 -12  (octave down)\n787 -1\n788 +1\n789 +12  (octave up)");

    // At 64 steps the list ends at 16 fills, item 726, while the texts still show the full length.
    rig.track (1).length = 64;
    const auto longMenu = rig.menuOf (1);
    const auto euclid = menuText (*subMenu (*subMenu (longMenu, "Pattern"), "Euclid"));
    EXPECT_TRUE (euclid.startsWith ("711 1 / 64\n"));
    EXPECT_TRUE (euclid.endsWith ("\n726 16 / 64"));
    EXPECT_EQ (juce::StringArray::fromLines (euclid).size(), 16);

    // There are 16 tracks, so -1 and 16 lie just outside and must leave the menu empty.
    for (int t : { -1, 16 })
        EXPECT_EQ (rig.menuOf (t).getNumItems(), 0);
}

TEST (TrackMenu, ScaleAndKeyOnlyForMachinesInAScale)
{
    TrackRig rig;
    // This machine does not play in a scale, so the Scale and Key rows are missing altogether
    // rather than disabled.
    rig.useMachine (0, "an_kick");
    EXPECT_EQ (menuText (rig.menuOf (0)), "> Pattern  (1X, FWD)\n> Envelope  VOL");
    EXPECT_EQ (menuText (*subMenu (rig.menuOf (0), "Envelope")), "790 VOL *\n791 CUTOFF\n792 WIDTH");

    rig.useMachine (0, "rm_play");
    ASSERT_TRUE (rig.processor.getPitch().playsInScale (0));
    auto menu = rig.menuOf (0);
    EXPECT_EQ (menuText (menu), "> Pattern  (1X, FWD)\n> Scale  Off\n> Key  C (off)\n> Envelope  VOL");
    EXPECT_EQ (menuText (*subMenu (menu, "Scale")),
               "740 Off *\n741 Chromatic\n742 Major\n743 Minor\n744 Dorian\n745 Phrygian\n746 Mixolydian\n"
               "747 Harmonic minor\n748 Minor pentatonic\n749 Major pentatonic\n750 Blues");

    // Scales are numbered from 740 and keys from 760, so these choose scale 2, Major, and key 6,
    // F#. With a scale set, the Key title loses its "(off)".
    TrackMenu::apply (742, rig.parts, 0);
    TrackMenu::apply (766, rig.parts, 0);
    // The earlier menu still holds the old titles and ticks, so it has to be built again.
    menu = rig.menuOf (0);
    EXPECT_EQ (menuText (menu), "> Pattern  (1X, FWD)\n> Scale  Major\n> Key  F#\n> Envelope  VOL");
    EXPECT_TRUE (menuText (*subMenu (menu, "Key")).contains ("766 F# *"));
    EXPECT_EQ (juce::StringArray::fromLines (menuText (*subMenu (menu, "Key"))).size(), 12);
}

TEST (TrackMenu, ItemsGoThroughTheProcessorsOperations)
{
    TrackRig rig;
    rig.useMachine (2, "rm_play");
    auto& t = rig.track (2);
    t.length = 8;
    // Holds the track by reference and reads it anew at each call, so the same lambda shows the
    // steps before and after every item.
    const auto trigs = [&t] {
        juce::String s;
        for (int i = 0; i < t.length; ++i)
            s << (t.steps[i].trig == 1 ? "x" : ".");
        return s;
    };
    struct Case
    {
        int result;
        const char* message;
    };
    // The cases run in order on one track. Three fills over 8 steps give x..x..x., the shift to
    // the right brings the last step round to the front as .x..x..x, and the shift to the left
    // undoes it. 699 and 793 lie just outside the menu's numbers and do nothing.
    const Case cases[] = {
        { 701, "TRACK 3: REV" },
        { 703, "TRACK 3: RND" },
        { 785, "TRACK 3: 3/2X" },
        { 780, "TRACK 3: 1/4X" },
        { 713, "TRACK 3: EUCLID 3/8" },
        { 731, "TRACK 3: SHIFT >" },
        { 730, "TRACK 3: SHIFT <" },
        { 743, "TRACK 3 SCALE: MINOR IN C" },
        { 769, "TRACK 3 KEY: A" },
        { 740, "TRACK 3 SCALE: OFF" },
        { 788, "T3 PITCH +1 ALL PATT" },
        { 699, "" },
        { 793, "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (TrackMenu::apply (c.result, rig.parts, 2), juce::String (c.message)) << c.result;
        if (c.result == 713)
        {
            EXPECT_EQ (trigs(), "x..x..x.");
        }
        if (c.result == 731)
        {
            EXPECT_EQ (trigs(), ".x..x..x");
        }
    }
    // The last item of each kind wins: 703 leaves direction 3 and 780 leaves speed 0.
    EXPECT_EQ (t.direction, 3);
    EXPECT_EQ (t.speed, 0);
    // The transpose over all patterns has left the trigs as they were.
    EXPECT_EQ (trigs(), "x..x..x.");
    EXPECT_EQ (rig.processor.getPitch().trackScale (2), 0);
    // Switching the scale off keeps the key: 769 set it to 9, A, and 740 changed only the scale.
    EXPECT_EQ (rig.processor.getPitch().trackKey (2), 9);

    EXPECT_TRUE (TrackMenu::apply (791, rig.parts, 2).startsWith ("TRACK 3 ENVELOPE: CUTOFF"));
    // Envelope items are numbered from 790, so 791 is destination 1, and a newly built menu shows
    // it in its title.
    EXPECT_EQ (rig.processor.getPatternEditing().envelopeDestination (2), 1);
    EXPECT_NE (subMenu (rig.menuOf (2), "Envelope  CUTOFF"), nullptr);
}
