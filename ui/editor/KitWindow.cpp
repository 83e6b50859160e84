// The LCD's kit window: the selected track's machine list, its routing and the
// master-effects pages, one section at a time.
#include "ui/editor/KitWindow.h"

#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "ui/editor/KitList.h"
#include "ui/editor/PanelControls.h"

#include <algorithm>
#include <cmath>

namespace tarvo::ui::panel
{
namespace
{
using lcdwindow::Ink;
using lcdwindow::Place;

constexpr int kSections = 3;
constexpr int kFxPages = 4;
constexpr int kListRows = 6;
constexpr int kMessageTicks = 45;
constexpr int kTrackTicks = 30;
constexpr int kMaxChoke = 4, kMaxOutput = 8;
constexpr int kListCode = 100, kRoutingCode = 1000, kFxCode = 2000;
constexpr float kTopBand = 15.68f, kLineHeight = 15.68f;
constexpr float kTabShare = 0.42f, kCodeShare = 0.58f, kLabelShare = 0.55f;
constexpr float kWordFont = 14.56f;
constexpr float kUnsettledAlpha = 0.45f;
const juce::String kPlayingMark = juce::String (juce::CharPointer_UTF8 ("\xe2\x97\x8f ")); // "● "
const char* const kRoutingHint = "UP/DOWN value   ENTER next line   LEFT/RIGHT page";
const char* const kListHint = "UP/DOWN pick   FUNC+UP/DOWN family   LEFT/RIGHT page   ENTER load";

struct RoutingLine
{
    const char* label;
    juce::String (*id) (int track);
    int maximum;
};
// The order is fixed by use: the field line indexes this table, and paintRouting writes OFF for a
// zero in entry 0 and MAIN for a zero in entry 1.
constexpr RoutingLine kRoutingLines[] = { { "MUTE GROUP", ParamIds::choke, kMaxChoke },
                                          { "OUTPUT", ParamIds::busOut, kMaxOutput } };

// The cast drops the fraction, so 2.9 reads as 2, and an id the tree does not know reads as 0.
int truncatedRaw (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    const auto* v = tree.getRawParameterValue (id);
    return v != nullptr ? (int) v->load() : 0;
}

bool roleLists (int track, int machine)
{
    const auto role = MachineRegistry::machinesForRole (track);
    return std::find (role.begin(), role.end(), machine) != role.end();
}
} // namespace

KitWindow::KitWindow (LiveRequests& liveIn, MachineChoice& machinesIn, juce::AudioProcessorValueTreeState& parametersIn,
                      const MidiLearn& learnIn, PressState& pressesIn, WindowState& windowsIn, PanelView& viewIn,
                      const palette::LcdColours& coloursIn, const LcdRenderer& fontsIn)
    : live (liveIn), machines (machinesIn), parameters (parametersIn), learn (learnIn), presses (pressesIn),
      windows (windowsIn), view (viewIn), colours (coloursIn), fonts (fontsIn)
{
}

// Needed before input or painting: openFxPage, press and paintRouting call the links without
// testing them, and calling an empty std::function throws std::bad_function_call.
void KitWindow::setLinks (Links l) { links = std::move (l); }

void KitWindow::placeCursor (int index, int machine) noexcept
{
    cursorIndex = index;
    chosen = machine;
}

int KitWindow::selectedTrack() const { return juce::jlimit (0, 15, live.selectedTrack.load()); }

// Rebuilt on each call from the selected track, its requested machine and the FUNCTION latch, so
// an index taken from one call may name another machine in the next once one of these changes.
std::vector<int> KitWindow::list() const
{
    const int track = selectedTrack();
    return kit::machineList (track, machines.requested (track), presses.functionLatch());
}

// The search covers just the role's own rows. A machine outside the role gives -1, which std::max
// turns into row 0, and chosen is then read back from that row so that index and machine agree.
// With an empty list chosen keeps the requested machine.
void KitWindow::syncCursor()
{
    const int selected = live.selectedTrack.load();
    const int track = juce::jlimit (0, 15, selected);
    const auto machineList = list();
    chosen = machines.requested (track);
    cursorIndex = std::max (0, kit::indexOf (machineList, chosen, (int) MachineRegistry::machinesForRole (track).size()));
    chosen = machineList.empty() ? chosen : machineList[(size_t) std::min (cursorIndex, (int) machineList.size() - 1)];
    cursorTrack = selected;
}

void KitWindow::opened()
{
    syncCursor();
    shownSection = 0;
}

// The whole list is searched here and the first match wins: for rows 4, 5, 6, separator, 0, 1, 2
// and so on, a cursor on machine 5 in the catalogue part at row 9 comes back at row 1.
void KitWindow::realignCursor()
{
    if (! windows.kitOpen())
        return;
    const auto machineList = list();
    if (const int i = kit::indexOf (machineList, chosen, (int) machineList.size()); i >= 0)
        cursorIndex = i;
    else
        syncCursor();
}

void KitWindow::key (const juce::String& key)
{
    const bool left = key == "leftBtn", right = key == "rightBtn";
    const int d = key == "upBtn" ? -1 : key == "downBtn" ? 1 : 0;
    if ((left || right) && presses.functionLatch())
    {
        // The latch is spent before syncCursor runs, because list() reads it: the new track's
        // cursor is then placed in the role list, not in the one with the whole catalogue.
        presses.setFunctionLatch (false);
        // Adding 15 is one step back modulo 16 without a negative remainder: track 0 goes left to
        // (0 + 15) % 16 = 15, and track 15 goes right to 0.
        const int track = (selectedTrack() + (left ? 15 : 1)) % 16;
        live.selectedTrack.exchange (track);
        syncCursor();
        view.showMessage ("TRACK " + juce::String (track + 1), kTrackTicks);
    }
    else if (left || right)
        shownSection = juce::jlimit (0, kSections - 1, shownSection + (left ? -1 : 1));
    else if (key == "enterBtn" && shownSection == 2)
        return openFxPage();
    else if (key == "enterBtn" && shownSection == 1)
        line = 1 - line;
    else if (key == "enterBtn")
    {
        machines.select (selectedTrack(), chosen);
        view.showMessage (MachineRegistry::get (chosen).code, kMessageTicks);
    }
    else if (d != 0 && shownSection == 2)
        windows.setShownFxPage ((windows.shownFxPage() + d + kFxPages) % kFxPages);
    else if (d != 0 && shownSection == 1)
        stepRouting (d);
    else if (d != 0)
    {
        const auto machineList = list();
        cursorIndex = kit::stepCursor (machineList, cursorIndex, d);
        // A separator under the cursor is not copied into chosen, which ENTER hands to select().
        if (! machineList.empty() && machineList[(size_t) cursorIndex] != kit::kSeparator)
            chosen = machineList[(size_t) cursorIndex];
    }
    else
        return;
    view.repaintAll();
}

// Steps from the truncated current value and stops at the ends: output 8 with +1 stays 8.
// setValueNotifyingHost takes a value from 0 to 1, hence the conversion. An unknown id changes
// nothing.
void KitWindow::stepRouting (int delta)
{
    const auto& routing = kRoutingLines[line == 1 ? 1 : 0];
    const auto id = routing.id (selectedTrack());
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters.getParameter (id));
    if (parameter == nullptr)
        return;
    const int value = juce::jlimit (0, routing.maximum, truncatedRaw (parameters, id) + delta);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) value));
}

