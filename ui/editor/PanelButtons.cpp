// The panel's named buttons and pattern keys, each with and without FUNCTION,
// the bank arming, the clipboard target, the knob-page LEDs and the tap tempo.
#include "ui/editor/SkinEditor.h"

#include "editing/StepEdits.h"
#include "machines/ParamIds.h"

namespace tarvo::ui::panel
{
namespace
{
// Durations passed to showMessage. The tap tempo, the transport and nearly all the branches use
// the first value, arming from a step-mode or MUTE key the second, and a knob-page change the
// third.
constexpr int kMessageTicks = 45;
constexpr int kBankMessageTicks = 60;
constexpr int kPageMessageTicks = 30;
constexpr int kKnobPages = 4, kStepPages = 4, kBanksPerGroup = 4;
// Tap times kept for the average. Four taps give at most three intervals, so a steady change of
// pace takes over the result after a few taps.
constexpr int kTapRing = 4;
// A pause longer than kTapSeriesMs starts a new series. The limit matches the slowest accepted
// tempo: one beat every 3000 ms is 60000 / 3000 = 20 BPM.
constexpr double kTapSeriesMs = 3000.0, kTapMinBpm = 20.0, kTapMaxBpm = 300.0;

// The random buttons: what each does on one track and on all of them.
struct RandomBranch
{
    const char* id;
    const char* word;
    // These two take the selected track; the "All" pair below takes no argument. The member
    // pointers let randomButton run four actions for three buttons through one call site.
    void (Randomiser::*randomise) (int);
    void (Randomiser::*clear) (int);
    void (Randomiser::*randomiseAll)();
    void (Randomiser::*clearAll)();
};

// An id that pressButton routes to randomButton must have a row here, since the lookup there uses
// the row it finds without testing for the end of the table.
const RandomBranch kRandomBranches[] = {
    { "rndSoundBtn", "SOUND", &Randomiser::randomiseMachine, &Randomiser::clearMachine,
      &Randomiser::randomiseMachineAll, &Randomiser::clearMachineAll },
    { "rndFxBtn", "FX", &Randomiser::randomiseChain, &Randomiser::clearChain, &Randomiser::randomiseChainAll,
      &Randomiser::clearChainAll },
    { "rndStepBtn", "STEP", &Randomiser::randomiseSteps, &Randomiser::clearSteps, &Randomiser::randomiseStepsAll,
      &Randomiser::clearStepsAll },
};

// Tracks count from 0 in the code and from 1 on the display: track 0 reads "1".
juce::String trackNumber (int track) { return juce::String (track + 1); }
} // namespace

// Sends a press to its handler: first the knobs, by name, then the pattern keys, then the table.
// Only the knobs need the mouse event; the other handlers get the id, so one handler can serve
// several buttons and tell them apart. An id that matches nothing changes no state and still
// repaints.
void SkinEditor::pressButton (const juce::String& id, const juce::MouseEvent& e)
{
    using Branch = void (SkinEditor::*) (const juce::String&);
    struct Row
    {
        const char* id;
        Branch branch;
    };
    // In the order they are tried; the knobs and the pattern keys come first.
    static const Row kButtons[] = {
        { "pageBtn", &SkinEditor::pageButton },       { "familyBtn", &SkinEditor::familyButton },
        { "barBtn", &SkinEditor::barButton },         { "tempoBtn", &SkinEditor::tempoButton },
        { "play", &SkinEditor::playButton },          { "stop", &SkinEditor::stopButton },
        { "rec", &SkinEditor::recButton },            { "rndSoundBtn", &SkinEditor::randomButton },
        { "rndFxBtn", &SkinEditor::randomButton },    { "rndStepBtn", &SkinEditor::randomButton },
        { "reloadBtn", &SkinEditor::reloadButton },   { "sampleBtn", &SkinEditor::sampleButton },
        { "soloBtn", &SkinEditor::soloButton },       { "keyBtn", &SkinEditor::keyButton },
        { "fillBtn", &SkinEditor::fillButton },       { "enterBtn", &SkinEditor::enterButton },
        { "leftBtn", &SkinEditor::arrowButton },      { "rightBtn", &SkinEditor::arrowButton },
        { "upBtn", &SkinEditor::arrowButton },        { "downBtn", &SkinEditor::arrowButton },
        { "functionBtn", &SkinEditor::functionButton }, { "muteBtn", &SkinEditor::muteButton },
        { "accentBtn", &SkinEditor::stepModeButton }, { "swingBtn", &SkinEditor::stepModeButton },
        { "slideBtn", &SkinEditor::stepModeButton },  { "songBtn", &SkinEditor::songButton },
        { "globalBtn", &SkinEditor::globalButton },   { "lfoBtn", &SkinEditor::lfoButton },
        { "altBtn", &SkinEditor::altButton },         { "bankBtn", &SkinEditor::bankButton },
    };
    // The prefix test covers "data1" to "data8". A pattern key must be exactly four characters
    // long, and its last letter gives the bank: "patC" is 'C' - 'A' = 2. The clamp keeps an odd
    // letter inside the bank range.
    if (id.startsWith ("data") || id == "level" || id == "master")
        pressKnob (e);
    else if (id.length() == 4 && id.startsWith ("pat"))
        armBank (juce::jlimit (0, PatternBank::kBanks - 1, (int) (id[3] - 'A')), kMessageTicks);
    else
        for (const auto& row : kButtons)
            if (id == row.id)
            {
                (this->*row.branch) (id);
                break;
            }
    // One repaint here serves all the handlers, so a branch that only changes an atomic or a
    // window flag need not ask for its own.
    repaint();
}

// Arms one of the four banks in the current half. MUTE passes 0 and the three step-mode buttons 1
// to 3, so with half 1 chosen k = 2 arms bank 2 + 4 = 6, which is G.
void SkinEditor::armBankPattern (int k)
{
    armBank (juce::jlimit (0, PatternBank::kBanks - 1, k + kBanksPerGroup * pressState.bankHalf()), kBankMessageTicks);
}

// Works as a toggle per bank: pressing the bank that is already armed ends the picking, while
// another bank moves the picking there without leaving it.
void SkinEditor::armBank (int b, int ticks)
{
    auto& bank = processor.getPatterns();
    if (bank.padsPickPattern.load() && bank.bankShown.load() == b)
        bank.padsPickPattern.exchange (false);
    else
    {
        // The bank is stored before picking is switched on, so a reader that sees picking start
        // already finds the new bank and not the previous one.
        bank.bankShown.exchange (b);
        bank.padsPickPattern.exchange (true);
    }
    showMessage ("BANK " + juce::String::charToString ((juce::juce_wchar) ('A' + b)) + " - PICK 1..16", ticks);
}

// Decides what copy, paste and clear act on, from what the user is holding or looking at. The
// order is the priority: a held pad beats the kit window, which beats grid edit, which beats the
// knob page. It is worked out again at each press, so the view may change between a copy and its
// paste.
tarvo::ClipKind SkinEditor::clipKind() const
{
    // heldPad is negative when no pad is down. While a bank is armed the pads stand for patterns,
    // otherwise for steps of the shown page.
    if (pressState.heldPad() >= 0)
        return processor.getPatterns().padsPickPattern.load() ? ClipKind::pattern : ClipKind::step;
    if (windowState.kitOpen())
        return ClipKind::machine;
    if (processor.getPanel().gridEdit.load())
        return ClipKind::track;
    return processor.getPanel().trackPage.load() != 0 ? ClipKind::knobPage : ClipKind::pattern;
}

// Gives the index that goes with clipKind, and its meaning depends on that kind: a step, a pattern
// counted across all banks, or else the selected track. Pass it only together with the kind
// computed from the same state, because a track number read as a pattern would address something
// else.
int SkinEditor::clipTarget() const
{
    const auto kind = clipKind();
    if (kind == ClipKind::step)
        return tarvo::edit::stepOfKey (processor.getPanel().stepPage.load(), pressState.heldPad());
    if (kind == ClipKind::pattern) // -1: the current pattern
        return pressState.heldPad() >= 0 ? PatternBank::kPatternsPerBank * processor.getPatterns().bankShown.load() + pressState.heldPad() : -1;
    return processor.getLive().selectedTrack.load();
}

// Maps three LEDs onto four knob pages: LED 0 is page 0, LED 2 is page 3, and LED 1 shares pages 1
// and 2.
void SkinEditor::choosePageByLed (int k)
{
    auto& page = processor.getPanel().trackPage;
    float position = 0.0f;
    // LED 0 pressed again on its own page switches between knobs and waveform, provided a waveform
    // can be shown. From another page the first press only goes to page 0. The position filled in
    // by the test is not used here.
    if (k == 0 && page.load() == 0 && waveformViewPossible (position))
    {
        windowState.setWaveformOff (! windowState.waveformOff());
        showMessage (windowState.waveformOff() ? "SHOW KNOBS" : "SHOW WAVE", kPageMessageTicks);
    }
    else if (k == 0 || k == 2)
    {
        page.exchange (k == 0 ? 0 : 3);
        showMessage (k == 0 ? "PAGE SYNT" : "PAGE ROUT", kPageMessageTicks);
    }
    else
    {
        // Only page 1 leads to page 2. From 0, 2 or 3 the LED goes to page 1, so repeated presses
        // alternate between 1 and 2.
        const bool second = page.load() == 1;
        page.exchange (second ? 2 : 1);
        showMessage (second ? "PAGE FX2" : "PAGE TFX", kPageMessageTicks);
    }
    repaint();
}

// Averages the last taps of a series. tapCount keeps growing through the series, and its remainder
// by kTapRing picks the slot, so the newest tap overwrites the oldest once four are stored.
void SkinEditor::tapTempo()
{
    const double now = tapClock();
    // The newest stored tap sits at tapCount - 1. The count is tested first because with no taps
    // that index would be negative.
    if (tapCount > 0 && now - tapTimes[(size_t) ((tapCount - 1) % kTapRing)] > kTapSeriesMs)
        tapCount = 0;
    // A first tap has no interval to measure, so it is stored and the tempo stays as it is.
    if (tapCount == 0)
    {
        tapTimes[0] = now;
        tapCount = 1;
        return showMessage ("TAP...", kMessageTicks);
    }
    tapTimes[(size_t) (tapCount % kTapRing)] = now;
    ++tapCount;
    const int used = std::min (tapCount, kTapRing);
    // After the increment the oldest kept tap is at tapCount - used. With taps at 0, 500, 1000,
    // 1500 and 2000 ms, the fifth goes into slot 0, the oldest is slot (5 - 4) % 4 = 1, and the
    // span is 2000 - 500 = 1500 ms. The floor of 1 ms avoids a division by zero when two taps
    // share a clock value.
    const double span = std::max (1.0, now - tapTimes[(size_t) ((tapCount - used) % kTapRing)]);
    // The taps used enclose one interval fewer than their number: four taps over 1500 ms give 3 *
    // 60000 / 1500 = 120 BPM.
    const double bpm = (used - 1) * 60000.0 / span;
    auto* tempo = processor.getParameterTree().getParameter (ParamIds::seqBpm);
    // A result outside 20 to 300 BPM leaves the parameter alone but is still shown. The host
    // expects a value from 0 to 1, hence the conversion before it is notified.
    if (bpm >= kTapMinBpm && bpm <= kTapMaxBpm && tempo != nullptr)
        tempo->setValueNotifyingHost (tempo->convertTo0to1 ((float) bpm));
    showMessage ("TAP " + juce::String (bpm, 1), kMessageTicks);
}

// Closes the effects and LFO windows and resets the panel state that belongs to each, so flag and
// state do not drift apart. The tempo, kit and song windows are not touched; callers that want
// those shut must do it themselves.
void SkinEditor::closeLcdPages()
{
    auto& panel = processor.getPanel();
    if (windowState.fxOpen())
    {
        windowState.setFxOpen (false);
        panel.masterFxPage.exchange (-1);
    }
    if (windowState.lfoOpen())
    {
        windowState.setLfoOpen (false);
        panel.lfoEdit.exchange (false);
    }
}

// The branches ------------------------------------------------------------------

void SkinEditor::pageButton (const juce::String&)
{
    auto& panel = processor.getPanel();
    // Without FUNCTION the knob page runs 0, 1, 2, 3 and back to 0. With it, the button opens or
    // closes the LFO window for the selected track.
    if (! pressState.functionLatch())
    {
        panel.trackPage.exchange ((panel.trackPage.load() + 1) % kKnobPages);
        return;
    }
    // The latch serves one press: a branch that acts on FUNCTION clears it, so the next button
    // works plainly again.
    pressState.setFunctionLatch (false);
    // The new state must be read before closeLcdPages runs. That call closes the LFO window, and a
    // test made after it would find the window shut and open it again each time.
    const bool open = ! windowState.lfoOpen();
    windowState.setTempoOpen (false);
    windowState.setKitOpen (false);
    closeLcdPages();
    windowState.setLfoOpen (open);
    panel.lfoEdit.exchange (open);
    if (! open)
        return showMessage ("LFO EDIT CLOSED", kMessageTicks);
    // closeLcdPages resets this page only when the effects window was open, so it is reset here
    // for the other case.
    panel.masterFxPage.exchange (-1);
    showMessage ("LFO EDIT: TRACK " + trackNumber (processor.getLive().selectedTrack.load()), kMessageTicks);
}

// Plain, it switches the step locks on or off; with FUNCTION it loads the current preset again as
// a whole.
void SkinEditor::familyButton (const juce::String&)
{
    if (! pressState.functionLatch())
    {
        processor.getState().setExtended (! processor.getLive().locksOn.load());
        return showMessage (processor.getLive().locksOn.load() ? "LOCKS ON: STEP LOCKS ACTIVE"
                                                               : "LOCKS OFF: STEP LOCKS IGNORED",
                            kMessageTicks);
    }
    pressState.setFunctionLatch (false);
    const auto preset = processor.getPresets().currentPreset();
    // The load is attempted only if the preset is an existing file. A missing file and a failed
    // load end in the same message.
    const bool reloaded = preset.existsAsFile() && processor.getPresetLoading().load (preset, PresetPart::whole);
    showMessage (reloaded ? "KIT RELOADED: " + preset.getFileNameWithoutExtension()
                          : juce::String ("NO SAVED KIT TO RELOAD"),
                 kMessageTicks);
}

// Moves to the next step page, or to the next bank while the pads are picking a pattern. FUNCTION
// goes back to the steps and opens the scale window.
void SkinEditor::barButton (const juce::String&)
{
    if (pressState.functionLatch())
    {
        pressState.setFunctionLatch (false);
        backToSteps();
        windowState.setScaleOpen (true);
        return;
    }
    auto& bank = processor.getPatterns();
    if (bank.padsPickPattern.load())
    {
        const int b = bank.bankShown.load();
        // Advances inside the group of four and wraps there: bank 5 becomes 5 - 1 + 2 = 6, and
        // bank 7 becomes 7 - 3 + 0 = 4, never 8.
        bank.bankShown.exchange (b - b % kBanksPerGroup + (b + 1) % kBanksPerGroup);
        bank.padsPickPattern.exchange (true);
        return;
    }
    auto& page = processor.getPanel().stepPage;
    page.exchange ((page.load() + 1) % kStepPages);
}

void SkinEditor::tempoButton (const juce::String&)
{
    if (pressState.functionLatch())
    {
        pressState.setFunctionLatch (false);
        return tapTempo();
    }
    // Opening or closing the tempo window also closes the kit, effects and LFO windows. The song
    // window keeps its state.
    windowState.setTempoOpen (! windowState.tempoOpen());
    windowState.setKitOpen (false);
    closeLcdPages();
}

// Starts the transport, or with FUNCTION clears. REC, STOP and PLAY under FUNCTION are copy, paste
// and clear, and all three take their target from clipKind and clipTarget.
void SkinEditor::playButton (const juce::String&)
{
    if (pressState.functionLatch())
    {
        pressState.setFunctionLatch (false);
        return showMessage (processor.getClipboardEditing().clear (clipKind(), clipTarget()), kMessageTicks);
    }
    const auto text = processor.getTransport().local (true);
    // The transport's answer is shown only when it has text, so an empty one leaves the current
    // message in place.
    if (text.isNotEmpty())
        showMessage (text, kMessageTicks);
}

void SkinEditor::stopButton (const juce::String&)
{
    if (pressState.functionLatch())
    {
        pressState.setFunctionLatch (false);
        return showMessage (processor.getClipboardEditing().paste (clipKind(), clipTarget()), kMessageTicks);
    }
    processor.getTransport().local (false);
    // Stopping also ends live recording, so the next start does not record until REC is pressed
    // again.
    processor.getLive().recordOn.exchange (false);
    const auto& song = processor.getSong();
    if (song.songMode())
        showMessage ("SONG AT ROW " + juce::String (song.cursor().row + 1).paddedLeft ('0', 2), kMessageTicks);
}

void SkinEditor::recButton (const juce::String&)
{
    if (pressState.functionLatch())
    {
        pressState.setFunctionLatch (false);
        return showMessage (processor.getClipboardEditing().copy (clipKind(), clipTarget()), kMessageTicks);
    }
    auto& live = processor.getLive();
    // REC depends on the transport: while playing it toggles live recording, while stopped it
    // toggles grid edit.
    if (processor.getSequencer().playing.load())
    {
        const bool on = ! live.recordOn.load();
        live.recordOn.exchange (on);
        return showMessage (on ? "LIVE REC ON" : "LIVE REC OFF", kMessageTicks);
    }
    auto& grid = processor.getPanel().gridEdit;
    const bool on = ! grid.load();
    grid.exchange (on);
    // Recording is switched off whichever way grid edit goes, so it is not left armed from a
    // stopped panel.
    live.recordOn.exchange (false);
    showMessage (on ? "GRID EDIT" : "LIVE PLAY", kMessageTicks);
}

// Has two paths. With pads held or selected and no FUNCTION, the sound and effects buttons
// randomise or clear locks on just those steps. Otherwise the button's table row acts on the
// selected track, or on all tracks with FUNCTION. Clear mode swaps randomising for clearing in
// both.
void SkinEditor::randomButton (const juce::String& id)
{
    auto& random = processor.getRandomiser();
    const int track = processor.getLive().selectedTrack.load();
    const bool clear = processor.getPanel().clearMode.load();
    if (! pressState.functionLatch() && id != "rndStepBtn" && (pressState.heldPad() >= 0 || selectedPadCount() > 0))
    {
        const int page = processor.getPanel().stepPage.load();
        // Collects the held pad and the selected pads into one mask. Bit k of selectedSteps is a
        // pad, while the mask's bits are steps of the pattern, so stepOfKey translates through the
        // page. Sixteen pads on four pages need 64 bits. A pad both held and selected sets its bit
        // once.
        std::uint64_t steps = 0;
        for (int k = 0; k < 16; ++k)
            if (k == pressState.heldPad() || (pressState.selectionActive() && (pressState.selectedSteps() >> k) & 1u))
                steps |= std::uint64_t (1) << tarvo::edit::stepOfKey (page, k);
        return showMessage (random.randomLocks (track, steps, id == "rndFxBtn", clear), kMessageTicks);
    }
    const auto* branch = std::find_if (std::begin (kRandomBranches), std::end (kRandomBranches),
                                       [&] (const RandomBranch& b) { return id == b.id; });
    // Kept in a local because the latch is cleared before the action and the message need it.
    const bool all = pressState.functionLatch();
    pressState.setFunctionLatch (false);
    if (all)
        (random.*(clear ? branch->clearAll : branch->randomiseAll)) ();
    else
        (random.*(clear ? branch->clear : branch->randomise)) (track);
    showMessage (juce::String (clear ? "CLEAR " : "RANDOM ") + branch->word + (all ? ", ALL TRACKS" : ""),
                 kMessageTicks);
}

void SkinEditor::reloadButton (const juce::String&)
{
    if (! pressState.functionLatch())
        return topBar.doReload();
    pressState.setFunctionLatch (false);
    processor.getMidiInput().learnArmed.exchange (-1);
    processor.getMidiInput().learnFlags.exchange (3); // the next MIDI note or computer key
    showMessage ("RELOAD: PLAY A NOTE OR PRESS A KEY", kMessageTicks);
}

void SkinEditor::sampleButton (const juce::String&)
{
    if (pressState.functionLatch())
    {
        pressState.setFunctionLatch (false);
        return chooseTrackSample (processor.getLive().selectedTrack.load());
    }
    // The kit cursor is synchronised while the kit window still counts as open; after the calls
    // below this test would fail.
    if (windowState.kitOpen())
        syncKitCursor();
    windowState.setTempoOpen (false);
    windowState.setSongOpen (false);
    windowState.setKitOpen (false);
    closeLcdPages();
    // Behaves like a press on the first page LED, so on page 0 repeated presses also switch
    // between knobs and waveform when that is possible.
    choosePageByLed (0);
}

void SkinEditor::soloButton (const juce::String&)
{
    auto& solo = processor.getLive().soloMask;
    if (pressState.functionLatch())
    {
        pressState.setFunctionLatch (false);
        solo.exchange (0);
        return showMessage ("SOLO OFF", kMessageTicks);
    }
    const int track = processor.getLive().selectedTrack.load();
    const auto bit = std::uint32_t (1) << track;
    // fetch_xor returns the mask from before the flip, so a clear bit there means solo is now on.
    // For track 2 the bit is 4: an old mask of 4 gives solo off, an old mask of 0 gives solo on.
    // Flipping in one atomic step loses no change made by another thread.
    const bool on = (solo.fetch_xor (bit) & bit) == 0;
    showMessage ((on ? "SOLO TRACK " : "SOLO OFF TRACK ") + trackNumber (track), kMessageTicks);
}

void SkinEditor::keyButton (const juce::String&)
{
    auto& keyMode = processor.getMidiInput().keyMode;
    const bool on = ! keyMode.load();
    keyMode.exchange (on);
    // Held keys are forgotten on entering and on leaving the mode, so none carries over from one
    // mode into the other.
    pianoKeysHeld = 0;
    showMessage (on ? "KEY MODE: PLAY TRACK " + trackNumber (processor.getLive().selectedTrack.load()) + " (C = ROOT)"
                    : juce::String ("KEY MODE OFF"),
                 kMessageTicks);
}

void SkinEditor::fillButton (const juce::String&)
{
    // FUNCTION has no part in this branch, and a set latch stays set for the next button.
    processor.getSequencer().fill.exchange (true);
    pressState.setFillHeld (true); // the release clears it
    showMessage ("FILL", kMessageTicks);
}

void SkinEditor::enterButton (const juce::String&) { pressEnter(); }

void SkinEditor::arrowButton (const juce::String& id) { pressArrow (id); }

void SkinEditor::functionButton (const juce::String&)
{
    // A second press cancels FUNCTION before it is used. The latch must be stored before the kit
    // cursor is realigned.
    pressState.setFunctionLatch (! pressState.functionLatch());
    realignKitCursor();
}

void SkinEditor::muteButton (const juce::String&)
{
    // Plain, it arms the first bank of the current half, A or E; FUNCTION toggles the mute window.
    if (! pressState.functionLatch())
        return armBankPattern (0);
    pressState.setFunctionLatch (false);
    windowState.setMuteOpen (! windowState.muteOpen());
    showMessage (windowState.muteOpen() ? "MUTE: STEPS AND TRACKS MUTE -- EXIT CLOSES" : "MUTE CLOSED", kMessageTicks);
}

void SkinEditor::stepModeButton (const juce::String& id)
{
    // The number serves twice: plain, as the bank within the half (1 to 3, so B to D or F to H),
    // and with FUNCTION, less one, as the index into the armed flags.
    const int k = id == "accentBtn" ? 1 : id == "swingBtn" ? 2 : 3;
    if (! pressState.functionLatch())
        return armBankPattern (k);
    pressState.setFunctionLatch (false);
    // The three flags are read before any is written. At most one is left set: pressing swing
    // while accent is armed clears accent and arms swing, and pressing swing again clears all
    // three.
    const bool armed[] = { pressState.accentArmed(), pressState.swingArmed(), pressState.slideArmed() };
    const bool on = ! armed[k - 1];
    pressState.setAccentArmed (k == 1 && on);
    pressState.setSwingArmed (k == 2 && on);
    pressState.setSlideArmed (k == 3 && on);
}

void SkinEditor::songButton (const juce::String&)
{
    // Plain, it toggles the kit window and closes the song window; FUNCTION leads to the song
    // window instead.
    if (! pressState.functionLatch())
    {
        windowState.setKitOpen (! windowState.kitOpen());
        windowState.setSongOpen (false);
        closeLcdPages();
        if (windowState.kitOpen())
            kitWindowOpened();
        return;
    }
    pressState.setFunctionLatch (false);
    windowState.setKitOpen (false);
    auto& song = processor.getSong();
    // Outside song mode the press switches the mode on and always opens the window. Once in song
    // mode it only toggles the window, and closing that leaves the mode on.
    if (! song.songMode())
    {
        song.setSongMode (true);
        windowState.setSongOpen (true);
        showMessage ("SONG MODE -- EDIT SONG", kMessageTicks);
    }
    else
        windowState.setSongOpen (! windowState.songOpen());
    if (! windowState.songOpen())
        return;
    projectWindow.close();
    songMove (0);
}

void SkinEditor::globalButton (const juce::String&)
{
    if (pressState.functionLatch())
    {
        pressState.setFunctionLatch (false);
        processor.getState().setFxActive (! processor.getLive().fxOn.load());
        return showMessage (processor.getLive().fxOn.load() ? "MASTER FX ACTIVE" : "MASTER FX INACTIVE",
                            kMessageTicks);
    }
    auto& song = processor.getSong();
    const bool on = ! song.songMode();
    song.setSongMode (on);
    // Leaving song mode closes its window. Entering does not open it; the message names the keys
    // that do.
    if (! on)
        windowState.setSongOpen (false);
    showMessage (on ? "SONG MODE -- FUNCTION+KIT: EDIT SONG" : "PATTERN MODE", kMessageTicks);
}

// The three branches below belong to controls without a rectangle: no press reaches them.

void SkinEditor::lfoButton (const juce::String&)
{
    processor.getState().setLfoActive (! processor.getLive().lfoOn.load());
    showMessage (processor.getLive().lfoOn.load() ? "LFOS ACTIVE FOR THIS STATE" : "LFOS INACTIVE", kMessageTicks);
}

void SkinEditor::altButton (const juce::String&)
{
    auto& midi = processor.getMidiInput();
    if (pressState.functionLatch())
    {
        midi.learnArmed.exchange (-1);
        midi.padBaseLearn.exchange (true);
        return showMessage ("PADS: HIT PAD 1, IT WILL SET ALL SIXTEEN", kMessageTicks);
    }
    // Three states in a ring: idle, pads as steps, pads as patterns, then idle again.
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
        return showMessage ("PADS IDLE: NOTES TRIGGER", kMessageTicks);
    }
    // A negative base means none has been learned. A base of 36 reads "NOTES 36 TO 51", one note
    // for each of the sixteen pads.
    const int base = midi.padBase.load();
    const juce::String prefix = base >= 0 ? "NOTES " + juce::String (base) + " TO " + juce::String (base + 15) + " -> "
                                          : juce::String ("NOTHING LEARNED (FUNCTION + ALT) -- ");
    showMessage (prefix + (midi.padsSelectPatterns.load() ? "THE 16 PATTERNS" : "THE 16 STEPS"), kMessageTicks);
}

void SkinEditor::bankButton (const juce::String&)
{
    // Flips between 0 and 1. Only later calls of armBankPattern are affected; the bank shown stays
    // as it is.
    pressState.setBankHalf (1 - pressState.bankHalf());
    showMessage (juce::String (pressState.bankHalf() == 0 ? "BANK A TO D" : "BANK E TO H") + " -- THE CURRENT PATTERN DOES NOT CHANGE",
                 kMessageTicks);
}
} // namespace tarvo::ui::panel
