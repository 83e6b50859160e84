// The LCD's kit window: the selected track's machine list, its routing and the
// master-effects pages, one section at a time.
#include "ui/editor/SkinEditor.h"

#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "ui/editor/KitList.h"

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
constexpr RoutingLine kRoutingLines[] = { { "MUTE GROUP", ParamIds::choke, kMaxChoke },
                                          { "OUTPUT", ParamIds::busOut, kMaxOutput } };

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

std::vector<int> SkinEditor::kitList() const
{
    const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
    return kit::machineList (track, processor.getMachines().requested (track), pressState.functionLatch());
}

void SkinEditor::syncKitCursor()
{
    const int selected = processor.getLive().selectedTrack.load();
    const int track = juce::jlimit (0, 15, selected);
    const auto list = kitList();
    kitChoice = processor.getMachines().requested (track);
    kitCursor = std::max (0, kit::indexOf (list, kitChoice, (int) MachineRegistry::machinesForRole (track).size()));
    kitChoice = list.empty() ? kitChoice : list[(size_t) std::min (kitCursor, (int) list.size() - 1)];
    kitTrack = selected;
}

void SkinEditor::kitWindowOpened()
{
    syncKitCursor();
    kitSection = 0;
}

void SkinEditor::realignKitCursor()
{
    if (! windowState.kitOpen())
        return;
    const auto list = kitList();
    if (const int i = kit::indexOf (list, kitChoice, (int) list.size()); i >= 0)
        kitCursor = i;
    else
        syncKitCursor();
}

void SkinEditor::kitWindowKey (const juce::String& key)
{
    const bool left = key == "leftBtn", right = key == "rightBtn";
    const int d = key == "upBtn" ? -1 : key == "downBtn" ? 1 : 0;
    auto& live = processor.getLive();
    if ((left || right) && pressState.functionLatch())
    {
        pressState.setFunctionLatch (false);
        const int track = (juce::jlimit (0, 15, live.selectedTrack.load()) + (left ? 15 : 1)) % 16;
        live.selectedTrack.exchange (track);
        syncKitCursor();
        showMessage ("TRACK " + juce::String (track + 1), kTrackTicks);
    }
    else if (left || right)
        kitSection = juce::jlimit (0, kSections - 1, kitSection + (left ? -1 : 1));
    else if (key == "enterBtn" && kitSection == 2)
        return openKitFxPage();
    else if (key == "enterBtn" && kitSection == 1)
        kitRoutingLine = 1 - kitRoutingLine;
    else if (key == "enterBtn")
    {
        processor.getMachines().select (juce::jlimit (0, 15, live.selectedTrack.load()), kitChoice);
        showMessage (MachineRegistry::get (kitChoice).code, kMessageTicks);
    }
    else if (d != 0 && kitSection == 2)
        windowState.setShownFxPage ((windowState.shownFxPage() + d + kFxPages) % kFxPages);
    else if (d != 0 && kitSection == 1)
        stepKitRouting (d);
    else if (d != 0)
    {
        const auto list = kitList();
        kitCursor = kit::stepCursor (list, kitCursor, d);
        if (! list.empty() && list[(size_t) kitCursor] != kit::kSeparator)
            kitChoice = list[(size_t) kitCursor];
    }
    else
        return;
    repaint();
}

void SkinEditor::stepKitRouting (int delta)
{
    const auto& line = kRoutingLines[kitRoutingLine == 1 ? 1 : 0];
    const auto id = line.id (juce::jlimit (0, 15, processor.getLive().selectedTrack.load()));
    auto& tree = processor.getParameterTree();
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (tree.getParameter (id));
    if (parameter == nullptr)
        return;
    const int value = juce::jlimit (0, line.maximum, truncatedRaw (tree, id) + delta);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) value));
}

void SkinEditor::openKitFxPage()
{
    const int page = juce::jlimit (0, kFxPages - 1, windowState.shownFxPage());
    openMasterFx (page);
    showMessage ("MASTER FX: " + juce::String (ParamIds::masterFxPageName (page)), kMessageTicks);
}

bool SkinEditor::kitZonePress (const juce::MouseEvent& e, juce::Point<float> p)
{
    if (! windowState.kitOpen() || e.mods.isPopupMenu() || processor.getMidiLearn().learnMode())
        return false;
    const auto zone = std::find_if (kitZones.begin(), kitZones.end(), [p] (const KitZone& z) { return z.zone.contains (p); });
    if (zone == kitZones.end())
        return false;
    const int code = zone->code;
    if (code < kListCode)
        kitSection = (kitSection + 1) % kSections;
    else if (code < kRoutingCode)
    {
        const int row = code - kListCode;
        const auto list = kitList();
        if (row == kitCursor)
            kitWindowKey ("enterBtn");
        else if (row < (int) list.size() && list[(size_t) row] >= 0)
        {
            kitCursor = row;
            kitChoice = list[(size_t) row];
        }
    }
    else if (code < kFxCode)
    {
        kitRoutingLine = code - kRoutingCode;
        startWindowDrag (e.position.y);
    }
    else if (code - kFxCode == windowState.shownFxPage())
        kitWindowKey ("enterBtn");
    else
        windowState.setShownFxPage (code - kFxCode);
    repaint();
    return true;
}

