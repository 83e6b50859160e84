#pragma once

#include "../editor/EditorTestAccess.h"

#include "ui/project/PresetsPage.h"
#include "ui/project/ProjectWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarvo::test
{
// A HOME of its own, made before the processor and removed after it, so that
// the cases of one table start from empty folders.
struct OwnHome
{
    const juce::String previous = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    const juce::File home = juce::File::createTempFile ("tarvo-rig-home");

    OwnHome()
    {
        home.getChildFile ("Music").createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }
    ~OwnHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        home.deleteRecursively();
    }
};

// An editor whose project window runs a PROJECT page the test holds, with the
// folder times judged by a clock the test sets (an hour ahead: every folder
// time has settled).
struct PresetsRig : OwnHome, EditorRig
{
    ui::ProjectWindow& window = editor->getProjectWindow();
    juce::Time now = juce::Time::getCurrentTime() + juce::RelativeTime::hours (1);
    ui::project::PresetsPage* page = install();

    ui::project::PresetsPage* install()
    {
        auto p = std::make_unique<ui::project::PresetsPage> (window);
        auto* raw = p.get();
        raw->setClock ([this] { return now; });
        window.installPage (ui::project::Page::project, std::move (p));
        return raw;
    }

    static juce::File presetFolder() { return PresetLibrary::folder(); }

    // A preset written by the processor; no preset is current afterwards.
    juce::File makePreset (const juce::String& name)
    {
        const juce::File f (processor.getPresetSaving().saveNamed (name));
        processor.getPresets().setCurrentPreset ({});
        return f;
    }

    void clickButton (const juce::String& id) { window.clickAt (window.layout().button (id).getCentre()); }
    ui::project::PresetList& list() { return page->presetList(); }
    int rowOf (const juce::String& name) { return list().files().indexOf (presetFolder().getChildFile (name + ".xml")); }
    void select (const juce::String& name) { list().selectRow (rowOf (name)); }
    juce::String selectedName() { return list().selectedFile().getFileNameWithoutExtension(); }
    juce::TextEditor& nameField() { return page->nameField(); }
    const juce::String& status() { return window.statusText(); }
    // Return in the name field: the field posts it as a command message, delivered here.
    void pressReturnInNameField()
    {
        auto& field = nameField();
        ASSERT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        constexpr int kReturnKeyMessage = 0x10003002;
        static_cast<juce::Component&> (field).handleCommandMessage (kReturnKeyMessage);
    }
};
} // namespace tarvo::test
