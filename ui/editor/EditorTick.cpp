// The editor's 30 Hz tick: flashes, messages, blinks and the repaint policy.
#include "ui/editor/SkinEditor.h"
#include "ui/editor/ViewSignature.h"

#include <cmath>

namespace tarvo::ui::panel
{
namespace
{
constexpr double kSpeedFactors[] = { 0.25, 0.5, 1.0, 2.0, 0.75, 1.5 };
constexpr juce::uint32 kFunctionMidiMs = 350;

// The step a track plays at the sequencer's position, -1 when it does not play.
int playedStep (const seq::Track& track, double position, double origin)
{
    const double factor = track.speed < std::size (kSpeedFactors) ? kSpeedFactors[track.speed] : 1.0;
    const int length = juce::jlimit (1, 64, (int) track.length);
    const auto n = (long long) std::floor ((position - origin) * factor);
    return (int) (((n % length) + length) % length);
}
} // namespace

void SkinEditor::timerCallback() { tick (juce::Time::getMillisecondCounter()); }

void SkinEditor::tick (juce::uint32 nowMs)
{
    tickMs = nowMs;
    serveMutesByNotes();
    if (flashTicks > 0 && --flashTicks == 0 && flashId.isNotEmpty())
        repaintControl (flashId, true);

    auto& sequencer = processor.getSequencer();
    if (sequencer.fill.load() != fillSeen)
    {
        fillSeen = sequencer.fill.load();
        repaintControl ("fillBtn", true);
    }

    if (isShowing() && getPeer() != nullptr && getPeer()->isFocused()
        && juce::Component::getCurrentlyFocusedComponent() == nullptr
        && juce::Component::getCurrentlyModalComponent() == nullptr)
        grabKeyboardFocus();

    const bool messageEnded = panelMessage.countDown();
    if (pressState.functionMidiMs() != 0 && nowMs - pressState.functionMidiMs() > kFunctionMidiMs)
    {
        pressState.setFunctionMidiMs (0);
        pressState.setFunctionLatch (false);
    }
    tickMessages();
    tickTriggerFlashes();
    if (windowState.kitOpen() && processor.getLive().selectedTrack.load() != kitTrack)
    {
        syncKitCursor();
        repaintPanel();
    }

    const auto state = readPlayState (nowMs);
    if (tickWatchedChanges (state, messageEnded))
        return;
    tickRepaintRegime();
}

void SkinEditor::tickMessages()
{
    const int reloads = processor.getPresetLoading().reloads();
    if (reloads != reloadsSeen)
    {
        reloadsSeen = reloads;
        showMessage ("KIT RELOADED", 45);
        repaintPanel();
    }
    auto& texts = processor.getMidiLearn().messages();
    if (texts.learnCount != learnsSeen)
    {
        learnsSeen = texts.learnCount;
        showMessage (texts.texts[2].replace (" = NOTE ", " N").replace (" = CC ", " CC"), 45);
        repaintPanel();
    }
    if (texts.pickupCount != pickupsSeen)
    {
        pickupsSeen = texts.pickupCount;
        showMessage (texts.texts[0], 20);
        repaintPanel();
    }
}

void SkinEditor::tickTriggerFlashes()
{
    for (int t = 0; t < 16; ++t)
    {
        const int count = processor.getKit().voice (t).getTriggerCount();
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
        if (changed && ! trackMuted (t))
            repaintTrackCells (t);
    }
    triggersInit = true;
}

SkinEditor::PlayState SkinEditor::readPlayState (juce::uint32 nowMs)
{
    PlayState s;
    auto& sequencer = processor.getSequencer();
    auto& bank = processor.getPatterns();
    const int track = processor.getLive().selectedTrack.load();
    const bool playing = sequencer.playing.load();
    if (playing)
    {
        const double position = sequencer.position.load();
        s.playedStep = playedStep (bank.current().tracks[juce::jlimit (0, 15, track)], position,
                                   sequencer.originShown.load());
        s.tempoLed = position - 4.0 * std::trunc (position / 4.0) < 1.0;
    }
    s.patternBlink = bank.pendingIndex() >= 0 && bank.blinkOn();
    const int caught = track >= 0 && track < 16 ? processor.getLive().playingStep[(size_t) track].load() : -1;
    if (playing && caught >= 0)
    {
        s.playedPage = std::min ((caught >> 4) & 15, 3);
        s.pageBlink = s.playedPage != processor.getPanel().stepPage.load() && (nowMs / 220) % 2 == 0;
    }
    if (pressState.preparedMutes() != 0 && ! juce::ModifierKeys::currentModifiers.isShiftDown())
        applyPreparedMutes();
    s.muteBlink = pressState.preparedMutes() != 0 && (nowMs / 200) % 2 == 0;

    const bool recBlink = processor.getLive().recordOn.load() && (nowMs / 300) % 2 == 0;
    if (recBlink != recBlinkSeen)
    {
        recBlinkSeen = recBlink;
        repaintControl ("recLed", false);
    }
    if (s.playedStep != playedStepSeen)
    {
        repaintStepPad (playedStepSeen);
        repaintStepPad (s.playedStep);
        playedStepSeen = s.playedStep;
    }
    if (s.tempoLed != tempoLedSeen)
    {
        tempoLedSeen = s.tempoLed;
        repaintControl ("tempoLed", false);
    }
    const int column = waveformColumn();
    if (column != waveColumnSeen)
    {
        waveColumnSeen = column;
        repaintControl ("display", false);
    }
    return s;
}

int SkinEditor::waveformColumn()
{
    float position = -1.0f;
    if (windowState.waveformOff() || ! waveformViewPossible (position) || position < 0.0f)
        return -1;
    return 50 + std::min (std::max ((int) std::round (76.0f * position), 0), 76);
}

bool SkinEditor::tickWatchedChanges (const PlayState& s, bool messageEnded)
{
    auto& sequencer = processor.getSequencer();
    const int transport = (sequencer.playing.load() ? 1 : 0) + 2 * (sequencer.runRequest.load() ? 1 : 0)
                          + 4 * (processor.getLive().recordOn.load() ? 1 : 0);
    const int pattern = processor.getPatterns().currentIndex();
    if (s.patternBlink == blinkSeen && s.muteBlink == muteBlinkSeen && ! messageEnded && transport == transportSeen
        && pattern == patternSeen && s.pageBlink == pageBlinkSeen && s.playedPage == playedPageSeen)
        return false;
    blinkSeen = s.patternBlink;
    muteBlinkSeen = s.muteBlink;
    transportSeen = transport;
    patternSeen = pattern;
    pageBlinkSeen = s.pageBlink;
    playedPageSeen = s.playedPage;
    repaintPanel();
    return true;
}

void SkinEditor::tickRepaintRegime()
{
    if (panelMessage.showing() || processor.getMidiLearn().learnMode())
        return repaintPanel();
    if (pressState.heldPad() >= 0 || draggedKnob() >= 0 || windowState.kitOpen() || windowState.fxOpen() || windowState.tempoOpen() || projectWindow.isVisible()
        || (windowState.songOpen() && processor.getSequencer().playing.load()))
        return repaintPanel();
    ++quietTicks;
    const bool changed = viewSignature (processor, pressState.commandHeld()) != lastSignature
                         || processor.getUndo().liveHash() != lastHash;
    if ((changed && quietTicks > 3) || quietTicks >= 30)
        repaintPanel();
}
} // namespace tarvo::ui::panel
