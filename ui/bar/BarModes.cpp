// What the bar's mode buttons do: FILL while held, the mode flags, random and clear, LIMIT.
#include "ui/bar/BarModes.h"

#include "ui/bar/BarLook.h"

namespace tarvo::ui
{
namespace
{
// The random and clear operations of STEPS, PARAMS and SYNTH.
struct RandomClear
{
    BarSlot slot;
    const char* name;
    // The operations with an int take a track index from 0; the All forms act on every track.
    void (Randomiser::*randomise) (int);
    void (Randomiser::*randomiseAll)();
    void (Randomiser::*clear) (int);
    void (Randomiser::*clearAll)();
};

// STEPS must stay the first row: randomOrClear knows it by index 0 when it words its message.
const RandomClear kRandomClear[] = {
    { BarSlot::steps, "STEPS", &Randomiser::randomiseSteps, &Randomiser::randomiseStepsAll, &Randomiser::clearSteps,
      &Randomiser::clearStepsAll },
    { BarSlot::params, "PARAMS", &Randomiser::randomiseChain, &Randomiser::randomiseChainAll, &Randomiser::clearChain,
      &Randomiser::clearChainAll },
    { BarSlot::synth, "SYNTH", &Randomiser::randomiseMachine, &Randomiser::randomiseMachineAll,
      &Randomiser::clearMachine, &Randomiser::clearMachineAll },
};
} // namespace

// The hands, commands, hooks and host are kept as references and must outlive this object. Since
// the hooks are looked up at each click, one installed later works without building this again.
BarModes::BarModes (ModeTargets modeTargets, HeldHands& heldHands, BarCommands& commandTable, const BarHooks& editorHooks,
                    BarHost& host)
    : targets (modeTargets), hands (heldHands), commands (commandTable), hooks (editorHooks), bar (host)
{
    // FILL acts on the button's state and not on a click, because it has to end when the button is
    // let go.
    commands.button (BarSlot::fill).onStateChange = [this] { fillChanged(); };
    commands.button (BarSlot::all).onClick = [this] {
        toggleFlag (targets.panel.allTracks,
                    "ALL TRACKS ON -- AN ENCODER NOW SETS THE SAME CONTROL ON EVERY TRACK", "ALL TRACKS OFF");
    };
    commands.button (BarSlot::fx).onClick = [this] { callHook (hooks.onFx); };
    commands.button (BarSlot::rnd).onClick = [this] {
        toggleFlag (targets.panel.clearMode, "MODE CLEAR -- SOUND / FX / STEPS ERASE",
                    "MODE RANDOM -- SOUND / FX / STEPS ROLL");
        callHook (hooks.repaintEditor);
    };
    commands.button (BarSlot::page).onClick = [this] {
        toggleFlag (targets.panel.stepsWholeTrack, "STEPS: THE WHOLE TRACK", "STEPS: THE DISPLAYED PAGE");
    };
    for (int which = 0; which < (int) std::size (kRandomClear); ++which)
    {
        auto* b = &commands.shiftButton (kRandomClear[which].slot);
        b->onClick = [this, b, which] { randomOrClear (*b, which); };
    }
    commands.button (BarSlot::limit).onClick = [this] { toggleLimit(); };
}

// Reads every state afresh, so a flag changed elsewhere, such as on the panel, shows at the next
// call. Nothing here sends a click or a change notification for PAGE, so showing a state does not
// set it again.
void BarModes::show()
{
    const auto& panel = targets.panel;
    auto& rnd = commands.button (BarSlot::rnd);
    const bool clear = panel.clearMode.load();
    rnd.setButtonText (clear ? "CLEAR" : "RANDOM");
    setLit (rnd, clear);
    auto& page = commands.button (BarSlot::page);
    const bool whole = panel.stepsWholeTrack.load();
    page.setButtonText (whole ? "TRACK" : "PAGE");
    page.setToggleState (whole, juce::dontSendNotification);
    setLit (commands.button (BarSlot::all), panel.allTracks.load());
    setLit (commands.button (BarSlot::fx), hooks.fxPageOpen != nullptr && hooks.fxPageOpen());
    if (targets.limit != nullptr)
        setLit (commands.button (BarSlot::limit), targets.limit->getValue() > 0.5f);
    // FILL's light follows FILL, which the panel's hands end too.
    auto& fill = commands.button (BarSlot::fill);
    // Compared first, so an unchanged FILL is not repainted at each refresh. A press by id puts
    // FILL's light out after 170 ms even if FILL is still held; this turns it on again.
    if ((bool) fill.getProperties().getWithDefault (BarLook::kHeld, false) != targets.fill.load())
        BarCommands::light (fill, targets.fill.load());
}

bool BarModes::hold (const juce::String& id, const Hand& hand, bool down)
{
    // An unknown id gives null, which differs from FILL's button and is refused as well. For FILL
    // the result is true for both down and up.
    if (commands.commandButton (id) != &commands.button (BarSlot::fill))
        return false;
    down ? holdFill (hand) : letGoOfFill (hand);
    return true;
}

// FILL's button is pressed or let go by the pointer on it.
void BarModes::fillChanged()
{
    const bool down = commands.button (BarSlot::fill).isDown();
    const auto hand = Hand::barPointer();
    // onStateChange also runs when the pointer only enters or leaves, so FILL changes only where
    // the button and the pointer's recorded hold disagree.
    if (down != hands.holds (hand, Holding::fill))
        down ? holdFill (hand) : letGoOfFill (hand);
}

void BarModes::holdFill (const Hand& hand)
{
    hands.hold (hand, Holding::fill);
    setFill (true);
}

void BarModes::letGoOfFill (const Hand& hand)
{
    // FILL can be held by several hands, so it ends only when letGo says so; a hand that lets go
    // without that answer leaves it on.
    if (hands.letGo (hand, Holding::fill))
        setFill (false);
}

void BarModes::setFill (bool down)
{
    targets.fill.exchange (down);
    BarCommands::light (commands.button (BarSlot::fill), down);
    if (down)
        bar.say ("FILL");
}

// Inverts a panel flag and says its new state; the mode buttons follow.
void BarModes::toggleFlag (std::atomic<bool>& flag, const char* on, const char* off)
{
    const bool now = ! flag.load();
    flag.exchange (now);
    // Updates captions and lights at once, before the message is said.
    show();
    bar.say (now ? on : off);
}

void BarModes::toggleLimit()
{
    auto* limit = targets.limit;
    // Without a limiter parameter the button does nothing, and show leaves its light alone.
    if (limit == nullptr)
        return;
    const bool wasOn = limit->getValue() > 0.5f;
    // The value is the host's normalised one from 0 to 1, with on meaning above 0.5; notifying the
    // host lets it follow and record the change.
    limit->setValueNotifyingHost (wasOn ? 0.0f : 1.0f);
    bar.say (wasOn ? "LIMITER OFF -- THE BUS CAN CLIP" : "LIMITER ON -- CEILING -0.5 dBFS");
}

void BarModes::randomOrClear (ShiftButton& b, int which)
{
    const auto& op = kRandomClear[which];
    // Shift is asked first, and takeFunction clears the latch it reads, so a shifted click leaves
    // FUNCTION on. A press by id carries no modifier keys, so there only the latch can choose all
    // tracks.
    bool all = b.wasShifted();
    if (! all && hooks.takeFunction != nullptr)
        all = hooks.takeFunction();
    const auto& panel = targets.panel;
    // The track and the mode are read once, so the operation and the message agree even if either
    // changes meanwhile.
    const int track = targets.selectedTrack.load();
    const bool clear = panel.clearMode.load();
    auto& r = targets.randomiser;
    if (all)
        (r.*(clear ? op.clearAll : op.randomiseAll)) ();
    else
        (r.*(clear ? op.clear : op.randomise)) (track);
    juce::String what = op.name;
    // Only STEPS can be limited to a page. Page and track count from 0 but are shown from 1: page
    // 1 on track 0 in random mode says "RND PAGE 2, TRACK 1".
    if (which == 0 && ! panel.stepsWholeTrack.load())
        what = "PAGE " + juce::String (panel.stepPage.load() + 1);
    bar.say ((clear ? "CLEAR " : "RND ") + what + (all ? ", ALL TRACKS" : ", TRACK " + juce::String (track + 1)));
}
} // namespace tarvo::ui
