#include "ui/project/PresetsPage.h"

#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
PresetsPage::PresetsPage (ProjectWindow& w) : window (w), patches (w) {}

PresetsPage::~PresetsPage() = default;
} // namespace tarvo::ui::project
