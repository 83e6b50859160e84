// Every bar message that names a preset names it in capitals, as the preset field
// and the LCD show user names, whatever letters the name was typed with.
#include "../project/PresetsPageRig.h"

#include "editing/LetterCase.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
const juce::String kTyped = juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9 kit"); // "été kit"

// A HOME of its own for each case: the preset is saved afresh under the same name.
struct NamedPresetBar : tarvo::test::OwnHome, tarvo::test::EditorRig
{
    tarvo::ui::TopBar& bar = editor->getTopBar();
    const juce::File preset { processor.getPresetSaving().saveNamed (kTyped) };
};
} // namespace

TEST (BarNameCase, EveryMessageNamingAPresetSaysItInCapitals)
{
    using tarvo::PresetPart;
    struct Case
    {
        const char* what;
        std::function<void (NamedPresetBar&)> act;
        const char* saidBefore; // what the message says before the name
        juce::String name = kTyped;
    };
    const Case cases[] = {
        { "SAVE", [] (NamedPresetBar& b) { b.bar.fileActions().doSave(); }, "SAVED: " },
        { "SAVE AS", [] (NamedPresetBar& b) { b.bar.fileActions().saveUnderName (kTyped + " 2"); }, "SAVED: ", kTyped + " 2" },
        { "RELOAD", [] (NamedPresetBar& b) { b.bar.fileActions().doReload(); }, "RELOADED: " },
        { "PRESET >", [] (NamedPresetBar& b) { b.bar.presetBrowsing().stepPreset (+1); }, "PRESET " },
        { "the preset menu", [] (NamedPresetBar& b) { b.bar.presetBrowsing().loadListedPreset (b.preset); }, "PRESET " },
        { "the kit browse", [] (NamedPresetBar& b) { b.bar.presetBrowsing().browsePresets (PresetPart::kit, +1); }, "KIT " },
        { "the pattern browse", [] (NamedPresetBar& b) { b.bar.presetBrowsing().browsePresets (PresetPart::patterns, +1); },
          "PATTERN " },
        { "RENAME", [] (NamedPresetBar& b) { b.bar.presetBrowsing().renameCurrentPreset (kTyped + " 3"); }, "RENAMED: ",
          kTyped + " 3" },
        { "the favourite star", [] (NamedPresetBar& b) { b.bar.presetBrowsing().toggleListedFavourite (b.preset); },
          "FAVOURITE: " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        NamedPresetBar b;
        b.processor.getPresets().setCurrentPreset (b.preset);
        c.act (b);
        EXPECT_TRUE (b.bar.messageText().startsWith (c.saidBefore + tarvo::inCapitals (c.name))) << b.bar.messageText();
    }
}