void SkinEditor::drawKitWindow (juce::Graphics& g, juce::Rectangle<float> zone)
{
    lcdwindow::Layout layout (zone);
    paintKitWindow (layout);
    layout.paint (g, lcdColours, lcd);
}

void SkinEditor::paintKitWindow (lcdwindow::Layout& layout)
{
    kitZones.clear();
    const int track = juce::jlimit (0, 15, processor.getLive().selectedTrack.load());
    const auto win = layout.window();
    const float x = win.getX(), w = win.getWidth();
    const auto top = layout.take (std::min (win.getHeight(), kTopBand));
    layout.highlight (top.withWidth (kTabShare * w), juce::String (track + 1) + " " + kTracks[(size_t) track].name, 13,
                      Place::left);

    juce::String label ("MASTER FX");
    if (kitSection == 0)
    {
        const int playing = processor.getMachines().requested (track);
        label = pressState.functionLatch()                 ? "ALL " + juce::String (MachineRegistry::count())
                : ! roleLists (track, playing) ? "PLAYS " + juce::String (MachineRegistry::get (playing).code)
                                              : "MACHINE  " + juce::String (MachineRegistry::machinesForRole (track).size());
    }
    else if (kitSection == 1)
        label = "ROUTING";
    const juce::Rectangle<float> labelZone (x + kTabShare * w, top.getY(), kCodeShare * w, top.getHeight());
    layout.text (labelZone, label, 12, Ink::bright, Place::right);
    kitZones.push_back ({ labelZone, 0 });

    const auto body = layout.body();
    if (kitSection == 0)
        paintKitMachines (layout, body.body, track);
    else if (kitSection == 1)
        paintKitRouting (layout, body.body, track);
    else
        paintKitFxPages (layout, body.body);
    const juce::String hint (kitSection == 1 ? kRoutingHint : kListHint);
    layout.text (body.bottomLine, panelMessage.showing() ? panelMessage.text() : hint, 8, Ink::dim, Place::left);
}

void SkinEditor::paintKitMachines (lcdwindow::Layout& layout, juce::Rectangle<float> body, int track)
{
    const float x = body.getX(), w = body.getWidth();
    const auto list = kitList();
    const int size = (int) list.size();
    const float rowHeight = body.getHeight() / (float) kListRows;
    const int n = rowHeight > 0.0f ? std::max (1, (int) std::floor (body.getHeight() / rowHeight + 1.0e-3f)) : 1;
    const int c = juce::jlimit (0, std::max (0, size - 1), kitCursor);
    const int playing = processor.getMachines().requested (track);
    for (int i = juce::jlimit (0, std::max (0, size - n), c - n / 2), shown = 0; i < size && shown < n; ++i, ++shown)
    {
        const auto band = layout.take (rowHeight);
        const int m = list[(size_t) i];
        if (m == kit::kSeparator)
        {
            layout.text (band, pressState.functionLatch() ? "- ALL MACHINES -" : "- LOADED, OFF ROLE -", 13, Ink::dim, Place::centre);
            continue;
        }
        kitZones.push_back ({ band, kListCode + i });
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

void SkinEditor::paintKitRouting (lcdwindow::Layout& layout, juce::Rectangle<float> body, int track)
{
    const float lineHeight = std::min (0.25f * body.getHeight(), kLineHeight);
    auto& tree = processor.getParameterTree();
    for (int l = 0; l < 2; ++l)
    {
        const auto band = layout.take (lineHeight);
        kitZones.push_back ({ band, kRoutingCode + l });
        const auto labelBand = band.withWidth (kLabelShare * band.getWidth());
        if (l == kitRoutingLine)
            layout.highlight (labelBand, kRoutingLines[l].label, 12, Place::left);
        else
            layout.text (labelBand, kRoutingLines[l].label, 12, Ink::bright, Place::left);
        const int v = truncatedRaw (tree, kRoutingLines[l].id (track));
        juce::String value = juce::String (v);
        if (l == 0 && v == 0)
            value = "OFF";
        else if (l == 1 && v == 0)
            value = "MAIN";
        else if (l == 1)
        {
            const auto* bus = processor.getBus (false, v);
            value = "OUT " + value + (bus == nullptr || bus->getNumberOfChannels() == 0 ? " > MAIN" : "");
        }
        layout.text (band.withTrimmedLeft (kLabelShare * band.getWidth()), value, 13, Ink::bright, Place::right);
    }
    const auto band = layout.take (lineHeight);
    layout.text (band.withWidth (kLabelShare * band.getWidth()), "TRIG POS", 12, Ink::dim, Place::left, kUnsettledAlpha);
    layout.text (band.withTrimmedLeft (kLabelShare * band.getWidth()), "shared note", 10, Ink::dim, Place::right,
                 kUnsettledAlpha);
}

void SkinEditor::paintKitFxPages (lcdwindow::Layout& layout, juce::Rectangle<float> body)
{
    const float lineHeight = std::min (0.25f * body.getHeight(), kLineHeight);
    for (int p = 0; p < kFxPages; ++p)
    {
        const auto band = layout.take (lineHeight);
        kitZones.push_back ({ band, kFxCode + p });
        if (p == windowState.shownFxPage())
            layout.highlight (band, ParamIds::masterFxPageName (p), 13, Place::left);
        else
            layout.text (band, ParamIds::masterFxPageName (p), 13, Ink::bright, Place::left);
    }
}
} // namespace tarvo::ui::panel
