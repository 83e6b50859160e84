// The project window's common drawing: ground and frame, tabs, status line,
// the shown page's body, then its buttons.
#include "ui/project/ProjectWindow.h"

#include "ui/project/PageTabs.h"

namespace tarvo::ui
{
void ProjectWindow::paint (juce::Graphics& g)
{
    if (! isPrint (g))
        ++paints;
    g.fillAll (colours.background);
    g.addTransform (layoutSheet.transform());
    g.setColour (colours.ink);
    g.drawRect (layoutSheet.bounds(), 3);
    project::paintTabs (g, colours, layout(), page);
    status.paint (g, colours, layout().status);
    auto& shown = pageContent (page);
    shown.paint (g, colours);
    keys.paint (g, colours, page, [&] (const Button& b) { return shown.paintButton (g, colours, b.id, b.zone, b.label); });
}
} // namespace tarvo::ui
