/*
 * Holds the panel's layout as constant tables and answers two questions from them: which row has
 * an id, and which row lies under a point. Both scan kControls from the top and return the first
 * match, so the order of the rows decides whenever rectangles overlap. The track cells and the
 * knob-page click zones build on the same rows: a cell number becomes an id, and a zone is
 * measured from the LED rows and their neighbours. Nothing here changes at run time, so returned
 * pointers stay valid for the whole run.
 */
#include "ui/editor/PanelControls.h"

namespace tarvo::ui::p2
{
namespace
{
// Short names that keep each row of the control table on one line.
constexpr Kind B = Kind::button, C = Kind::knobCap, D = Kind::display, K = Kind::knob, L = Kind::led,
               T = Kind::trackCell, S = Kind::stepPad;

// Returns the earliest row that holds the point and is not of a skipped kind. A knob is listed
// before the cap with the same rectangle, so a point on both gives the knob. Edges are half-open:
// playLed ends at y = 635, where play begins, so a point at 635 belongs to play alone. Rows of
// zero size hold no point and can only be reached by id.
template <typename Skip>
const Control* firstUnder (juce::Point<float> p, Skip&& skip) noexcept
{
    for (const auto& c : kControls)
        if (! skip (c.kind) && c.contains (p))
            return &c;
    return nullptr;
}
} // namespace

// clang-format off
const std::array<Control, kControlCount> kControls { {
    { "familyBtn", "", B, 55, 233, 76, 41 },
    { "functionBtn", "", B, 55, 341, 76, 43 },
    { "tempoBtn", "", B, 825, 76, 74, 41 },
    { "globalBtn", "", B, 825, 253, 74, 41 },
    { "songBtn", "", B, 825, 336, 74, 42 },
    { "rndStepBtn", "", B, 1092, 61, 79, 41 },
    { "rndFxBtn", "", B, 1208, 61, 79, 41 },
    { "rndSoundBtn", "", B, 1343, 60, 78, 42 },
    { "reloadBtn", "", B, 1469, 61, 77, 41 },
    { "pageBtn", "", B, 1545, 386, 75, 40 },
    { "enterBtn", "", B, 824, 476, 72, 35 },
    { "exitBtn", "", B, 824, 540, 72, 35 },
    { "upBtn", "", B, 986, 472, 69, 41 },
    { "leftBtn", "", B, 916, 533, 61, 42 },
    { "downBtn", "", B, 988, 533, 67, 42 },
    { "rightBtn", "", B, 1065, 534, 66, 41 },
    { "rec", "", B, 846, 636, 81, 41 },
    { "play", "", B, 939, 635, 83, 42 },
    { "stop", "", B, 1033, 635, 84, 41 },
    { "sampleBtn", "", B, 1195, 491, 85, 41 },
    { "accentBtn", "", B, 1313, 491, 85, 41 },
    { "swingBtn", "", B, 1430, 491, 84, 41 },
    { "slideBtn", "", B, 1545, 491, 84, 41 },
    { "muteBtn", "", B, 1196, 587, 84, 39 },
    { "soloBtn", "", B, 1314, 584, 84, 42 },
    { "keyBtn", "", B, 1431, 584, 83, 42 },
    { "fillBtn", "", B, 1545, 584, 84, 42 },
    { "barBtn", "", B, 1524, 786, 93, 43 },
    { "slot1", "", T, 50, 475, 78, 42 },
    { "slotLed1", "", L, 114, 480, 9, 9 },
    { "mute1", "", T, 50, 535, 78, 42 },
    { "muteLed1", "", L, 114, 540, 9, 9 },
    { "slot2", "", T, 140, 475, 78, 42 },
    { "slotLed2", "", L, 204, 480, 9, 9 },
    { "mute2", "", T, 140, 535, 78, 42 },
    { "muteLed2", "", L, 204, 540, 9, 9 },
    { "slot3", "", T, 230, 475, 78, 42 },
    { "slotLed3", "", L, 294, 480, 9, 9 },
    { "mute3", "", T, 230, 535, 78, 42 },
    { "muteLed3", "", L, 294, 540, 9, 9 },
    { "slot4", "", T, 320, 475, 78, 42 },
    { "slotLed4", "", L, 384, 480, 9, 9 },
    { "mute4", "", T, 320, 535, 78, 42 },
    { "muteLed4", "", L, 384, 540, 9, 9 },
    { "slot5", "", T, 410, 475, 76, 42 },
    { "slotLed5", "", L, 472, 480, 9, 9 },
    { "mute5", "", T, 410, 535, 76, 42 },
    { "muteLed5", "", L, 472, 540, 9, 9 },
    { "slot6", "", T, 498, 475, 79, 42 },
    { "slotLed6", "", L, 563, 480, 9, 9 },
    { "mute6", "", T, 498, 535, 79, 42 },
    { "muteLed6", "", L, 563, 540, 9, 9 },
    { "slot7", "", T, 589, 475, 79, 42 },
    { "slotLed7", "", L, 654, 480, 9, 9 },
    { "mute7", "", T, 589, 535, 79, 42 },
    { "muteLed7", "", L, 654, 540, 9, 9 },
    { "slot8", "", T, 681, 475, 80, 42 },
    { "slotLed8", "", L, 747, 480, 9, 9 },
    { "mute8", "", T, 681, 535, 80, 42 },
    { "muteLed8", "", L, 747, 540, 9, 9 },
    { "patA", "", B, 49, 635, 78, 39 },
    { "patB", "", B, 137, 635, 80, 39 },
    { "patC", "", B, 228, 635, 79, 39 },
    { "patD", "", B, 317, 635, 81, 39 },
    { "patE", "", B, 409, 635, 78, 39 },
    { "patF", "", B, 498, 635, 80, 39 },
    { "patG", "", B, 590, 635, 79, 39 },
    { "patH", "", B, 680, 635, 81, 39 },
    { "step1", "", S, 44, 756, 77, 79 },
    { "stepLed1", "", L, 75, 731, 21, 21 },
    { "step2", "", S, 134, 756, 77, 79 },
    { "stepLed2", "", L, 164, 731, 21, 21 },
    { "step3", "", S, 224, 756, 76, 79 },
    { "stepLed3", "", L, 252, 731, 21, 21 },
    { "step4", "", S, 312, 756, 78, 79 },
    { "stepLed4", "", L, 342, 731, 21, 21 },
    { "step5", "", S, 403, 756, 75, 79 },
    { "stepLed5", "", L, 432, 731, 21, 21 },
    { "step6", "", S, 490, 756, 78, 79 },
    { "stepLed6", "", L, 521, 731, 21, 21 },
    { "step7", "", S, 581, 756, 76, 79 },
    { "stepLed7", "", L, 610, 731, 21, 21 },
    { "step8", "", S, 669, 756, 78, 79 },
    { "stepLed8", "", L, 699, 731, 21, 21 },
    { "step9", "", S, 759, 756, 77, 79 },
    { "stepLed9", "", L, 787, 731, 21, 21 },
    { "step10", "", S, 848, 756, 78, 79 },
    { "stepLed10", "", L, 877, 731, 21, 21 },
    { "step11", "", S, 938, 756, 78, 79 },
    { "stepLed11", "", L, 968, 731, 21, 21 },
    { "step12", "", S, 1028, 756, 79, 79 },
    { "stepLed12", "", L, 1059, 731, 21, 21 },
    { "step13", "", S, 1119, 756, 78, 79 },
    { "stepLed13", "", L, 1150, 731, 21, 21 },
    { "step14", "", S, 1209, 756, 79, 79 },
    { "stepLed14", "", L, 1240, 731, 21, 21 },
    { "step15", "", S, 1301, 756, 78, 79 },
    { "stepLed15", "", L, 1332, 731, 21, 21 },
    { "step16", "", S, 1392, 756, 79, 79 },
    { "stepLed16", "", L, 1422, 731, 21, 21 },
    { "master", "", K, 62, 69, 62, 62 },
    { "level", "", K, 996, 151, 60, 60 },
    { "data1", "", K, 1122, 151, 60, 60 },
    { "data2", "", K, 1254, 149, 62, 62 },
    { "data3", "", K, 1394, 147, 64, 64 },
    { "data4", "", K, 1537, 147, 64, 64 },
    { "data5", "", K, 1119, 260, 62, 62 },
    { "data6", "", K, 1253, 260, 62, 62 },
    { "data7", "", K, 1394, 260, 62, 62 },
    { "data8", "", K, 1536, 260, 62, 62 },
    { "classicLed", "", L, 43, 178, 21, 21 },
    { "extendedLed", "", L, 43, 203, 21, 21 },
    { "tempoLed", "", L, 854, 49, 21, 21 },
    { "patternLed", "", L, 817, 189, 21, 21 },
    { "songLed", "", L, 817, 215, 21, 21 },
    { "pageLed1", "", L, 1081, 396, 21, 21 },
    { "pageLed2", "", L, 1211, 396, 21, 21 },
    { "pageLed3", "", L, 1345, 396, 21, 21 },
    { "barLed1", "", L, 1514, 731, 21, 21 },
    { "barLed2", "", L, 1546, 731, 21, 21 },
    { "barLed3", "", L, 1577, 731, 21, 21 },
    { "barLed4", "", L, 1608, 731, 21, 21 },
    { "recLed", "", L, 876, 614, 21, 21 },
    { "playLed", "", L, 970, 614, 21, 21 },
    { "display", "", D, 265, 125, 439, 232 },
    { "wheel", "", B, 0, 0, 0, 0 },
    { "altBtn", "", B, 0, 0, 0, 0 },
    { "lfoBtn", "", B, 0, 0, 0, 0 },
    { "bankBtn", "", B, 0, 0, 0, 0 },
    { "bankGroupLed", "", B, 0, 0, 0, 0 },
    { "bankRowLed", "", B, 0, 0, 0, 0 },
    { "capData1", "", C, 1122, 151, 60, 60 },
    { "capData2", "", C, 1254, 149, 62, 62 },
    { "capData3", "", C, 1394, 147, 64, 64 },
    { "capData4", "", C, 1537, 147, 64, 64 },
    { "capData5", "", C, 1119, 260, 62, 62 },
    { "capData6", "", C, 1253, 260, 62, 62 },
    { "capData7", "", C, 1394, 260, 62, 62 },
    { "capData8", "", C, 1536, 260, 62, 62 },
    { "capLevel", "", C, 996, 151, 60, 60 },
    { "capMaster", "", C, 62, 69, 62, 62 },
} };

// The offset is added to the label's x to reach the plain piece: for MUTE, 1222 + 62 = 1284. In
// each row the offset is larger than the label's width, so the plain piece never overlaps the
// print it has to cover. Keep that when a row is moved or widened.
const std::array<Label, kLabelCount> kLabels { {
    { "functionBtn", "FUNCTION", 61, 393, 66, 11, 128 },
    { "muteBtn", "MUTE", 1222, 637, 36, 12, 62 },
    { "accentBtn", "ACCENT", 1330, 541, 54, 12, 180 },
    { "swingBtn", "SWING", 1454, 541, 43, 12, -56 },
    { "slideBtn", "SLIDE", 1571, 541, 36, 12, -50 },
    { "keyBtn", "KEY", 1462, 635, 26, 12, 34 },
    { "patA", "A", 84, 684, 9, 11, -18 },
    { "patB", "B", 173, 684, 8, 11, -16 },
    { "patC", "C", 265, 683, 9, 12, -18 },
    { "patD", "D", 354, 683, 9, 12, -18 },
    { "patE", "E", 445, 683, 7, 12, -16 },
    { "patF", "F", 536, 683, 7, 12, -16 },
    { "patG", "G", 625, 683, 9, 12, -18 },
    { "patH", "H", 716, 683, 9, 12, -18 },
} };
// clang-format on

const Control* find (const juce::String& id) noexcept
{
    // The whole id is compared, with case. Callers that pass a fixed id may use the result
    // directly, but a renamed row then gives them null.
    for (const auto& c : kControls)
        if (id == c.id)
            return &c;
    return nullptr;
}

// With LEDs skipped, a press on the small LED inside a track cell counts as a press on the cell.
const Control* hit (juce::Point<float> p) noexcept
{
    return firstUnder (p, [] (Kind k) { return k == Kind::display || k == Kind::led; });
}

// An LED is returned only where no earlier row covers it. The standing ones, such as pageLed1, are
// found, but slotLed1 lies within slot1, which is listed first, so the cell is returned there.
const Control* hitAll (juce::Point<float> p) noexcept
{
    return firstUnder (p, [] (Kind k) { return k == Kind::display; });
}

const Label* labelFor (const juce::String& id) noexcept
{
    // Only 14 of the 141 controls have a row, so null is an ordinary result and callers must
    // expect it.
    for (const auto& l : kLabels)
        if (id == l.id)
            return &l;
    return nullptr;
}
} // namespace tarvo::ui::p2

