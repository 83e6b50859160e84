#pragma once

#include "ui/project/ProjectPage.h"

namespace tarvo::ui
{
class ProjectWindow;
}

namespace tarvo::ui::project
{
// The MIDI page: the MIDI profiles, their loading, saving and deleting, soft
// takeover and a short guide.
// Message thread.
class MidiPage : public ProjectPage
{
public:
    explicit MidiPage (ProjectWindow& window);
    ~MidiPage() override;

private:
    ProjectWindow& window;
};
} // namespace tarvo::ui::project
