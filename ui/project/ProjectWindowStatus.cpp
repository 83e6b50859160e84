// The project window's status line and its timer's tick.
#include "ui/project/ProjectWindow.h"

namespace tarvo::ui
{
void ProjectWindow::say (const juce::String& text)
{
    message = text;
    messageMs = kMessageMs;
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
    if (messageMs > 0)
    {
        messageMs -= getTimerInterval();
        if (messageMs <= 0)
        {
            messageMs = 0;
            message.clear();
        }
    }
    repaint();
}
} // namespace tarvo::ui
