// The project window's status line and its timer's tick.
#include "ui/project/ProjectWindow.h"

namespace tarvo::ui
{
void ProjectWindow::say (const juce::String& text)
{
    status.say (text);
    repaint();
}

void ProjectWindow::sayOutcome (const juce::String& text)
{
    status.hold (text);
    repaint();
}

// The window's own presses end a held outcome in clickAt, before they act.
void ProjectWindow::ChildPresses::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent != &window)
        window.endOutcome();
}

void ProjectWindow::endOutcome()
{
    if (! status.holding())
        return;
    status.actionTaken();
    repaint();
}

void ProjectWindow::tick()
{
    if (! isVisible())
        return;
    const int wanted = processor.getPatterns().pendingIndex() >= 0 ? kFastHz : kSlowHz;
    if (getTimerInterval() != 1000 / wanted)
        startTimerHz (wanted);
    auto& texts = processor.getMidiLearn().messages();
    if (texts.pickupCount != pickupsSeen)
    {
        pickupsSeen = texts.pickupCount;
        say (texts.texts[0]);
    }
    forEachPage ([] (project::ProjectPage& p) { p.tick(); });
    status.countDown (getTimerInterval());
    repaint();
}
} // namespace tarvo::ui
