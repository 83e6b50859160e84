/*
 * Answers presses of the transport, pattern and step-mode buttons by changing shared playing,
 * panel, bank and press state. press finds the id in a table and calls its branch. A branch with a
 * FUNCTION action tests the latch and releases it, so one latch serves one press. With it, PLAY,
 * STOP and REC clear, paste or copy what clipKind and clipTarget pick from the held pad, the open
 * window and the page. The pattern keys and mode buttons meet in armBank. setLinks must come
 * before presses that use the links, such as FUNCTION with BAR.
 */
#include "ui/editor/PatternButtons.h"

#include "editing/StepEdits.h"

#include <algorithm>

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMessageTicks = 45;
constexpr int kBankMessageTicks = 60;
constexpr int kStepPages = 4, kBanksPerGroup = 4;

// The random buttons: what each does on one track and on all of them.
struct RandomBranch
{
    const char* id;
    const char* word;
    void (Randomiser::*randomise) (int);
    void (Randomiser::*clear) (int);
    void (Randomiser::*randomiseAll)();
    void (Randomiser::*clearAll)();
};

// Rows are filled by position: one track random, one track clear, all random, all clear. Within
// each pair the types are the same, so swapped entries would still compile.
const RandomBranch kRandomBranches[] = {
    { "rndSoundBtn", "SOUND", &Randomiser::randomiseMachine, &Randomiser::clearMachine,
      &Randomiser::randomiseMachineAll, &Randomiser::clearMachineAll },
    { "rndFxBtn", "FX", &Randomiser::randomiseChain, &Randomiser::clearChain, &Randomiser::randomiseChainAll,
      &Randomiser::clearChainAll },
    { "rndStepBtn", "STEP", &Randomiser::randomiseSteps, &Randomiser::clearSteps, &Randomiser::randomiseStepsAll,
      &Randomiser::clearStepsAll },
};
} // namespace

// Only references are kept, so the objects passed in must outlive this one.
PatternButtons::PatternButtons (Transport& t, LiveRequests& l, seq::Sequencer& s, PanelState& p, PatternBank& b,
                                ClipboardEditing& c, SongPlayback& so, Randomiser& r, PressState& ps, WindowState& w,
                                PanelView& v)
    : transport (t), live (l), sequencer (s), panel (p), bank (b), clipboard (c), song (so), random (r), presses (ps),
      windows (w), view (v)
{
}

bool PatternButtons::press (const juce::String& id)
{
    using Branch = void (PatternButtons::*) (const juce::String&);
    struct Row
    {
        const char* id;
        Branch branch;
    };
    // A random button listed here also needs its row in kRandomBranches, because randomButton uses
    // the row it finds without a check.
    static const Row kButtons[] = {
        { "play", &PatternButtons::playButton },         { "stop", &PatternButtons::stopButton },
        { "rec", &PatternButtons::recButton },           { "barBtn", &PatternButtons::barButton },
        { "muteBtn", &PatternButtons::muteButton },      { "accentBtn", &PatternButtons::stepModeButton },
        { "swingBtn", &PatternButtons::stepModeButton }, { "slideBtn", &PatternButtons::stepModeButton },
        { "bankBtn", &PatternButtons::bankButton },      { "rndSoundBtn", &PatternButtons::randomButton },
        { "rndFxBtn", &PatternButtons::randomButton },   { "rndStepBtn", &PatternButtons::randomButton },
        { "fillBtn", &PatternButtons::fillButton },      { "soloBtn", &PatternButtons::soloButton },
    };
    for (const auto& row : kButtons)
        if (id == row.id)
        {
            (this->*row.branch) (id);
            return true;
        }
    return false;
}

void PatternButtons::patternKey (const juce::String& id)
{
    // The fourth character picks the bank: "patC" gives 'C' - 'A' = 2. Letters outside the banks
    // are clamped to the nearest one.
    armBank (juce::jlimit (0, PatternBank::kBanks - 1, (int) (id[3] - 'A')), kMessageTicks);
}

// k is 0 to 3, from MUTE, ACCENT, SWING and SLIDE. The bank half shifts it by four: k = 2 in the
// second half gives 6, bank G.
void PatternButtons::armBankPattern (int k)
{
    armBank (juce::jlimit (0, PatternBank::kBanks - 1, k + kBanksPerGroup * presses.bankHalf()), kBankMessageTicks);
}

