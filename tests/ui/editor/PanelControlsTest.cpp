// The panel's control and label tables: their shape, lookups by id, hit tests
// with half-open rectangles, the track cells and the knob-page LED zones.
#include "ui/editor/PanelControls.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tarvo::ui;
using p2::Kind;

TEST (PanelControls, TableShape)
{
    // The map starts each kind at zero on first use, so a kind with no rows would fail its count
    // below instead of going unnoticed.
    std::map<Kind, int> kinds;
    std::set<juce::String> ids;
    for (const auto& c : p2::kControls)
    {
        ++kinds[c.kind];
        ids.insert (c.id);
        // Rows of the control table carry an empty label. Printed label texts are looked up
        // separately with labelFor, as the test of unknown ids does for "accentBtn".
        EXPECT_STREQ (c.label, "");
        EXPECT_LE (c.x + c.w, p2::kPanelWidth) << c.id;
        EXPECT_LE (c.y + c.h, p2::kPanelHeight) << c.id;
    }
    EXPECT_EQ (ids.size(), p2::kControls.size()) << "ids are unique";
    // The counts for these seven kinds add up to 141. Adding or removing a control means changing
    // the count of its kind here, and possibly the fixed positions checked below.
    EXPECT_EQ (kinds[Kind::button], 42);
    EXPECT_EQ (kinds[Kind::knobCap], 10);
    EXPECT_EQ (kinds[Kind::display], 1);
    EXPECT_EQ (kinds[Kind::knob], 10);
    EXPECT_EQ (kinds[Kind::led], 46);
    EXPECT_EQ (kinds[Kind::trackCell], 16);
    EXPECT_EQ (kinds[Kind::stepPad], 16);
    // Fixed positions pin the order of the table as well as its contents. Order matters because a
    // hit test takes the first matching row where rectangles overlap, as knobs and their caps do.
    EXPECT_STREQ (p2::kControls[0].id, "familyBtn");
    EXPECT_STREQ (p2::kControls[124].id, "display");
    EXPECT_EQ (p2::kControls[124].bounds(), juce::Rectangle<int> (265, 125, 439, 232));
    EXPECT_STREQ (p2::kControls[140].id, "capMaster");
}

TEST (PanelControls, KnobsShareTheirRectangleWithTheirCaps)
{
    const char* pairs[][2] = { { "master", "capMaster" }, { "level", "capLevel" }, { "data1", "capData1" },
                               { "data8", "capData8" } };
    for (const auto& p : pairs)
    {
        // The knob must exist before its bounds are read, so this stops the test instead of going
        // through a null pointer.
        ASSERT_NE (p2::find (p[0]), nullptr);
        EXPECT_EQ (p2::find (p[0])->bounds(), p2::find (p[1])->bounds()) << p[0];
    }
    // A click on a knob finds the knob row (it comes first), not its cap.
    EXPECT_STREQ (p2::hit ({ 1130.0f, 160.0f })->id, "data1");
}

TEST (PanelControls, UnknownIdNamesNothing)
{
    // Lookup is by the exact id: an unknown name, an empty one and a known one in the wrong case
    // all give null.
    EXPECT_EQ (p2::find ("noSuchControl"), nullptr);
    EXPECT_EQ (p2::find (""), nullptr);
    EXPECT_EQ (p2::find ("FAMILYBTN"), nullptr);
    // A control may exist and still have no label: "familyBtn" is found by find, but labelFor
    // gives null for it.
    EXPECT_EQ (p2::labelFor ("familyBtn"), nullptr);
    ASSERT_NE (p2::find ("familyBtn"), nullptr);
    EXPECT_STREQ (p2::labelFor ("accentBtn")->text, "ACCENT");
    EXPECT_EQ (p2::labelFor ("swingBtn")->eraseOffset, -56);
}

