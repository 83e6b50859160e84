/*
 * Runs the panel's mode and window buttons: press() finds the id in a table and calls the matching
 * branch, which changes window flags, panel state, MIDI modes or engine switches and usually
 * leaves a short message on the view. Many branches have a second meaning while the FUNCTION latch
 * in PressState is on. Several share closeLcdPages(), because the effect and LFO window flags have
 * to change together with masterFxPage and lfoEdit in the panel state. ENTER and the arrows are
 * handed on to PanelArrows. setLinks() has to come before the first press that uses a link.
 */
#include "ui/editor/ModeButtons.h"

#include "machines/ParamIds.h"

#include <algorithm>

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMessageTicks = 45;
constexpr int kPageMessageTicks = 30;
constexpr int kKnobPages = 4;
// Taps kept for the average. It has to match the size of tapTimes, since slots are picked with %
// kTapRing.
constexpr int kTapRing = 4;
// A gap of 3000 ms is one beat at 20 BPM, so a series ends just where a single interval would fall
// below the lowest tempo.
constexpr double kTapSeriesMs = 3000.0, kTapMinBpm = 20.0, kTapMaxBpm = 300.0;

// Tracks count from 0 in the code and from 1 on the display: track 0 shows as "1".
juce::String trackNumber (int track) { return juce::String (track + 1); }
} // namespace

ModeButtons::ModeButtons (PanelState& p, LiveRequests& l, StateDocument& s, PresetLibrary& pr, PresetLoading& lo,
                          MidiInput& m, SongPlayback& so, juce::AudioProcessorValueTreeState& pa, PressState& ps,
                          WindowState& w, PanelView& v, PanelArrows& a)
    : panel (p), live (l), state (s), presets (pr), loading (lo), midi (m), song (so), parameters (pa), presses (ps),
      windows (w), view (v), arrows (a)
{
}

bool ModeButtons::press (const juce::String& id)
{
    using Branch = void (ModeButtons::*) (const juce::String&);
    struct Row
    {
        const char* id;
        Branch branch;
    };
    // The four arrow ids share one branch, which is why a branch gets the id: arrowButton passes
    // it on to tell the directions apart.
    static const Row kButtons[] = {
        { "pageBtn", &ModeButtons::pageButton },         { "familyBtn", &ModeButtons::familyButton },
        { "tempoBtn", &ModeButtons::tempoButton },       { "reloadBtn", &ModeButtons::reloadButton },
        { "sampleBtn", &ModeButtons::sampleButton },     { "keyBtn", &ModeButtons::keyButton },
        { "enterBtn", &ModeButtons::enterButton },       { "leftBtn", &ModeButtons::arrowButton },
        { "rightBtn", &ModeButtons::arrowButton },       { "upBtn", &ModeButtons::arrowButton },
        { "downBtn", &ModeButtons::arrowButton },        { "functionBtn", &ModeButtons::functionButton },
        { "songBtn", &ModeButtons::songButton },         { "globalBtn", &ModeButtons::globalButton },
        { "lfoBtn", &ModeButtons::lfoButton },           { "altBtn", &ModeButtons::altButton },
    };
    for (const auto& row : kButtons)
        if (id == row.id)
        {
            (this->*row.branch) (id);
            return true;
        }
    return false;
}

void ModeButtons::choosePageByLed (int k)
{
    auto& page = panel.trackPage;
    float position = 0.0f;
    // LED 0 has two jobs. It goes to page 0 from elsewhere, and when page 0 is already shown and a
    // waveform can be drawn it flips between wave and knobs. The position that the link fills in
    // is not needed here.
    if (k == 0 && page.load() == 0 && links.waveformViewPossible (position))
    {
        windows.setWaveformOff (! windows.waveformOff());
        view.showMessage (windows.waveformOff() ? "SHOW KNOBS" : "SHOW WAVE", kPageMessageTicks);
    }
    else if (k == 0 || k == 2)
    {
        page.exchange (k == 0 ? 0 : 3);
        view.showMessage (k == 0 ? "PAGE SYNT" : "PAGE ROUT", kPageMessageTicks);
    }
    else
    {
        // LED 1 serves both effect pages: from page 1 it goes to page 2, and from page 0, 2 or 3
        // it goes to page 1.
        const bool second = page.load() == 1;
        page.exchange (second ? 2 : 1);
        view.showMessage (second ? "PAGE FX2" : "PAGE TFX", kPageMessageTicks);
    }
    view.repaintAll();
}

