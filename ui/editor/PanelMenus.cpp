/*
 * Builds the popup menus from the processor's parts and the panel's state, then passes the
 * editor's callbacks to the menus that need them.
 */
#include "ui/editor/PanelMenus.h"

namespace tarvo::ui::panel
{
PanelMenus::PanelMenus (const Parts& parts, const Panel& panel)
    : PanelMenus (parts.edits, parts, panel)
{
}

// Members are built in the order the class declares them, so the road, the chooser and the control
// and page menus must stay declared before the press menu that receives them.
PanelMenus::PanelMenus (const PressMenu::Parts& p, const Parts& parts, const Panel& panel)
    : menuRoad (panel.owner, panel.look),
      sampleChooser (panel.owner),
      controlMenus (p.learn, p.live, p.patterns, p.editing, p.pitch, panel.view, menuRoad),
      pageMenu (p.patterns, p.live, p.editing, panel.windows, panel.view, panel.look),
      pressMenu (p, { controlMenus, pageMenu, sampleChooser }, panel.presses, panel.view, menuRoad),
      knobMenu ({ p.knobs, p.live, p.input, p.learn, p.patterns, p.clipboardEditing, p.editing }, panel.presses, panel.view,
                menuRoad),
      reloadMenu (p.input, p.learn, parts.presets, parts.presetLoading, panel.view, menuRoad)
{
}

void PanelMenus::setLinks (const Links& links)
{
    pageMenu.setBackToSteps (links.backToSteps);
    knobMenu.setOpenMasterFx (links.openMasterFx);
    pressMenu.setTrackMuted (links.trackMuted);
    sampleChooser.setLoad (links.loadTrackSample);
}
} // namespace tarvo::ui::panel