void KitWindow::openFxPage()
{
    const int page = juce::jlimit (0, kFxPages - 1, windows.shownFxPage());
    links.openMasterFx (page);
    view.showMessage ("MASTER FX: " + juce::String (ParamIds::masterFxPageName (page)), kMessageTicks);
}

bool KitWindow::press (const juce::MouseEvent& e, juce::Point<float> p)
{
    if (! windows.kitOpen() || e.mods.isPopupMenu() || learn.learnMode())
        return false;
    // Hits are tested against the zones of the last paint, and the first match wins. A false
    // return tells the caller that the press was not taken.
    const auto zone = std::find_if (drawnZones.begin(), drawnZones.end(), [p] (const Zone& z) { return z.zone.contains (p); });
    if (zone == drawnZones.end())
        return false;
    const int code = zone->code;
    if (code < kListCode)
        shownSection = (shownSection + 1) % kSections;
    else if (code < kRoutingCode)
        pressListRow (code - kListCode);
    else if (code < kFxCode)
    {
        line = code - kRoutingCode;
        links.startDrag (e.position.y);
    }
    else if (code - kFxCode == windows.shownFxPage())
        key ("enterBtn");
    else
        windows.setShownFxPage (code - kFxCode);
    view.repaintAll();
    return true;
}

// A press on the cursor's row loads it through key(); another row just takes the cursor, so
// loading from elsewhere needs two presses. The list is rebuilt and may be shorter than when its
// zones were drawn, hence the size check; the test for >= 0 refuses a separator.
void KitWindow::pressListRow (int row)
{
    const auto machineList = list();
    if (row == cursorIndex)
        key ("enterBtn");
    else if (row < (int) machineList.size() && machineList[(size_t) row] >= 0)
        placeCursor (row, machineList[(size_t) row]);
}