void ModeButtons::tapTempo()
{
    const double now = tapClock();
    // The newest tap sits in slot (tapCount - 1) % 4. If it is more than 3000 ms old, this tap
    // begins a new series instead of stretching the average.
    if (tapCount > 0 && now - tapTimes[(size_t) ((tapCount - 1) % kTapRing)] > kTapSeriesMs)
        tapCount = 0;
    // One tap gives no interval, so the first tap only stores its time and the tempo stays as it
    // is.
    if (tapCount == 0)
    {
        tapTimes[0] = now;
        tapCount = 1;
        return view.showMessage ("TAP...", kMessageTicks);
    }
    tapTimes[(size_t) (tapCount % kTapRing)] = now;
    ++tapCount;
    const int used = std::min (tapCount, kTapRing);
    // The oldest kept tap is used - 1 intervals back. On the fifth tap, slot 0 is overwritten,
    // tapCount becomes 5, used is 4 and the oldest is slot (5 - 4) % 4 = 1. Four taps 500 ms apart
    // span 1500 ms, which gives 3 * 60000 / 1500 = 120 BPM. The floor of 1 ms keeps two taps at
    // the same time from dividing by zero.
    const double span = std::max (1.0, now - tapTimes[(size_t) ((tapCount - used) % kTapRing)]);
    const double bpm = (used - 1) * 60000.0 / span;
    auto* tempo = parameters.getParameter (ParamIds::seqBpm);
    // Only a tempo from 20 to 300 BPM reaches the parameter. The host expects a normalised value,
    // hence convertTo0to1.
    if (bpm >= kTapMinBpm && bpm <= kTapMaxBpm && tempo != nullptr)
        tempo->setValueNotifyingHost (tempo->convertTo0to1 ((float) bpm));
    view.showMessage ("TAP " + juce::String (bpm, 1), kMessageTicks);
}

void ModeButtons::closeLcdPages()
{
    // The panel fields are reset only if their window was open, so a call with both pages closed
    // changes nothing.
    if (windows.fxOpen())
    {
        windows.setFxOpen (false);
        panel.masterFxPage.exchange (-1);
    }
    if (windows.lfoOpen())
    {
        windows.setLfoOpen (false);
        panel.lfoEdit.exchange (false);
    }
}

// The branches ------------------------------------------------------------------

void ModeButtons::pageButton (const juce::String&)
{
    if (! presses.functionLatch())
    {
        // Without FUNCTION the button steps through pages 0, 1, 2, 3 and back to 0.
        panel.trackPage.exchange ((panel.trackPage.load() + 1) % kKnobPages);
        return;
    }
    presses.setFunctionLatch (false);
    // Read before closeLcdPages(), which clears the LFO flag. Read afterwards, it would always say
    // "open" and a second press could not close the page.
    const bool open = ! windows.lfoOpen();
    windows.setTempoOpen (false);
    windows.setKitOpen (false);
    closeLcdPages();
    windows.setLfoOpen (open);
    panel.lfoEdit.exchange (open);
    if (! open)
        return view.showMessage ("LFO EDIT CLOSED", kMessageTicks);
    panel.masterFxPage.exchange (-1);
    view.showMessage ("LFO EDIT: TRACK " + trackNumber (live.selectedTrack.load()), kMessageTicks);
}

void ModeButtons::familyButton (const juce::String&)
{
    if (! presses.functionLatch())
    {
        state.setExtended (! live.locksOn.load());
        // locksOn is read again after the call, so the message tells the resulting state and not
        // the requested one.
        return view.showMessage (live.locksOn.load() ? "LOCKS ON: STEP LOCKS ACTIVE" : "LOCKS OFF: STEP LOCKS IGNORED",
                                 kMessageTicks);
    }
    presses.setFunctionLatch (false);
    const auto preset = presets.currentPreset();
    // The && keeps load() from running when the current preset has no file. Both a missing file
    // and a failed load end in the same "NO SAVED KIT" message.
    const bool reloaded = preset.existsAsFile() && loading.load (preset, PresetPart::whole);
    view.showMessage (reloaded ? "KIT RELOADED: " + preset.getFileNameWithoutExtension()
                                     + unreadSamplesText (loading.unreadSamples(), TrackNamed::perSample)
                               : juce::String ("NO SAVED KIT TO RELOAD"),
                      kMessageTicks);
}

void ModeButtons::tempoButton (const juce::String&)
{
    if (presses.functionLatch())
    {
        presses.setFunctionLatch (false);
        return tapTempo();
    }
    // TEMPO toggles its own window and closes the kit window and the LCD pages either way.
    windows.setTempoOpen (! windows.tempoOpen());
    windows.setKitOpen (false);
    closeLcdPages();
}

void ModeButtons::reloadButton (const juce::String&)
{
    if (! presses.functionLatch())
        return links.reload();
    presses.setFunctionLatch (false);
    midi.learnArmed.exchange (-1);
    // learnArmed is put back to -1 before the flags go up, as in the FUNCTION branch of ALT.
    midi.learnFlags.exchange (3); // the next MIDI note or computer key
    view.showMessage ("RELOAD: PLAY A NOTE OR PRESS A KEY", kMessageTicks);
}

