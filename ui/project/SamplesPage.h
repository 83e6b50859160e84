#pragma once

#include "ui/project/ProjectPage.h"

namespace tarvo::ui
{
class ProjectWindow;
}

namespace tarvo::ui::project
{
// The SAMPLES page: the 16 tracks' samples or the 48 slots of the bank, with a
// detail panel, loading by chooser or drop, clearing, revealing and the takes.
// Message thread.
class SamplesPage : public ProjectPage
{
public:
    explicit SamplesPage (ProjectWindow& window);
    ~SamplesPage() override;

private:
    ProjectWindow& window;
};
} // namespace tarvo::ui::project
