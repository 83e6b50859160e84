#include "ui/project/PatchBrowser.h"

#include "ui/project/ProjectWindow.h"

namespace tarvo::ui::project
{
PatchBrowser::PatchBrowser (ProjectWindow& w) : window (w) {}

PatchBrowser::~PatchBrowser() = default;

void PatchBrowser::opened() {}
void PatchBrowser::foldersRescanned (bool) {}
void PatchBrowser::closing() {}
void PatchBrowser::trackChanging (int) {}
void PatchBrowser::layout (const Layout&, bool) {}
void PatchBrowser::themeChanged (const Theme&) {}
void PatchBrowser::paintHeader (juce::Graphics&, const Theme&, juce::Rectangle<int>) const {}

bool PatchBrowser::paintButton (juce::Graphics&, const Theme&, const juce::String&, juce::Rectangle<int>,
                                const juce::String&) const
{
    return false;
}

void PatchBrowser::moveSelection (int) {}
void PatchBrowser::stepSource (int) {}
juce::String PatchBrowser::presetsMessage() const { return {}; }
} // namespace tarvo::ui::project
