// The RELOAD button's menu: its learned note or key, and what a reload takes.
#include "ui/editor/ReloadMenu.h"

#include "editing/KeyNames.h"

namespace tarvo::ui::panel
{
namespace
{
// At the editor's 30 ticks a second this keeps a message for 1.5 seconds.
constexpr int kMessageTicks = 45;

// The three parts stay together and in the order of the reload part's numbers: apply() subtracts
// allParts, so patternsOnly, 5, becomes part 2.
enum Action : int { header = -1, learnNote = 0, learnReloadKey, clearAssignment, allParts, kitOnly, patternsOnly };

// Indexed by action - allParts, so the order follows the last three actions.
constexpr const char* kPartMessages[] = { "RELOAD: SOUNDS + PATTERNS", "RELOAD: KIT ONLY", "RELOAD: PATTERNS ONLY" };
} // namespace

ReloadMenu::ReloadMenu (MidiInput& midiInput, const MidiLearn& midiLearn, const PresetLibrary& library,
                        PresetLoading& presetLoading, PanelView& panelView, MenuRoad& menuRoad)
    : input (midiInput), learn (midiLearn), presets (library), loading (presetLoading), view (panelView), road (menuRoad)
{
}

// The rows are made anew from the present assignment and part at each call. Their number and order
// must not depend on that state, since a row's position is its menu id in both build() and
// apply().
std::vector<ReloadMenu::Entry> ReloadMenu::entries() const
{
    // A negative note and a key of 0 mean none. Note 60 without a key gives "NOTE 60"; with both,
    // " + " joins them.
    const int note = input.reloadNote.load();
    const int key = learn.reloadKey.load();
    juce::String assignment;
    if (note >= 0)
        assignment = "NOTE " + juce::String (note);
    if (key != 0)
        assignment << (assignment.isNotEmpty() ? " + " : "") << "KEY " << tarvo::keyName (key);
    const bool assigned = assignment.isNotEmpty();
    const int part = (int) presets.reloadPart();
    return { { "RELOAD -- " + (assigned ? assignment : juce::String ("NOT ASSIGNED")), true, header },
             { "Learn MIDI note...", true, learnNote },
             { "Learn key...", true, learnReloadKey },
             { "Clear assignment", assigned, clearAssignment },
             { "RELOADS", true, header },
             { "Sounds + patterns", true, allParts, part == 0 },
             { "Kit only", true, kitOnly, part == 1 },
             { "Patterns only", true, patternsOnly, part == 2 } };
}

// An id is the row's index plus one, because a popup menu returns 0 when it is dismissed. Headers
// use up an index but get no id, so the choices are 2 to 4 and 6 to 8.
juce::PopupMenu ReloadMenu::build()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&road.look());
    const auto list = entries();
    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto& e = list[i];
        if (e.action == header)
            menu.addSectionHeader (e.text);
        else
            menu.addItem ((int) i + 1, e.text, e.enabled, e.ticked);
    }
    return menu;
}

// The callback holds this, so the object has to outlive a menu that is still open.
void ReloadMenu::open (juce::Point<int> screenPoint)
{
    road.show ({ "reload", "reloadBtn" }, build(), MenuRoad::at (screenPoint), [this] (int result) { apply (result); });
}

void ReloadMenu::apply (int result)
{
    const auto list = entries();
    // A dismissed menu ends here with 0, before the index below could wrap.
    if (result < 1 || result > (int) list.size())
        return;
    const int action = list[(size_t) result - 1].action;
    juce::String text;
    switch (action)
    {
        case learnNote:
        case learnReloadKey:
            // In this order a thread that sees the new flag, 1 for a note or 2 for a key, also
            // sees that learnArmed was reset.
            input.learnArmed.exchange (-1);
            input.learnFlags.exchange (action == learnNote ? 1 : 2);
            text = action == learnNote ? "RELOAD: PLAY A NOTE" : "RELOAD: PRESS A KEY";
            break;
        case clearAssignment:
            loading.clearReloadAssignment();
            text = "RELOAD: ASSIGNMENT CLEARED";
            break;
        case allParts:
        case kitOnly:
        case patternsOnly:
            // kitOnly is 4 and allParts 3, which gives part 1, the one entries() ticks as "Kit
            // only".
            loading.setReloadPart ((tarvo::PresetPart) (action - allParts));
            text = kPartMessages[action - allParts];
            break;
        default: return;
    }
    view.showMessage (text, kMessageTicks);
    view.repaintAll();
}
} // namespace tarvo::ui::panel
