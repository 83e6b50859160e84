// The project window with its real pages: what one page does to another's state.
#include "../editor/EditorTestAccess.h"

#include "ui/project/ProjectWindow.h"

#include <gtest/gtest.h>

using tarvo::ui::project::Page;

namespace
{
juce::ListBox& childList (tarvo::ui::ProjectWindow& w, const juce::String& name)
{
    for (auto* c : w.getChildren())
        if (c->getName() == name)
            return *dynamic_cast<juce::ListBox*> (c);
    throw std::runtime_error ("no list " + name.toStdString());
}
} // namespace

// A patch auditioned on track 1, then a WAV dropped on another track's row of
// the SAMPLES page: track 1 gets its own sound back before the drop loads.
TEST (ProjectPagesTogether, ADropOnTheSamplesPagePutsBackAnAuditionFirst)
{
    tarvo::test::EditorRig rig;
    auto& window = rig.editor->getProjectWindow();
    auto& machines = rig.processor.getMachines();
    const int own = machines.requested (0);

    rig.editor->getTopBar().getHooks().onProject();
    auto& patches = childList (window, "sounds");
    ASSERT_GT (patches.getModel()->getNumRows(), 3) << "an empty home opens on the factory patches";
    patches.selectRow (3);
    machines.servicePass();
    ASSERT_NE (machines.requested (0), own) << "the patch is on track 1 while it is auditioned";

    window.showPage (Page::samples);
    const auto wav = tarvo::test::writeWav (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("drop.wav"));
    const auto row = window.layout().sampleRows[4].getCentre();
    window.filesDropped ({ wav.getFullPathName() }, row.x, row.y);

    EXPECT_EQ (machines.requested (0), own) << "track 1 has its own sound back";
    EXPECT_EQ (rig.processor.getSamples().file (4), wav);
    EXPECT_EQ (rig.processor.getLive().selectedTrack.load(), 4);

    window.showPage (Page::project);
    window.close();
    EXPECT_EQ (machines.requested (0), own) << "nothing left to put back on close";
}
