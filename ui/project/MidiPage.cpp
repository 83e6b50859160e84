#include "ui/project/MidiPage.h"

#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
MidiPage::MidiPage (ProjectWindow& w) : window (w) {}

MidiPage::~MidiPage() = default;
} // namespace tarvo::ui::project
