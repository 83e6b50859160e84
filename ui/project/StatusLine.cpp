#include "ui/project/StatusLine.h"

namespace tarvo::ui::project
{
void StatusLine::paint (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> zone) const
{
    g.setColour (theme.ink);
    g.setFont (projectFont (16.0f, true));
    g.drawText (text().isEmpty() ? juce::String (kIdleText) : text(), zone, juce::Justification::centredLeft, true);
}
} // namespace tarvo::ui::project
