#include "ui/project/ShortcutsPage.h"

#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
ShortcutsPage::ShortcutsPage (ProjectWindow& w) : window (w) {}

ShortcutsPage::~ShortcutsPage() = default;
} // namespace tarvo::ui::project
