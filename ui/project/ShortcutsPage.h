#pragma once

#include "ui/project/ProjectPage.h"

namespace tarvo::ui
{
class ProjectWindow;
}

namespace tarvo::ui::project
{
// The SHORTCUTS page: a computer keyboard plate showing each key's command,
// and the binding menu of a key.
// Message thread.
class ShortcutsPage : public ProjectPage
{
public:
    explicit ShortcutsPage (ProjectWindow& window);
    ~ShortcutsPage() override;

private:
    ProjectWindow& window;
};
} // namespace tarvo::ui::project