void KitWindow::draw (juce::Graphics& g, juce::Rectangle<float> zone)
{
    lcdwindow::Layout layout (zone);
    paint (layout);
    layout.paint (g, colours, fonts);
}

juce::String KitWindow::sectionLabel (int track) const
{
    if (shownSection == 1)
        return "ROUTING";
    if (shownSection != 0)
        return "MASTER FX";
    const int playing = machines.requested (track);
    return presses.functionLatch()         ? "ALL " + juce::String (MachineRegistry::count())
           : ! roleLists (track, playing) ? "PLAYS " + juce::String (MachineRegistry::get (playing).code)
                                          : "MACHINE  " + juce::String (MachineRegistry::machinesForRole (track).size());
}

void KitWindow::paint (lcdwindow::Layout& layout)
{
    // The zones are recorded anew by each paint, so those of a section no longer shown do not
    // linger and catch presses.
    drawnZones.clear();
    const int track = selectedTrack();
    const auto win = layout.window();
    const float x = win.getX(), w = win.getWidth();
    const auto top = layout.take (std::min (win.getHeight(), kTopBand));
    layout.highlight (top.withWidth (kTabShare * w), juce::String (track + 1) + " " + kTracks[(size_t) track].name, 13,
                      Place::left);
    const juce::Rectangle<float> labelZone (x + kTabShare * w, top.getY(), kCodeShare * w, top.getHeight());
    layout.text (labelZone, sectionLabel (track), 12, Ink::bright, Place::right);
    drawnZones.push_back ({ labelZone, 0 });

    const auto body = layout.body();
    if (shownSection == 0)
        paintMachines (layout, body.body, track);
    else if (shownSection == 1)
        paintRouting (layout, body.body, track);
    else
        paintFxPages (layout, body.body);
    const juce::String hint (shownSection == 1 ? kRoutingHint : kListHint);
    layout.message (body.bottomLine, view.message(), hint);
}