namespace tarvo::ui
{
// The position in the table is the cell number, so rows must stay in cell order. The track number
// is stored beside the name and equals the cell number in all sixteen rows.
const std::array<TrackCell, kCells> kTracks { {
    { 0, "BD" }, { 1, "SD" }, { 2, "HT" }, { 3, "MT" }, { 4, "LT" }, { 5, "CP" }, { 6, "RS" }, { 7, "CB" },
    { 8, "CH" }, { 9, "OH" }, { 10, "RD" }, { 11, "CR" }, { 12, "P1" }, { 13, "P2" }, { 14, "P3" }, { 15, "P4" },
} };

int trackForCell (int cell) noexcept
{
    // The range is tested before the cast, since a negative cell turned into size_t would become a
    // huge index.
    return cell >= 0 && cell < kCells ? kTracks[(size_t) cell].track : -1;
}

const char* trackNameOfCell (int cell) noexcept
{
    // Out of range gives an empty string and not null, so the result can be used as text without a
    // test.
    return cell >= 0 && cell < kCells ? kTracks[(size_t) cell].name : "";
}

// The strip removed is where the cell's LED begins: slot1 spans x 50 to 128, so the name box ends
// at 114, the x of slotLed1. A change to a cell's width or its LED must keep the two in line.
juce::Rectangle<float> cellNameBox (juce::Rectangle<float> cell) noexcept { return cell.withTrimmedRight (14.0f); }

juce::String trackCellId (int cell)
{
    if (cell >= 0 && cell < 8)
        return "slot" + juce::String (cell + 1);
    // The second row of cells uses the "mute" ids, numbered from 1 again: cell 8 is "mute1" and
    // cell 15 is "mute8".
    if (cell >= 8 && cell < kCells)
        return "mute" + juce::String (cell - 7);
    return {};
}

juce::Rectangle<float> pageLedZone (int k)
{
    // This guard also keeps the lookups below to ids that exist in the table, because their
    // results are used without a null test.
    if (k < 0 || k > 2)
        return {};
    const auto* led = p2::find ("pageLed" + juce::String (k + 1));
    // A zone reaches to the next LED, and the last one to the PAGE button, so the printed area
    // beside the LED can be clicked too.
    const auto* right = k < 2 ? p2::find ("pageLed" + juce::String (k + 2)) : p2::find ("pageBtn");
    const float left = (float) led->x - 4.0f, top = (float) led->y - 5.0f;
    const float r = (float) right->x - (k < 2 ? 6.0f : 8.0f);
    // For k = 0 the LED is at 1081, 396 and its neighbour at 1211: left is 1077, top 391, right
    // 1205, so the zone is 128 wide and 396 + 21 + 6 - 391 = 32 high. The next zone starts at
    // 1207, which leaves a gap of 2 between them.
    return { left, top, r - left, (float) (led->y + led->h + 6) - top };
}

int pageLedUnder (juce::Point<float> p)
{
    // The zones do not overlap, so the order of the tests does not affect the result. A point in a
    // gap, such as x = 1206, gives -1.
    for (int k = 0; k < 3; ++k)
        if (pageLedZone (k).contains (p))
            return k;
    return -1;
}
} // namespace tarvo::ui
