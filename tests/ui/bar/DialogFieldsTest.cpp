// Every text field of the dialogs and choosers takes what is typed into it
// while it has the focus: letters, digits, "/" and Delete, as Linux delivers
// the keys (a character with its key code), next to Ctrl+A and Shift+Home.
#include "ui/bar/PresetImport.h"
#include "ui/project/SampleChooser.h"

#include <gtest/gtest.h>

namespace
{
using juce::KeyPress;

// Delivers keys as the window does to its focused component: that component
// first, then its parents until one uses the key.
bool deliver (juce::Component& focused, const KeyPress& key)
{
    for (auto* c = &focused; c != nullptr; c = c->getParentComponent())
        if (c->keyPressed (key))
            return true;
    return false;
}

void typeText (juce::Component& focused, const juce::String& text)
{
    for (auto c : text)
        deliver (focused, KeyPress ((int) c, {}, c));
}

// Types a path, takes its first letter off with Home and Delete, then selects it all.
juce::String typedInto (juce::TextEditor& field)
{
    field.setText ({}, false);
    typeText (field, "x/Downloads/pack 2.zip");
    deliver (field, KeyPress (KeyPress::homeKey));
    deliver (field, KeyPress (KeyPress::deleteKey));
    deliver (field, KeyPress ('a', juce::ModifierKeys::ctrlModifier, 1)); // Ctrl+A arrives as a control character
    EXPECT_EQ (field.getHighlightedText(), field.getText()) << "Ctrl+A selects the field";
    return field.getText();
}

juce::TextEditor* nameFieldOf (juce::FileBrowserComponent& browser)
{
    for (auto* child : browser.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*> (child))
            return field;
    return nullptr;
}

struct Chooser
{
    const char* what;
    int flags;
};
} // namespace

TEST (DialogFields, TheChoosersFileNameFieldTakesTyping)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("dialog-fields");
    folder.createDirectory();
    const Chooser choosers[] = {
        { "the import chooser without a desktop dialog", tarvo::ui::importChooserFlags (false) },
        { "the sample chooser", tarvo::ui::project::kSampleChooserFlags },
    };
    for (const auto& c : choosers)
    {
        juce::WildcardFileFilter filter ("*.zip;*.xml;*.wav", "*", "files");
        juce::FileBrowserComponent browser (c.flags, folder, &filter, nullptr);
        auto* field = nameFieldOf (browser);
        ASSERT_NE (field, nullptr) << c.what;
        EXPECT_EQ (typedInto (*field), juce::String ("/Downloads/pack 2.zip")) << c.what;
        EXPECT_EQ (browser.getSelectedFile (0), folder.getChildFile ("/Downloads/pack 2.zip")) << c.what << ": the typed path is chosen";
    }
    folder.deleteRecursively();
}

TEST (DialogFields, TheImportChooserTakesSeveralFilesWhereTheDesktopsDialogChoosesThem)
{
    EXPECT_NE (tarvo::ui::importChooserFlags (true) & juce::FileBrowserComponent::canSelectMultipleItems, 0);
    EXPECT_EQ (tarvo::ui::importChooserFlags (false) & juce::FileBrowserComponent::canSelectMultipleItems, 0);
    for (bool desktop : { true, false })
    {
        const int flags = tarvo::ui::importChooserFlags (desktop);
        EXPECT_NE (flags & juce::FileBrowserComponent::openMode, 0);
        EXPECT_NE (flags & juce::FileBrowserComponent::canSelectFiles, 0);
        EXPECT_EQ (flags & juce::FileBrowserComponent::canSelectDirectories, 0);
    }
}

// The import chooser starts in the home's Downloads folder, or in the home
// where there is none: the framework's dialog, given a missing folder, would
// open its parent with the folder's name typed as the file to import.
TEST (DialogFields, TheImportChooserStartsInAFolderThatIsThere)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto downloads = home.getChildFile ("Downloads");
    juce::WildcardFileFilter filter ("*.zip;*.xml", "*", "presets");
    for (const bool there : { false, true })
    {
        if (there)
            ASSERT_TRUE (downloads.createDirectory());
        else
            ASSERT_FALSE (downloads.exists());
        const auto start = tarvo::ui::importChooserFolder();
        EXPECT_EQ (start, there ? downloads : home);
        juce::FileBrowserComponent browser (tarvo::ui::importChooserFlags (false), start, &filter, nullptr);
        EXPECT_EQ (browser.getRoot(), start);
        ASSERT_NE (nameFieldOf (browser), nullptr);
        EXPECT_EQ (nameFieldOf (browser)->getText(), juce::String()) << "nothing typed in the name field, Downloads there: " << (int) there;
    }
}