void KitWindow::paintMachines (lcdwindow::Layout& layout, juce::Rectangle<float> body, int track)
{
    const float x = body.getX(), w = body.getWidth();
    const auto machineList = list();
    const int size = (int) machineList.size();
    const float rowHeight = body.getHeight() / (float) kListRows;
    // The division gives kListRows again, but rounding may leave 5.9999; the small addition keeps
    // floor from dropping a row. A body without height has rowHeight 0 and would divide by zero,
    // so n is then 1.
    const int n = rowHeight > 0.0f ? std::max (1, (int) std::floor (body.getHeight() / rowHeight + 1.0e-3f)) : 1;
    const int c = juce::jlimit (0, std::max (0, size - 1), cursorIndex);
    const int playing = machines.requested (track);
    // Scrolls to keep the cursor near the middle, held at both ends: with 20 rows and n = 6,
    // cursor 10 starts at row 7, cursor 19 at 14 and cursor 1 at 0.
    for (int i = juce::jlimit (0, std::max (0, size - n), c - n / 2), shown = 0; i < size && shown < n; ++i, ++shown)
    {
        const auto band = layout.take (rowHeight);
        const int m = machineList[(size_t) i];
        if (m == kit::kSeparator)
        {
            layout.text (band, presses.functionLatch() ? "- ALL MACHINES -" : "- LOADED, OFF ROLE -", 13, Ink::dim, Place::centre);
            continue;
        }
        // The code holds the list index i, not the visible row, so a press needs no scroll offset.
        // Separators have already been skipped and get no zone.
        drawnZones.push_back ({ band, kListCode + i });
        const juce::String code (MachineRegistry::get (m).code), word (MachineRegistry::word (m));
        if (i == c)
        {
            layout.highlight (band, code, 20, Place::left);
            const juce::Rectangle<float> wordBox (x + kCodeShare * w + 3, band.getY(),
                                                  std::max (0.0f, (1.0f - kCodeShare) * w - 6), band.getHeight());
            layout.textWithHeight (wordBox, word, kWordFont, Ink::glass, Place::right);
            continue;
        }
        layout.text (band.withWidth (kCodeShare * w), (m == playing ? kPlayingMark : juce::String ("  ")) + code, 20,
                     Ink::bright, Place::left);
        layout.text (band.withTrimmedLeft (kCodeShare * w), word, 13, Ink::dim, Place::right);
    }
}

void KitWindow::paintRouting (lcdwindow::Layout& layout, juce::Rectangle<float> body, int track)
{
    // At most a quarter of the body, so the three lines fit in a low window: a body 40 high gives
    // lines of 10.
    const float lineHeight = std::min (0.25f * body.getHeight(), kLineHeight);
    for (int l = 0; l < 2; ++l)
    {
        const auto band = layout.take (lineHeight);
        drawnZones.push_back ({ band, kRoutingCode + l });
        const auto labelBand = band.withWidth (kLabelShare * band.getWidth());
        if (l == line)
            layout.highlight (labelBand, kRoutingLines[l].label, 12, Place::left);
        else
            layout.text (labelBand, kRoutingLines[l].label, 12, Ink::bright, Place::left);
        const int v = truncatedRaw (parameters, kRoutingLines[l].id (track));
        // Zero has its own word on both lines. An output without host channels shows where it goes
        // instead, as in OUT 3 > MAIN.
        juce::String value = juce::String (v);
        if (l == 0 && v == 0)
            value = "OFF";
        else if (l == 1 && v == 0)
            value = "MAIN";
        else if (l == 1)
            value = "OUT " + value + (links.outputLive (v) ? "" : " > MAIN");
        layout.text (band.withTrimmedLeft (kLabelShare * band.getWidth()), value, 13, Ink::bright, Place::right);
    }
    const auto band = layout.take (lineHeight);
    layout.text (band.withWidth (kLabelShare * band.getWidth()), "TRIG POS", 12, Ink::dim, Place::left, kUnsettledAlpha);
    layout.text (band.withTrimmedLeft (kLabelShare * band.getWidth()), "shared note", 10, Ink::dim, Place::right,
                 kUnsettledAlpha);
}

void KitWindow::paintFxPages (lcdwindow::Layout& layout, juce::Rectangle<float> body)
{
    // The quarter matches kFxPages: four lines fill a low body exactly, and more pages would need
    // a smaller share.
    const float lineHeight = std::min (0.25f * body.getHeight(), kLineHeight);
    for (int p = 0; p < kFxPages; ++p)
    {
        const auto band = layout.take (lineHeight);
        drawnZones.push_back ({ band, kFxCode + p });
        if (p == windows.shownFxPage())
            layout.highlight (band, ParamIds::masterFxPageName (p), 13, Place::left);
        else
            layout.text (band, ParamIds::masterFxPageName (p), 13, Ink::bright, Place::left);
    }
}
} // namespace tarvo::ui::panel
