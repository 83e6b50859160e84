#include "ui/project/SongPage.h"

#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
SongPage::SongPage (ProjectWindow& w) : window (w) {}

SongPage::~SongPage() = default;
} // namespace tarvo::ui::project
