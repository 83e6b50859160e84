#pragma once

#include "editing/MidiLearn.h"
#include "engine/LiveRequests.h"
#include "engine/MachineChoice.h"
#include "ui/editor/LcdWindowLayout.h"
#include "ui/editor/PanelView.h"
#include "ui/editor/PressState.h"
#include "ui/editor/WindowState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace tarvo::ui::panel
{
// The LCD's kit window: the selected track's machine list, its routing and
// the master-effects pages, one section at a time, with a cursor kept on its
// machine, and the zones its drawing records for the presses. Message thread.
class KitWindow
{
public:
    // A clickable zone: 0 the section label, 100 + i list row i,
    // 1000 + l routing line l, 2000 + p master-effects page p.
    struct Zone
    {
        juce::Rectangle<float> zone;
        int code = 0;
    };

    // What the window asks of the editor around it.
    struct Links
    {
        // Opens master-effects page 0..3 on the LCD.
        std::function<void (int page)> openMasterFx;
        // A press on a routing line: a vertical drag from y steps its value.
        std::function<void (float y)> startDrag;
        // Whether output 1..8 has channels from the host.
        std::function<bool (int output)> outputLive;
    };

    KitWindow (LiveRequests& live, MachineChoice& machines, juce::AudioProcessorValueTreeState& parameters,
               const MidiLearn& learn, PressState& presses, WindowState& windows, PanelView& view,
               const palette::LcdColours& colours, const LcdRenderer& fonts);
    void setLinks (Links links);

    // The track the cursor was placed for, -1 before the first time.
    int track() const noexcept { return cursorTrack; }
    // 0 MACHINE, 1 ROUTING, 2 MASTER FX.
    int section() const noexcept { return shownSection; }
    void setSection (int s) noexcept { shownSection = s; }
    // 0 MUTE GROUP, 1 OUTPUT.
    int routingLine() const noexcept { return line; }
    // The cursor's index in list() and the machine under it.
    int cursor() const noexcept { return cursorIndex; }
    int choice() const noexcept { return chosen; }
    void placeCursor (int index, int machine) noexcept;

    // The machines of the MACHINE section; -1 a separator.
    std::vector<int> list() const;
    // The window has just opened: the cursor on the track's machine, the MACHINE section shown.
    void opened();
    // The cursor on the selected track's machine.
    void syncCursor();
    // The cursor back on its machine after the list changed; on the track's machine when the list lost it.
    void realignCursor();

    // LEFT and RIGHT change the section (with FUNCTION: the track), UP and DOWN
    // step the section's list or value, ENTER loads, switches the line or opens the page.
    void key (const juce::String& key);
    // A press on the zones; true when a zone took it.
    bool press (const juce::MouseEvent& e, juce::Point<float> p);
    const std::vector<Zone>& zones() const noexcept { return drawnZones; }
    void forgetZones() noexcept { drawnZones.clear(); }

    // Lays the window out into a layout, recording its zones, and paints it.
    void paint (lcdwindow::Layout& layout);
    void draw (juce::Graphics& g, juce::Rectangle<float> zone);

private:
    int selectedTrack() const;
    void pressListRow (int row);
    void stepRouting (int delta);
    void openFxPage();
    juce::String sectionLabel (int track) const;
    void paintMachines (lcdwindow::Layout& layout, juce::Rectangle<float> body, int track);
    void paintRouting (lcdwindow::Layout& layout, juce::Rectangle<float> body, int track);
    void paintFxPages (lcdwindow::Layout& layout, juce::Rectangle<float> body);

    LiveRequests& live;
    MachineChoice& machines;
    juce::AudioProcessorValueTreeState& parameters;
    const MidiLearn& learn;
    PressState& presses;
    WindowState& windows;
    PanelView& view;
    const palette::LcdColours& colours;
    const LcdRenderer& fonts;
    Links links;
    int cursorTrack = -1;
    int shownSection = 0;
    int line = 0;
    int cursorIndex = 0;
    int chosen = 0;
    std::vector<Zone> drawnZones;
};
} // namespace tarvo::ui::panel
