// What the bar's buttons do when clicked, FILL while held, and pattern stepping.
#include "ui/bar/TopBar.h"

namespace tarvo::ui
{
namespace
{
// The random and clear operations of STEPS, PARAMS and SYNTH.
struct RandomClear
{
    const char* name;
    // The single forms take a track index, the All forms nothing. randomOrClear picks one of the
    // four from the clear mode and from whether all tracks are meant.
    void (Randomiser::*randomise) (int);
    void (Randomiser::*randomiseAll)();
    void (Randomiser::*clear) (int);
    void (Randomiser::*clearAll)();
};

// installActions passes the row numbers 0, 1 and 2, and randomOrClear treats row 0 as STEPS when
// it names the page, so the order must not change on its own.
const RandomClear kRandomClear[] = {
    { "STEPS", &Randomiser::randomiseSteps, &Randomiser::randomiseStepsAll, &Randomiser::clearSteps,
      &Randomiser::clearStepsAll },
    { "PARAMS", &Randomiser::randomiseChain, &Randomiser::randomiseChainAll, &Randomiser::clearChain,
      &Randomiser::clearChainAll },
    { "SYNTH", &Randomiser::randomiseMachine, &Randomiser::randomiseMachineAll, &Randomiser::clearMachine,
      &Randomiser::clearMachineAll },
};

// Calling an empty std::function throws, so a hook that nobody has set is skipped.
void call (const std::function<void()>& hook)
{
    if (hook != nullptr)
        hook();
}
} // namespace

// The handlers capture this, so they may run only while the bar exists.
void TopBar::installActions()
{
    presetPrevButton.onClick = [this] { stepPreset (-1); };
    presetNextButton.onClick = [this] { stepPreset (+1); };
    saveButton.onClick = [this] { doSave(); };
    saveAsButton.onClick = [this] { doSaveAs(); };
    patPrevButton.onClick = [this] { stepPattern (-1); };
    patNextButton.onClick = [this] { stepPattern (+1); };
    seqButton.onClick = [this] {
        auto& bank = processor.getPatterns();
        // This is the mode to switch to, not the current one: true when the bank was not in SEQ.
        // The message below relies on that.
        const bool seq = bank.mode() != PatternBank::SEQ;
        bank.setMode (seq ? PatternBank::SEQ : PatternBank::JUMP);
        showPatternChange();
        showFields();
        say (seq ? "PATTERN CHANGE: SEQ -- THE NEXT ONE WAITS FOR THE END OF THE PATTERN"
                 : "PATTERN CHANGE: JUMP -- THE NEXT ONE PLAYS AT ONCE");
    };
    songButton.onClick = [this] {
        auto& song = processor.getSong();
        song.setSongMode (! song.songMode());
        showPatternChange();
        say (song.songMode() ? "SONG MODE -- PLAY RUNS THE SONG, EDIT IT IN PROJECT > SONG" : "PATTERN MODE");
    };
    linkButton.onClick = [this] {
        auto& links = processor.getLinks();
        // Read before the switch, because the message depends on the direction. Turning off says
        // LINK OFF whatever setInstanceLink returned; its result matters only when turning on,
        // where false means the port did not open.
        const bool was = links.instanceLinkOn();
        const bool ok = links.setInstanceLink (! was);
        showPatternChange();
        say (was  ? juce::String ("LINK OFF")
             : ok ? "LINK ON -- " + juce::String (links.linkedInstances())
                        + " OTHER INSTANCE(S) LINKED; CHANGING PATTERN HERE CHANGES IT THERE"
                  : juce::String ("LINK: COULD NOT OPEN THE LOCAL PORT"));
    };
    // FILL lasts as long as the button is held, so it follows the button's state and not its
    // click, which comes only at the release.
    fillButton.onStateChange = [this] { fillChanged(); };
    allButton.onClick = [this] {
        toggleFlag (processor.getPanel().allTracks,
                    "ALL TRACKS ON -- AN ENCODER NOW SETS THE SAME CONTROL ON EVERY TRACK", "ALL TRACKS OFF");
    };
    fxButton.onClick = [this] { call (onFx); };
    reloadButton.onClick = [this] { doReload(); };
    rndButton.onClick = [this] {
        toggleFlag (processor.getPanel().clearMode, "MODE CLEAR -- SOUND / FX / STEPS ERASE",
                    "MODE RANDOM -- SOUND / FX / STEPS ROLL");
        // Repaints the whole editor, beyond the buttons that toggleFlag has already refreshed.
        call (repaintEditor);
    };
    pageButton.onClick = [this] {
        toggleFlag (processor.getPanel().stepsWholeTrack, "STEPS: THE WHOLE TRACK", "STEPS: THE DISPLAYED PAGE");
    };
    // The number is the row of kRandomClear.
    stepsButton.onClick = [this] { randomOrClear (stepsButton, 0); };
    paramsButton.onClick = [this] { randomOrClear (paramsButton, 1); };
    synthButton.onClick = [this] { randomOrClear (synthButton, 2); };
    undoButton.onClick = [this] { undoOrRedo (false); };
    redoButton.onClick = [this] { undoOrRedo (true); };
    projectButton.onClick = [this] { call (onProject); };
    darkButton.onClick = [this] { call (onDark); };
    limitButton.onClick = [this] { toggleLimit(); };
}

// The buttons may still be enabled from the last refresh when there is nothing left to restore.
void TopBar::undoOrRedo (bool redo)
{
    auto& undo = processor.getUndo();
    if (redo)
        say (undo.redo() ? "REDONE" : "NOTHING TO REDO");
    else
        say (undo.undo() ? "UNDONE" : "NOTHING TO UNDO");
}

// Inverts a processor flag and says its new state; the mode and pattern-change buttons follow.
void TopBar::toggleFlag (std::atomic<bool>& flag, const char* on, const char* off)
{
    const bool now = ! flag.load();
    flag.exchange (now);
    showMode();
    showPatternChange();
    say (now ? on : off);
}

void TopBar::toggleLimit()
{
    auto* limit = limitParameter();
    // Without a limiter parameter the click does nothing and says nothing.
    if (limit == nullptr)
        return;
    // The value is normalised from 0 to 1: above a half counts as on, and the switch then goes to
    // the exact end of the range, so 0.7 becomes 0.
    const bool wasOn = limit->getValue() > 0.5f;
    // Goes through the host, so that it learns of the change and can record it.
    limit->setValueNotifyingHost (wasOn ? 0.0f : 1.0f);
    say (wasOn ? "LIMITER OFF -- THE BUS CAN CLIP" : "LIMITER ON -- CEILING -0.5 dBFS");
}

void TopBar::fillChanged()
{
    const bool down = fillButton.isDown();
    auto& fill = processor.getSequencer().fill;
    // JUCE also reports a state change when the pointer merely enters or leaves. Then down and the
    // flag are both false and nothing happens; only a real press or release gets past this line.
    if (down == fill.load())
        return;
    fill.exchange (down);
    light (fillButton, down);
    if (down)
        say ("FILL");
}

void TopBar::randomOrClear (ShiftButton& b, int which)
{
    const auto& op = kRandomClear[which];
    bool all = b.shifted;
    // Shift is looked at first, so takeFunction is not called for a Shift click. Either of them is
    // enough to mean all tracks.
    if (! all && takeFunction != nullptr)
        all = takeFunction();
    const auto& panel = processor.getPanel();
    const int track = processor.getLive().selectedTrack.load();
    const bool clear = panel.clearMode.load();
    auto& r = processor.getRandomiser();
    // The pointer to the member function is chosen first and then called on the randomiser; only
    // the single forms are given the track.
    if (all)
        (r.*(clear ? op.clearAll : op.randomiseAll)) ();
    else
        (r.*(clear ? op.clear : op.randomise)) (track);
    juce::String what = op.name;
    // Pages and tracks count from 0 inside and from 1 in the message: clearing steps on page 2 of
    // track 0 says "CLEAR PAGE 3, TRACK 1". This only words the message, as the call above passes
    // no page.
    if (which == 0 && ! panel.stepsWholeTrack.load())
        what = "PAGE " + juce::String (panel.stepPage.load() + 1);
    say ((clear ? "CLEAR " : "RND ") + what + (all ? ", ALL TRACKS" : ", TRACK " + juce::String (track + 1)));
}

void TopBar::stepPattern (int delta)
{
    auto& bank = processor.getPatterns();
    bank.reconcilePending();
    // Steps on from the waiting pattern if there is one, so quick clicks add up: with pattern 3
    // playing, two clicks forward ask for 4 and then 5. A negative pending index means none is
    // waiting.
    const int base = bank.pendingIndex() >= 0 ? bank.pendingIndex() : bank.currentIndex();
    // In C++ the remainder of a negative number is negative, hence the second wrap: from 0 one
    // step back gives -1, then kPatterns - 1, the last pattern.
    const int m = ((base + delta) % PatternBank::kPatterns + PatternBank::kPatterns) % PatternBank::kPatterns;
    bank.select (m);
    showFields();
    // Asked again after select, since the bank decides whether the pattern waits or has already
    // changed.
    say (bank.pendingIndex() == m ? "NEXT " + PatternBank::patternName (m) + " -- AT THE END OF THE PATTERN"
                                  : "PATTERN " + PatternBank::patternName (m));
}
} // namespace tarvo::ui