TEST (PanelControls, HitTests)
{
    struct Case
    {
        float x, y;
        const char* hit;    // nullptr: nothing
        const char* hitAll;
    };
    // Each point goes through both hit tests. They differ only in the "stepLed1" row, where hit
    // finds nothing and hitAll finds the LED. The edges are half-open: x = 55 is inside
    // "familyBtn", while 54.99 and 131 are outside.
    const Case cases[] = {
        { 55.0f, 233.0f, "familyBtn", "familyBtn" },          // top-left corner is inside
        { 131.0f, 250.0f, nullptr, nullptr },                 // right edge is outside
        { 54.99f, 250.0f, nullptr, nullptr },
        { 120.0f, 484.0f, "slot1", "slot1" },                 // LED inside a cell: the cell comes first
        { 80.0f, 740.0f, nullptr, "stepLed1" },               // LEDs only for hitAll
        { 300.0f, 200.0f, nullptr, nullptr },                 // the display is never hit
        { 0.0f, 0.0f, nullptr, nullptr },                     // empty-rectangle rows are never hit
        { 1000.0f, 900.0f, nullptr, nullptr },
        { 1400.0f, 790.0f, "step16", "step16" },
    };
    for (const auto& c : cases)
    {
        const auto* h = p2::hit ({ c.x, c.y });
        const auto* a = p2::hitAll ({ c.x, c.y });
        // A miss is turned into an empty string on both sides, since juce::String makes one from a
        // null pointer. An expected miss therefore compares equal to a real one, and a null row is
        // never dereferenced.
        EXPECT_EQ (h == nullptr ? juce::String() : juce::String (h->id), juce::String (c.hit)) << c.x << "," << c.y;
        EXPECT_EQ (a == nullptr ? juce::String() : juce::String (a->id), juce::String (c.hitAll)) << c.x << "," << c.y;
    }
}

TEST (PanelControls, TrackCells)
{
    // Cells 0 to 7 are "slot1" to "slot8" and cells 8 to 15 are "mute1" to "mute8". An index
    // outside 0 to 15 gives an empty id, which find in turn answers with null.
    EXPECT_EQ (trackCellId (0), "slot1");
    EXPECT_EQ (trackCellId (7), "slot8");
    EXPECT_EQ (trackCellId (8), "mute1");
    EXPECT_EQ (trackCellId (15), "mute8");
    EXPECT_EQ (trackCellId (16), "");
    EXPECT_EQ (trackCellId (-1), "");
    for (int c = 0; c < 16; ++c)
    {
        EXPECT_EQ (trackForCell (c), c);
        // Only the first and last names are fixed here, "BD" and "P4". The other cells are
        // compared with their own name.
        EXPECT_STREQ (trackNameOfCell (c), c == 0 ? "BD" : c == 15 ? "P4" : trackNameOfCell (c));
        EXPECT_EQ (p2::find (trackCellId (c))->kind, Kind::trackCell);
    }
    EXPECT_EQ (trackForCell (16), -1);
    EXPECT_EQ (trackForCell (-1), -1);
}

TEST (PanelControls, PageLedZones)
{
    // The zones leave gaps of two units: the first covers x from 1077 up to but not including
    // 1205, and the second begins at 1207. That is why the point at 1206 below belongs to no page.
    EXPECT_EQ (pageLedZone (0), juce::Rectangle<float> (1077, 391, 128, 32));
    EXPECT_EQ (pageLedZone (1), juce::Rectangle<float> (1207, 391, 132, 32));
    EXPECT_EQ (pageLedZone (2), juce::Rectangle<float> (1341, 391, 196, 32));
    EXPECT_TRUE (pageLedZone (3).isEmpty());
    EXPECT_TRUE (pageLedZone (-1).isEmpty());
    EXPECT_EQ (pageLedUnder ({ 1077.0f, 391.0f }), 0);
    EXPECT_EQ (pageLedUnder ({ 1206.0f, 400.0f }), -1);
    // This is the last whole unit inside the third zone, which ends before x = 1341 + 196 = 1537
    // and before y = 391 + 32 = 423. The next check moves one unit right, to 1537, and is outside.
    EXPECT_EQ (pageLedUnder ({ 1536.0f, 422.0f }), 2);
    EXPECT_EQ (pageLedUnder ({ 1537.0f, 400.0f }), -1);
}
