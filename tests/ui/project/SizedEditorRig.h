#pragma once

#include "../editor/EditorTestAccess.h"

#include "ui/project/ProjectWindow.h"

namespace tarvo::test
{
// The editor widths the window is drawn at, from the smallest to the largest.
constexpr int kEditorWidths[] = { 844, 1058, 1350, 2532 };

// The editor at a width, its height as its own resize limits make it.
struct SizedEditor : EditorRig
{
    ui::ProjectWindow& window = editor->getProjectWindow();

    void resizeTo (int width)
    {
        auto bounds = editor->getBounds().withWidth (width);
        editor->getConstrainer()->checkBounds (bounds, editor->getBounds(), { 0, 0, 10000, 10000 }, false, false, false, true);
        editor->setBounds (bounds);
    }
};
} // namespace tarvo::test