void ModeButtons::sampleButton (const juce::String&)
{
    if (presses.functionLatch())
    {
        presses.setFunctionLatch (false);
        return links.chooseTrackSample (live.selectedTrack.load());
    }
    // The kit cursor is synced while the kit window still counts as open, before the flags below
    // are cleared.
    if (windows.kitOpen())
        links.syncKitCursor();
    windows.setTempoOpen (false);
    windows.setSongOpen (false);
    windows.setKitOpen (false);
    closeLcdPages();
    // Behaves like a press of LED 0: it shows the synth page, or flips the waveform if that page
    // was already there.
    choosePageByLed (0);
}

void ModeButtons::keyButton (const juce::String&)
{
    auto& keyMode = midi.keyMode;
    const bool on = ! keyMode.load();
    keyMode.exchange (on);
    // Runs on the way into key mode and on the way out, after the mode has changed.
    links.dropPianoKeys();
    view.showMessage (on ? "KEY MODE: PLAY TRACK " + trackNumber (live.selectedTrack.load()) + " (C = ROOT)"
                         : juce::String ("KEY MODE OFF"),
                      kMessageTicks);
}

void ModeButtons::enterButton (const juce::String&) { arrows.pressEnter(); }

void ModeButtons::arrowButton (const juce::String& id) { arrows.pressArrow (id); }

void ModeButtons::functionButton (const juce::String&)
{
    // A second press takes the latch back. The kit cursor is realigned after the change, so the
    // link sees the new latch.
    presses.setFunctionLatch (! presses.functionLatch());
    links.realignKitCursor();
}

void ModeButtons::songButton (const juce::String&)
{
    if (! presses.functionLatch())
    {
        windows.setKitOpen (! windows.kitOpen());
        windows.setSongOpen (false);
        closeLcdPages();
        // The flag was toggled above, so this runs only when the press opened the kit window, not
        // when it closed it.
        if (windows.kitOpen())
            links.kitWindowOpened();
        return;
    }
    presses.setFunctionLatch (false);
    windows.setKitOpen (false);
    // From pattern mode the first press turns song mode on and opens the editor for certain. Later
    // presses only show or hide the window, and song mode stays on.
    if (! song.songMode())
    {
        song.setSongMode (true);
        windows.setSongOpen (true);
        view.showMessage ("SONG MODE -- EDIT SONG", kMessageTicks);
    }
    else
        windows.setSongOpen (! windows.songOpen());
    if (! windows.songOpen())
        return;
    links.closeProjectWindow();
    // A move by zero rows: the song window gets its call on opening without a change of row.
    links.songMove (0);
}

void ModeButtons::globalButton (const juce::String&)
{
    if (presses.functionLatch())
    {
        presses.setFunctionLatch (false);
        state.setFxActive (! live.fxOn.load());
        return view.showMessage (live.fxOn.load() ? "MASTER FX ACTIVE" : "MASTER FX INACTIVE", kMessageTicks);
    }
    const bool on = ! song.songMode();
    song.setSongMode (on);
    // Leaving song mode also closes the song window. Entering it does not open the window; the
    // message names the keys that do.
    if (! on)
        windows.setSongOpen (false);
    view.showMessage (on ? "SONG MODE -- FUNCTION+KIT: EDIT SONG" : "PATTERN MODE", kMessageTicks);
}

// The two branches below belong to controls without a rectangle: no press reaches them.

void ModeButtons::lfoButton (const juce::String&)
{
    state.setLfoActive (! live.lfoOn.load());
    view.showMessage (live.lfoOn.load() ? "LFOS ACTIVE FOR THIS STATE" : "LFOS INACTIVE", kMessageTicks);
}

void ModeButtons::altButton (const juce::String&)
{
    if (presses.functionLatch())
    {
        midi.learnArmed.exchange (-1);
        midi.padBaseLearn.exchange (true);
        return view.showMessage ("PADS: HIT PAD 1, IT WILL SET ALL SIXTEEN", kMessageTicks);
    }
    // Plain presses cycle through three states: idle, pads on the 16 steps, pads on the 16
    // patterns, then idle again. padsSelectPatterns keeps its value while idle, so it is cleared
    // here when the cycle starts over.
    if (! midi.padBaseMode.load())
    {
        midi.padBaseMode.exchange (true);
        midi.padsSelectPatterns.exchange (false);
    }
    else if (! midi.padsSelectPatterns.load())
        midi.padsSelectPatterns.exchange (true);
    else
    {
        midi.padBaseMode.exchange (false);
        return view.showMessage ("PADS IDLE: NOTES TRIGGER", kMessageTicks);
    }
    const int base = midi.padBase.load();
    // A negative base means no pad has been learned. A base of 36 reads "NOTES 36 TO 51", sixteen
    // notes with both ends counted.
    const juce::String prefix = base >= 0 ? "NOTES " + juce::String (base) + " TO " + juce::String (base + 15) + " -> "
                                          : juce::String ("NOTHING LEARNED (FUNCTION + ALT) -- ");
    view.showMessage (prefix + (midi.padsSelectPatterns.load() ? "THE 16 PATTERNS" : "THE 16 STEPS"), kMessageTicks);
}
} // namespace tarvo::ui::panel