void PatternButtons::armBank (int b, int ticks)
{
    // Choosing the bank that is already armed turns picking off; another bank takes over and
    // picking stays on.
    if (bank.padsPickPattern.load() && bank.bankShown.load() == b)
        bank.padsPickPattern.exchange (false);
    else
    {
        bank.bankShown.exchange (b);
        bank.padsPickPattern.exchange (true);
    }
    view.showMessage ("BANK " + juce::String::charToString ((juce::juce_wchar) ('A' + b)) + " - PICK 1..16", ticks);
}

// The order is the priority: a held pad beats an open kit window, which beats grid edit, and the
// track page decides last. A held pad means a pattern while the pads pick patterns, otherwise a
// step.
ClipKind PatternButtons::clipKind() const
{
    if (presses.heldPad() >= 0)
        return bank.padsPickPattern.load() ? ClipKind::pattern : ClipKind::step;
    if (windows.kitOpen())
        return ClipKind::machine;
    if (panel.gridEdit.load())
        return ClipKind::track;
    return panel.trackPage.load() != 0 ? ClipKind::knobPage : ClipKind::pattern;
}

// Asks clipKind itself, so kind and index agree. A step index combines the shown step page with
// the held pad, a pattern index the shown bank with the held pad, and the remaining kinds use the
// selected track.
int PatternButtons::clipTarget() const
{
    const auto kind = clipKind();
    if (kind == ClipKind::step)
        return tarvo::edit::stepOfKey (panel.stepPage.load(), presses.heldPad());
    if (kind == ClipKind::pattern) // -1: the current pattern
        return presses.heldPad() >= 0 ? PatternBank::kPatternsPerBank * bank.bankShown.load() + presses.heldPad() : -1;
    return live.selectedTrack.load();
}

// The branches ------------------------------------------------------------------

void PatternButtons::playButton (const juce::String&)
{
    if (presses.functionLatch())
    {
        presses.setFunctionLatch (false);
        return view.showMessage (clipboard.clear (clipKind(), clipTarget()), kMessageTicks);
    }
    // transport.local answers with a text; an empty one leaves the message line alone.
    const auto text = transport.local (true);
    if (text.isNotEmpty())
        view.showMessage (text, kMessageTicks);
}

void PatternButtons::stopButton (const juce::String&)
{
    if (presses.functionLatch())
    {
        presses.setFunctionLatch (false);
        return view.showMessage (clipboard.paste (clipKind(), clipTarget()), kMessageTicks);
    }
    transport.local (false);
    // Stopping also ends live recording, so the next start does not record until REC is pressed
    // again.
    live.recordOn.exchange (false);
    // Rows count from 0 but are shown from 1: row 4 reads "05".
    if (song.songMode())
        view.showMessage ("SONG AT ROW " + juce::String (song.cursor().row + 1).paddedLeft ('0', 2), kMessageTicks);
}

void PatternButtons::recButton (const juce::String&)
{
    if (presses.functionLatch())
    {
        presses.setFunctionLatch (false);
        return view.showMessage (clipboard.copy (clipKind(), clipTarget()), kMessageTicks);
    }
    // While playing, REC switches live recording; while stopped, it switches grid edit and turns
    // live recording off.
    if (sequencer.playing.load())
    {
        const bool on = ! live.recordOn.load();
        live.recordOn.exchange (on);
        return view.showMessage (on ? "LIVE REC ON" : "LIVE REC OFF", kMessageTicks);
    }
    auto& grid = panel.gridEdit;
    const bool on = ! grid.load();
    grid.exchange (on);
    live.recordOn.exchange (false);
    view.showMessage (on ? "GRID EDIT" : "LIVE PLAY", kMessageTicks);
}

void PatternButtons::barButton (const juce::String&)
{
    if (presses.functionLatch())
    {
        presses.setFunctionLatch (false);
        // The step view is restored before the scale window opens.
        links.backToSteps();
        windows.setScaleOpen (true);
        return;
    }
    if (bank.padsPickPattern.load())
    {
        const int b = bank.bankShown.load();
        // Steps to the next bank inside its group of four: 7 gives 7 - 3 + 0 = 4, so H wraps round
        // to E.
        bank.bankShown.exchange (b - b % kBanksPerGroup + (b + 1) % kBanksPerGroup);
        bank.padsPickPattern.exchange (true);
        return;
    }
    auto& page = panel.stepPage;
    // Pages run 0 to 3 and wrap round to 0.
    page.exchange ((page.load() + 1) % kStepPages);
}

