// The RELOAD button's menu: its learned note or key, and what a reload takes.
#include "ui/editor/SkinEditor.h"

namespace tarvo::ui::panel
{
namespace
{
constexpr int kMessageTicks = 45;

enum Action : int { header = -1, learnNote = 0, learnReloadKey, clearAssignment, allParts, kitOnly, patternsOnly };

constexpr const char* kPartMessages[] = { "RELOAD: SOUNDS + PATTERNS", "RELOAD: KIT ONLY", "RELOAD: PATTERNS ONLY" };
} // namespace

std::vector<SkinEditor::ReloadEntry> SkinEditor::reloadMenuEntries() const
{
    const int note = processor.getMidiInput().reloadNote.load();
    const int key = processor.getMidiLearn().reloadKey.load();
    juce::String assignment;
    if (note >= 0)
        assignment = "NOTE " + juce::String (note);
    if (key != 0)
        assignment << (assignment.isNotEmpty() ? " + " : "") << "KEY " << juce::KeyPress (key).getTextDescription().toUpperCase();
    const bool assigned = assignment.isNotEmpty();
    const int part = (int) processor.getPresets().reloadPart();
    return { { "RELOAD -- " + (assigned ? assignment : juce::String ("NOT ASSIGNED")), true, header },
             { "Learn MIDI note...", true, learnNote },
             { "Learn key...", true, learnReloadKey },
             { "Clear assignment", assigned, clearAssignment },
             { "RELOADS", true, header },
             { "Sounds + patterns", true, allParts, part == 0 },
             { "Kit only", true, kitOnly, part == 1 },
             { "Patterns only", true, patternsOnly, part == 2 } };
}

juce::PopupMenu SkinEditor::buildReloadMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    const auto entries = reloadMenuEntries();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& e = entries[i];
        if (e.action == header)
            menu.addSectionHeader (e.text);
        else
            menu.addItem ((int) i + 1, e.text, e.enabled, e.ticked);
    }
    return menu;
}

void SkinEditor::openReloadMenu (juce::Point<int> screenPoint)
{
    showMenu ({ "reload", "reloadBtn" }, buildReloadMenu(), menuAt (screenPoint),
              [] (SkinEditor& editor, int result) { editor.applyReloadMenu (result); });
}

void SkinEditor::applyReloadMenu (int result)
{
    const auto entries = reloadMenuEntries();
    if (result < 1 || result > (int) entries.size())
        return;
    auto& input = processor.getMidiInput();
    const int action = entries[(size_t) result - 1].action;
    juce::String text;
    switch (action)
    {
        case learnNote:
        case learnReloadKey:
            input.learnArmed.exchange (-1);
            input.learnFlags.exchange (action == learnNote ? 1 : 2);
            text = action == learnNote ? "RELOAD: PLAY A NOTE" : "RELOAD: PRESS A KEY";
            break;
        case clearAssignment:
            processor.getPresetLoading().clearReloadAssignment();
            text = "RELOAD: ASSIGNMENT CLEARED";
            break;
        case allParts:
        case kitOnly:
        case patternsOnly:
            processor.getPresetLoading().setReloadPart ((tarvo::PresetPart) (action - allParts));
            text = kPartMessages[action - allParts];
            break;
        default: return;
    }
    showMessage (text, kMessageTicks);
    repaint();
}
} // namespace tarvo::ui::panel
