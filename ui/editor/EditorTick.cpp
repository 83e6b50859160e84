// The editor's 30 Hz tick: flashes, messages, blinks and the repaint policy.
#include "ui/editor/EditorTick.h"

#include "ui/editor/TrackMute.h"

#include <cmath>

namespace tarvo::ui::panel
{
namespace
{
// Indexed by a track's speed setting and not in rising order, so the entries cannot be sorted:
// index 4 is 0.75. stepPlayedAt takes an index past the end as 1.0.
constexpr double kSpeedFactors[] = { 0.25, 0.5, 1.0, 2.0, 0.75, 1.5 };
constexpr juce::uint32 kFunctionMidiMs = 350;
constexpr int kFocusEveryTicks = 8;

// The step a track plays at the sequencer's position, -1 when it does not play.
int stepPlayedAt (const seq::Track& track, double position, double origin)
{
    const double factor = track.speed < std::size (kSpeedFactors) ? kSpeedFactors[track.speed] : 1.0;
    const int length = juce::jlimit (1, 64, (int) track.length);
    const auto n = (long long) std::floor ((position - origin) * factor);
    // The double remainder keeps the step in range before the origin too: n = -1 with length 16
    // gives -1, then 15. With position 10, origin 0, factor 0.5 and length 4, n is 5 and the step
    // is 1.
    return (int) (((n % length) + length) % length);
}

template <typename F, typename... A>
void call (const F& f, A&&... a)
{
    if (f)
        f (std::forward<A> (a)...);
}
} // namespace

EditorTick::EditorTick (const Sources& sources, PressState& p, WindowState& w, PanelView& v, PanelMessage& m)
    : in (sources), presses (p), windows (w), view (v), messageLine (m)
{
    // Starting from the present counts keeps messages from before this editor from being shown as
    // new.
    learnsSeen = in.midiLearn.messages().learnCount;
    pickupsSeen = in.midiLearn.messages().pickupCount;
}

// The order matters: readPlayState needs tickMs for the record blink, and the general repaint
// check at the end is skipped when tickWatchedChanges has already repainted the whole panel.
void EditorTick::tick (juce::uint32 nowMs)
{
    tickMs = nowMs;
    call (links.showNoteMutes);
    call (links.countFlash);
    if (in.sequencer.fill.load() != fillSeen)
    {
        fillSeen = in.sequencer.fill.load();
        view.repaintControl ("fillBtn", true);
    }
    if (--focusCountdown <= 0)
    {
        focusCountdown = kFocusEveryTicks;
        call (links.keepFocus);
    }

    messageLine.countDown();
    // A stamp of 0 means none is pending. The unsigned difference stays right when the millisecond
    // counter wraps; a stamp of 1000 is dropped, with the latch, from 1351 on.
    if (presses.functionMidiMs() != 0 && nowMs - presses.functionMidiMs() > kFunctionMidiMs)
    {
        presses.setFunctionMidiMs (0);
        presses.setFunctionLatch (false);
    }
    tickMessages();
    tickTriggerFlashes();
    if (windows.kitOpen() && links.followKitTrack && links.followKitTrack())
        view.repaintPanel();
    watchLcd();

    const auto state = readPlayState (nowMs);
    if (tickWatchedChanges (state))
        return;
    tickRepaintRegime();
}

// Makes the present state the baseline, so tickRepaintRegime reacts to what changes after this
// repaint.
void EditorTick::panelRepainted()
{
    quietTicks = 0;
    lastSignature = signature();
    lastHash = in.undo.liveHash();
}

std::uint64_t EditorTick::signature() const { return links.viewSignature ? links.viewSignature() : 0; }

void EditorTick::tickMessages()
{
    auto& texts = in.midiLearn.messages();
    if (texts.learnCount != learnsSeen)
    {
        learnsSeen = texts.learnCount;
        // Shortens the learn text: " = NOTE 36" becomes " N36" and " = CC 7" becomes " CC7".
        view.showMessage (texts.texts[2].replace (" = NOTE ", " N").replace (" = CC ", " CC"), 45);
        view.repaintPanel();
    }
    if (texts.pickupCount != pickupsSeen)
    {
        pickupsSeen = texts.pickupCount;
        view.showMessage (texts.texts[0], 20);
        view.repaintPanel();
    }
}

void EditorTick::tickTriggerFlashes()
{
    // The first pass only records the counts, so earlier triggers do not flash. A new trigger sets
    // 2 and repaints, the next quiet tick leaves 1 without a repaint, and the one after reaches 0
    // and repaints. A muted track keeps counting but is not repainted.
    for (int t = 0; t < 16; ++t)
    {
        const int count = in.kit.voice (t).getTriggerCount();
        auto& flash = trackFlash[(size_t) t];
        bool changed = false;
        if (! triggersInit)
            triggersSeen[(size_t) t] = count;
        else if (count != triggersSeen[(size_t) t])
        {
            triggersSeen[(size_t) t] = count;
            flash = 2;
            changed = true;
        }
        else if (flash > 0)
            changed = --flash == 0;
        if (changed && ! trackMuted (in.parameters, t))
            view.repaintTrackCells (t);
    }
    triggersInit = true;
}

EditorTick::PlayState EditorTick::readPlayState (juce::uint32 nowMs)
{
    PlayState s;
    const int track = in.live.selectedTrack.load();
    const bool playing = in.sequencer.playing.load();
    if (playing)
    {
        const double position = in.sequencer.position.load();
        s.playedStep = stepPlayedAt (in.patterns.current().tracks[juce::jlimit (0, 15, track)], position,
                                     in.sequencer.originShown.load());
        // Lit during the first of every four units of position: 4.5 leaves 0.5 and is on, 5.5
        // leaves 1.5 and is off.
        s.tempoLed = position - 4.0 * std::trunc (position / 4.0) < 1.0;
    }
    s.patternBlink = in.patterns.pendingIndex() >= 0 && in.patterns.blinkOn();
    const int caught = track >= 0 && track < 16 ? in.live.playingStep[(size_t) track].load() : -1;
    if (playing && caught >= 0)
    {
        // Sixteen steps make a page, so step 37 is on page 2; the cap holds the result to 3.
        s.playedPage = std::min ((caught >> 4) & 15, 3);
        s.pageBlink = s.playedPage != in.panel.stepPage.load() && (nowMs / 220) % 2 == 0;
    }
    // Prepared mutes wait until Shift is up. They are applied before muteBlink is read, so the
    // blink can end in the same tick.
    if (presses.preparedMutes() != 0 && ! juce::ModifierKeys::currentModifiers.isShiftDown())
        call (links.applyPreparedMutes);
    s.muteBlink = presses.preparedMutes() != 0 && (nowMs / 200) % 2 == 0;
    watchLeds (s);
    return s;
}

void EditorTick::watchLeds (const PlayState& s)
{
    const bool recBlink = in.live.recordOn.load() && (tickMs / 300) % 2 == 0;
    if (recBlink != recBlinkSeen)
    {
        recBlinkSeen = recBlink;
        view.repaintControl ("recLed", false);
    }
    if (s.playedStep != playedStepSeen)
    {
        view.repaintStepPad (playedStepSeen);
        view.repaintStepPad (s.playedStep);
        playedStepSeen = s.playedStep;
    }
    if (s.tempoLed != tempoLedSeen)
    {
        tempoLedSeen = s.tempoLed;
        view.repaintControl ("tempoLed", false);
    }
    const int column = waveformColumn();
    if (column != waveColumnSeen)
    {
        waveColumnSeen = column;
        view.repaintControl ("display", false);
    }
}

int EditorTick::waveformColumn()
{
    float position = -1.0f;
    if (windows.waveformOff() || ! links.waveformPosition || ! links.waveformPosition (position) || position < 0.0f)
        return -1;
    // The result lies in columns 50 to 126: a position of 0.5 gives 50 + 38 = 88. With whole
    // columns, watchLeds repaints the display for this only when the column changes.
    return 50 + std::min (std::max ((int) std::round (76.0f * position), 0), 76);
}

bool EditorTick::tickWatchedChanges (const PlayState& s)
{
    // One bit per state, so a single comparison covers all four: playing and recording without the
    // other two is 5.
    const int transport = (in.sequencer.playing.load() ? 1 : 0) + 2 * (in.sequencer.runRequest.load() ? 1 : 0)
                          + 4 * (in.live.recordOn.load() ? 1 : 0) + 8 * (in.sequencer.sounding.load() ? 1 : 0);
    const int pattern = in.patterns.currentIndex();
    if (s.patternBlink == blinkSeen && s.muteBlink == muteBlinkSeen && transport == transportSeen
        && pattern == patternSeen && s.pageBlink == pageBlinkSeen && s.playedPage == playedPageSeen)
        return false;
    blinkSeen = s.patternBlink;
    muteBlinkSeen = s.muteBlink;
    transportSeen = transport;
    patternSeen = pattern;
    pageBlinkSeen = s.pageBlink;
    playedPageSeen = s.playedPage;
    view.repaintPanel();
    return true;
}

void EditorTick::tickRepaintRegime()
{
    if (presses.heldPad() >= 0 || (links.knobDragged && links.knobDragged()))
        return view.repaintPanel();
    // A change waits until the fourth such tick since the last panel repaint, which limits how
    // often the panel is drawn. The baseline is left alone here, so a change that lasts still
    // shows as a difference on that tick.
    ++quietTicks;
    const bool changed = signature() != lastSignature || in.undo.liveHash() != lastHash;
    if (changed && quietTicks > 3)
        view.repaintPanel();
}

// The LCD repaints alone when what it shows changed: an open window's drawing,
// else the message line's text or the part of a scrolling one it shows.
void EditorTick::watchLcd()
{
    const auto print = links.openWindowPrint ? links.openWindowPrint() : 0;
    const auto message = messageLine.showing() ? messageLine.visible() : juce::String();
    // A print of 0 stands for no open window, the only case in which the message text can cause a
    // repaint by itself.
    const bool changed = print != windowPrintSeen || (print == 0 && message != messageSeen);
    windowPrintSeen = print;
    messageSeen = message;
    if (changed)
        view.repaintControl ("display", false);
}
} // namespace tarvo::ui::panel
