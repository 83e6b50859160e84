#include "ui/project/StatusLine.h"

namespace tarvo::ui::project
{
void StatusLine::say (const juce::String& text)
{
    message = text;
    messageMs = kMessageMs;
}

void StatusLine::countDown (int ms)
{
    if (messageMs <= 0)
        return;
    messageMs -= ms;
    if (messageMs <= 0)
    {
        messageMs = 0;
        message.clear();
    }
}

void StatusLine::paint (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> zone) const
{
    g.setColour (theme.ink);
    g.setFont (projectFont (16.0f, true));
    g.drawText (message.isEmpty() ? juce::String (kIdleText) : message, zone, juce::Justification::centredLeft, true);
}
} // namespace tarvo::ui::project
