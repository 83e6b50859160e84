// The project window's common drawing: ground and frame, tabs, status line,
// the shown page's body, then its buttons.
#include "ui/project/ProjectWindow.h"

namespace tarvo::ui
{
void ProjectWindow::paint (juce::Graphics& g)
{
    g.fillAll (colours.background);
    g.addTransform (sheetTransform());
    g.setColour (colours.ink);
    g.drawRect (sheet, 3);
    paintTabs (g);
    paintStatus (g);
    content (page).paint (g, colours);
    paintButtons (g);
}

void ProjectWindow::paintTabs (juce::Graphics& g)
{
    for (int p = 0; p < project::kPages; ++p)
    {
        const auto& tab = zones.tabs[(size_t) p];
        if ((Page) p == page)
            project::drawInvertedBox (g, colours, tab, project::kTabLabels[(size_t) p], 18.0f);
        else
            project::drawOutlinedBox (g, colours, tab, project::kTabLabels[(size_t) p], 18.0f);
    }
}

void ProjectWindow::paintStatus (juce::Graphics& g)
{
    g.setColour (colours.ink);
    g.setFont (project::projectFont (16.0f, true));
    g.drawText (message.isEmpty() ? juce::String (kIdleStatus) : message, zones.status,
                juce::Justification::centredLeft, true);
}

void ProjectWindow::paintButtons (juce::Graphics& g)
{
    for (const auto& b : keys)
        if (takesPart (b) && ! content (page).paintButton (g, colours, b.id, b.zone, b.label))
            project::drawOutlinedBox (g, colours, b.zone, b.label, 16.0f);
}
} // namespace tarvo::ui