void PatternButtons::muteButton (const juce::String&)
{
    // Without FUNCTION, MUTE is the first of the four bank buttons.
    if (! presses.functionLatch())
        return armBankPattern (0);
    presses.setFunctionLatch (false);
    windows.setMuteOpen (! windows.muteOpen());
    view.showMessage (windows.muteOpen() ? "MUTE: STEPS AND TRACKS MUTE -- EXIT CLOSES" : "MUTE CLOSED", kMessageTicks);
}

void PatternButtons::stepModeButton (const juce::String& id)
{
    // k serves twice: as the offset of the bank button and, less one, as the index into armed
    // below.
    const int k = id == "accentBtn" ? 1 : id == "swingBtn" ? 2 : 3;
    if (! presses.functionLatch())
        return armBankPattern (k);
    presses.setFunctionLatch (false);
    // Read before the setters run, since they overwrite these flags. Afterwards at most one mode
    // is armed: SWING pressed while ACCENT is armed moves to SWING, and SWING pressed again
    // switches all three off.
    const bool armed[] = { presses.accentArmed(), presses.swingArmed(), presses.slideArmed() };
    const bool on = ! armed[k - 1];
    presses.setAccentArmed (k == 1 && on);
    presses.setSwingArmed (k == 2 && on);
    presses.setSlideArmed (k == 3 && on);
}

// BANK belongs to a control without a rectangle: no press reaches it.
void PatternButtons::bankButton (const juce::String&)
{
    // Flips between 0 and 1; armBankPattern adds four banks when it is 1.
    presses.setBankHalf (1 - presses.bankHalf());
    view.showMessage (juce::String (presses.bankHalf() == 0 ? "BANK A TO D" : "BANK E TO H") + " -- THE CURRENT PATTERN DOES NOT CHANGE",
                      kMessageTicks);
}

// With a held pad or a selection, SOUND and FX change only locks on those steps, unless FUNCTION
// is latched. Otherwise the whole track is changed, or all tracks with FUNCTION. Clear mode turns
// either into a clear.
void PatternButtons::randomButton (const juce::String& id)
{
    const int track = live.selectedTrack.load();
    const bool clear = panel.clearMode.load();
    if (! presses.functionLatch() && id != "rndStepBtn" && (presses.heldPad() >= 0 || links.selectedPadCount() > 0))
    {
        const int page = panel.stepPage.load();
        std::uint64_t steps = 0;
        // Collects the held pad and the active selection into one bit per step, on the shown page.
        // The 64-bit one lets the shift reach steps past 31.
        for (int k = 0; k < 16; ++k)
            if (k == presses.heldPad() || (presses.selectionActive() && (presses.selectedSteps() >> k) & 1u))
                steps |= std::uint64_t (1) << tarvo::edit::stepOfKey (page, k);
        return view.showMessage (random.randomLocks (track, steps, id == "rndFxBtn", clear), kMessageTicks);
    }
    const auto* branch = std::find_if (std::begin (kRandomBranches), std::end (kRandomBranches),
                                       [&] (const RandomBranch& b) { return id == b.id; });
    // Kept before the latch is released, as the choice below still needs it.
    const bool all = presses.functionLatch();
    presses.setFunctionLatch (false);
    if (all)
        (random.*(clear ? branch->clearAll : branch->randomiseAll)) ();
    else
        (random.*(clear ? branch->clear : branch->randomise)) (track);
    view.showMessage (juce::String (clear ? "CLEAR " : "RANDOM ") + branch->word + (all ? ", ALL TRACKS" : ""),
                      kMessageTicks);
}

void PatternButtons::fillButton (const juce::String&)
{
    // FILL has no FUNCTION action, so a latch that is set stays set for the next button.
    sequencer.fill.exchange (true);
    presses.holdFill (presses.pressingHand()); // the last release of a hand on it clears it
    view.showMessage ("FILL", kMessageTicks);
}

void PatternButtons::soloButton (const juce::String&)
{
    auto& solo = live.soloMask;
    if (presses.functionLatch())
    {
        presses.setFunctionLatch (false);
        solo.exchange (0);
        return view.showMessage ("SOLO OFF", kMessageTicks);
    }
    const int track = live.selectedTrack.load();
    const auto bit = std::uint32_t (1) << track;
    // fetch_xor gives the mask before the flip, so a bit that was clear is now on: track 2 with
    // mask 1 tests bit 4, finds it clear, and leaves mask 5.
    const bool on = (solo.fetch_xor (bit) & bit) == 0;
    view.showMessage ((on ? "SOLO TRACK " : "SOLO OFF TRACK ") + juce::String (track + 1), kMessageTicks);
}
} // namespace tarvo::ui::panel
