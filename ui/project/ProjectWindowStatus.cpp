// The project window's status line, its timer's tick and what the tick repaints.
#include "ui/project/ProjectWindow.h"

namespace tarvo::ui
{
void ProjectWindow::say (const juce::String& text)
{
    status.say (text);
    repaintChanges();
}

void ProjectWindow::sayOutcome (const juce::String& text)
{
    status.hold (text);
    repaintChanges();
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
    repaintChanges();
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
    repaintChanges();
}

void ProjectWindow::repaintWhole()
{
    repaint();
    shownPrint = printOf (*this);
}

void ProjectWindow::repaintChanges()
{
    auto now = printOf (*this);
    for (const auto& area : DrawingPrint::changes (shownPrint, now))
        repaint (area);
    shownPrint = std::move (now);
}
} // namespace tarvo::ui
