#include "ui/project/SamplesPage.h"

#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
SamplesPage::SamplesPage (ProjectWindow& w) : window (w) {}

SamplesPage::~SamplesPage() = default;
} // namespace tarvo::ui::project
