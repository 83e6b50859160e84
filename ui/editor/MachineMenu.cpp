// The machine menu of a track (by family, by sound type) and its sample menu.
#include "ui/editor/MachineMenu.h"

#include "machines/MachineRegistry.h"
#include "ui/editor/SubMenu.h"

namespace tarvo::ui
{
namespace
{
// Cast to int so that it compares with the family indices that visibleIn takes.
constexpr int kSampleFamily = (int) tarvo::Family::SP;

juce::String codeAndWord (int machine)
{
    return juce::String (MachineRegistry::get (machine).code) + "   " + MachineRegistry::word (machine);
}

// Hidden machines are left out of the family submenus and the sample menu alike, since both filter
// through here.
bool visibleIn (int machine, int family)
{
    const auto& d = MachineRegistry::get (machine);
    return (int) d.family == family && d.hidden == 0;
}
} // namespace

// Builds the menu in three parts: the family submenus, the sample menu nested whole, then one
// submenu for each sound type. A machine has the same id wherever it appears, so the caller need
// not know which submenu it was picked from.
juce::PopupMenu MachineMenu::machines (int track, int current, juce::LookAndFeel* look)
{
    auto menu = subMenuWithLook (look);

    auto families = subMenuWithLook (look);
    for (int f = 0; f < MachineRegistry::familyCount(); ++f)
    {
        auto family = subMenuWithLook (look);
        for (int m = 0; m < MachineRegistry::count(); ++m)
            if (visibleIn (m, f))
                family.addItem (kMachineBase + m, MachineRegistry::get (m).code, true, m == current);
        // A family with no visible machine gets no submenu, rather than an empty one.
        if (family.getNumItems() > 0)
            families.addSubMenu (MachineRegistry::familyName (f), family);
    }
    menu.addSubMenu ("By family", families);
    menu.addSubMenu ("SAMPLE", samples (current, look));
    menu.addSeparator();

    const int own = MachineRegistry::typeOfTrack (track);
    std::vector<int> types { own };
    // The track's own type already stands first, so it is skipped here: with four types and own 2
    // the order is 2, 0, 1, 3.
    for (int type = 0; type < MachineRegistry::typeCount(); ++type)
        if (type != own)
            types.push_back (type);
    for (const int type : types)
    {
        auto machines = subMenuWithLook (look);
        for (const int m : MachineRegistry::machinesForType (type))
            machines.addItem (kMachineBase + m, codeAndWord (m), true, m == current);
        const juce::String mark = type == own ? juce::String (juce::CharPointer_UTF8 ("\xe2\x98\x85 ")) : juce::String ("   ");
        menu.addSubMenu (mark + MachineRegistry::typeName (type), machines);
    }
    return menu;
}

juce::PopupMenu MachineMenu::samples (int current, juce::LookAndFeel* look)
{
    auto menu = subMenuWithLook (look);
    menu.addItem (kLoadSampleId, "Load sample...");
    menu.addSeparator();
    for (int m = 0; m < MachineRegistry::count(); ++m)
        if (visibleIn (m, kSampleFamily))
            menu.addItem (kMachineBase + m, codeAndWord (m), true, m == current);
    return menu;
}

bool MachineMenu::isMachineItem (int result)
{
    // The range is half open, and 0 for a dismissed menu falls below it. kLoadSampleId (441) stays
    // outside only while there are at most 241 machines.
    return result >= kMachineBase && result < kMachineBase + MachineRegistry::count();
}
} // namespace tarvo::ui
