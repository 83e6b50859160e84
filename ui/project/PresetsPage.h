#pragma once

#include "ui/project/PatchBrowser.h"
#include "ui/project/ProjectPage.h"

namespace tarvo::ui
{
class ProjectWindow;
}

namespace tarvo::ui::project
{
// The PROJECT page: the preset list and what to load from it, the patterns and
// tracks of the bank shown, saving, renaming, the pattern export, and the patch
// browser in its third column.
// Message thread.
class PresetsPage : public ProjectPage
{
public:
    explicit PresetsPage (ProjectWindow& window);
    ~PresetsPage() override;

private:
    ProjectWindow& window;
    PatchBrowser patches;
};
} // namespace tarvo::ui::project
