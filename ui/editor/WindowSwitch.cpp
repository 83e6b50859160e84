/*
 * Moves the LCD between views by setting window flags, processor values and press state together.
 * Opening an effects page first closes the tempo, song, kit and LFO views; going back to the steps
 * also resets the learn requests, the held pad, the selection and the armed latches, and turns
 * grid editing on. Both ways show a message and call the links, which must be set beforehand.
 */
#include "ui/editor/WindowSwitch.h"

#include "editing/PanelState.h"
#include "engine/LiveRequests.h"
#include "engine/MidiInput.h"
#include "engine/PatternBank.h"
#include "machines/ParamIds.h"
#include "ui/editor/PanelControls.h"

namespace tarvo::ui::panel
{
WindowSwitch::WindowSwitch (Sources sources, PressState& p, WindowState& w, PanelView& v)
    : parts (sources), presses (p), windows (w), view (v)
{
}

void WindowSwitch::setLinks (Links l) { links = std::move (l); }

void WindowSwitch::openMasterFx (int page)
{
    windows.setTempoOpen (false);
    windows.setSongOpen (false);
    windows.setKitOpen (false);
    if (windows.lfoOpen())
    {
        // The window flag and the processor's LFO edit flag are cleared together, so the two
        // agree.
        windows.setLfoOpen (false);
        parts.panel.lfoEdit.exchange (false);
    }
    // Clamped before its first use, so a page of 7 is stored, shown and named as 3.
    page = juce::jlimit (0, 3, page);
    windows.setLastFxPage (page);
    windows.setShownFxPage (page);
    parts.panel.masterFxPage.exchange (page);
    windows.setFxOpen (true);
    // The page opens even while the effects are off; the message alone differs.
    view.showMessage (parts.live.fxOn.load() ? "MASTER FX: " + juce::String (ParamIds::masterFxPageName (page))
                                             : juce::String ("MASTER FX OFF -- PRESS GLOBAL"),
                      45);
    links.refreshTopBar();
    view.repaintAll();
}

void WindowSwitch::backToSteps()
{
    // Asked while the kit flag is still set, as the lines below clear it.
    if (windows.kitOpen())
        links.syncKitCursor();
    windows.setTempoOpen (false);
    windows.setSongOpen (false);
    windows.setScaleOpen (false);
    windows.setKitOpen (false);
    links.closeLcdPages();
    // Runs the muteShown callback even when the mute window was already closed.
    windows.setMuteOpen (false);
    parts.patterns.padsPickPattern.exchange (false);
    parts.midiInput.padNoteLearn.exchange (-1);
    parts.midiInput.knobCcLearn.exchange (-1);
    presses.setHeldPad (-1);
    presses.setSelectionActive (false);
    presses.setSelectedSteps (0);
    presses.setFunctionLatch (false);
    presses.setAccentArmed (false);
    presses.setSwingArmed (false);
    presses.setSlideArmed (false);
    parts.panel.gridEdit.exchange (true);
    const int track = juce::jlimit (0, 15, parts.live.selectedTrack.load());
    view.showMessage (juce::String ("STEPS ") + trackNameOfCell (trackForCell (track)), 40);
}
} // namespace tarvo::ui::panel
