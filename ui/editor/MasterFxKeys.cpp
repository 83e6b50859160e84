#include "ui/editor/MasterFxKeys.h"

namespace tarvo::ui::panel
{
MasterFxKeys::MasterFxKeys (PanelState& panelIn, WindowState& windowsIn, PanelView& viewIn)
    : panel (panelIn), windows (windowsIn), view (viewIn)
{
}

void MasterFxKeys::key (const juce::String& key)
{
    const int forward = key == "rightBtn" ? 1 : key == "leftBtn" ? 3 : 0;
    if (forward == 0)
        return;
    auto& shown = panel.masterFxPage;
    // The remainder keeps the dividend's sign: from no page (-1) RIGHT gives 0 and LEFT gives 2.
    int page = (shown.load() + forward) % 4;
    if (page < 0)
        page = -1;
    shown.exchange (page);
    windows.setLastFxPage (page);
    windows.setShownFxPage (page);
    view.repaintAll();
}
} // namespace tarvo::ui::panel
