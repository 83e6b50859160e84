#pragma once

#include "ui/project/ProjectPage.h"

namespace tarvo::ui
{
class ProjectWindow;
}

namespace tarvo::ui::project
{
// The SONG page: the song as a grid of rows and fields, its cursor, the wheel,
// its buttons and the song export.
// Message thread.
class SongPage : public ProjectPage
{
public:
    explicit SongPage (ProjectWindow& window);
    ~SongPage() override;

private:
    ProjectWindow& window;
};
} // namespace tarvo::ui::project
